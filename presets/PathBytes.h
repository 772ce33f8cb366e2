#pragma once

// Paths in the presets folder taken as the bytes they are on disk. A name on disk need not be UTF-8
// (a Latin-1 "Café" folder, a home folder from another system), and the framework walks such a path
// by the length each lead byte announces: its parent of ".../B\xF0/p.xml" is ".../B\xF0/p.", whose
// parent is itself. Everything here looks at bytes only, so such paths stay listable, readable,
// writable and deletable.
//
// The framework's calls that make text of a path or a name and walk it are unsafe on such a path: a name
// that ends inside a character, or holds overlong forms, can be walked past its end. Among them are
// File::getParentDirectory, getFileName, getFileNameWithoutExtension, getFileExtension, isAChildOf,
// getRelativePathFrom, getChildFile with ".." or "." components, and the directory listings
// (findChildFiles, RangedDirectoryIterator), which copy a name in overlong forms past the end of their
// buffer. Use the functions below, presets/FolderListing.h for listings and presets/FileContent.h for
// reading, writing and deleting files. Calls that only hand the path to the system as it is (exists,
// isDirectory, existsAsFile, moveFileTo) are safe.

#include <juce_core/juce_core.h>

#include <string>

std::string pathBytesOf (const juce::File& file);

// A File holding exactly these bytes as its path.
juce::File fileWithPathBytes (const std::string& bytes);

// The path up to its last separator; the root's parent is the root.
juce::File parentFolderOf (const juce::File& file);

// True when the path has no parent other than itself (the root, or no path at all).
bool isFileSystemRoot (const juce::File& file);

// True when the file's parent folder is exactly this folder, by their paths.
bool liesDirectlyIn (const juce::File& file, const juce::File& folder);

// The last component of the path, as bytes.
std::string fileNameBytesOf (const juce::File& file);

// The child of the folder with this name, given as bytes (as a directory listing returns it).
juce::File childWithNameBytes (const juce::File& folder, const std::string& name);

// True when the last component of the path is exactly this name.
bool hasFileName (const juce::File& file, const char* name);

// True when the file lies strictly below the folder by its path: the folder's path, a separator, then
// plain names only (no empty, "." or ".." component).
bool isInsideFolder (const juce::File& file, const juce::File& folder);

// True when anything is at the path, a link that leads nowhere included: a name that must not be taken.
bool isPresent (const juce::File& file);

// Makes the folder and any missing parents; true when the folder exists afterwards.
bool createFolderWithParents (const juce::File& folder);
