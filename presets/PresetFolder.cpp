// The presets folder on disk: its location, the scan of its bank folders, moving loose files of the
// earlier layout into "User", bank import and deletion.

#include "presets/PresetManager.h"

#include "presets/FileContent.h"
#include "presets/FolderListing.h"
#include "presets/PathBytes.h"
#include "presets/PresetKeySet.h"
#include "presets/PresetsFolderLock.h"
#include "presets/PresetFileNames.h"
#include "presets/PresetOrder.h"
#include "presets/SafeXmlReader.h"
#include "presets/Utf8Text.h"

#include <algorithm>

namespace
{
bool isPresetDocument (const juce::XmlElement* xml)
{
    return xml != nullptr && xml->getTagName().equalsIgnoreCase ("ZevraPreset");
}

juce::String bankNameOf (const juce::File& bankFolder)
{
    if (const auto xml = safexml::readFile (bankFolder.getChildFile ("bank.xml")))
        if (xml->getTagName().equalsIgnoreCase ("ZevraBank") && xml->getStringAttribute ("name").isNotEmpty())
            return xml->getStringAttribute ("name");

    return wholeCharacterFileName (bankFolder);
}

constexpr int kMaxBankFolderNumber = 9999;

// The folder an imported bank goes into. Different names can make the same safe folder name ("User."
// and "User", "Pads: Vol?1" and "Pads* Vol|1"): a folder is taken only when it is free or already holds
// this very bank, so an import never renames another bank. Otherwise the name is numbered, " 2", " 3", ...
juce::File bankFolderForImport (const juce::File& root, const juce::String& bankName)
{
    const auto stem = bankFolderNameFor (bankName);

    if (stem.isEmpty())
        return {};

    for (int n = 1; n <= kMaxBankFolderNumber; ++n)
    {
        const auto folder = root.getChildFile (n == 1 ? stem : stem + " " + juce::String (n));

        if (! isPresent (folder))
            return folder;

        if (folder.isDirectory() && bankNameOf (folder) == bankName)
            return folder;
    }

    return {};
}
} // namespace

juce::File PresetManager::getPresetsFolder() const
{
    if (isMemoryOnly())
        return {};

    createFolderWithParents (presetsLocation);
    return presetsLocation;
}

juce::File PresetManager::getUserFolder() const
{
    const auto folder = getPresetsFolder();

    if (folder.getFullPathName().isEmpty())
        return {};

    const auto user = folder.getChildFile ("User");
    createFolderWithParents (user);
    return user;
}

juce::File PresetManager::getTagsFile() const
{
    const auto folder = getPresetsFolder();
    return folder.getFullPathName().isEmpty() ? juce::File() : folder.getChildFile ("tags.xml");
}

bool PresetManager::isInsidePresetsFolder (const juce::File& file) const
{
    return ! isMemoryOnly() && isInsideFolder (file, presetsLocation);
}

XmlWriteResult PresetManager::writeDocument (const juce::XmlElement& document, const juce::File& destination,
                                             size_t maxBytes, FileWrite how) const
{
    if (! isInsidePresetsFolder (destination))
        return XmlWriteResult::failed;

    return writeXmlDocument (document, destination, maxBytes, how);
}

XmlWriteResult PresetManager::writeListFile (const std::string& text, const juce::File& destination, size_t& writtenDigest) const
{
    // The list's text is always one its reader takes, but for its size.
    if (text.size() > safexml::kMaxListFileBytes)
        return XmlWriteResult::refused;

    if (! isInsidePresetsFolder (destination) || ! replaceFileContent (destination, text.data(), text.size()))
        return XmlWriteResult::failed;

    writtenDigest = digestOf (text.data(), text.size());
    return XmlWriteResult::written;
}

void PresetManager::rescanPresets()
{
    juce::String rememberedBank, rememberedName;

    if (isValidIndex (currentIndex))
    {
        rememberedBank = presets[(size_t) currentIndex].bank;
        rememberedName = presets[(size_t) currentIndex].name;
    }

    // Only the built-in presets stay: a bank folder named "Factory" is read again like any other,
    // so its presets must go too or every rescan would list them once more.
    presets.erase (std::remove_if (presets.begin(), presets.end(), [] (const PresetEntry& entry)
                                   { return entry.bank != "Factory" || entry.file.getFullPathName().isNotEmpty(); }),
                   presets.end());

    if (! isMemoryOnly() && presetsLocation.isDirectory())
    {
        for (const auto& bankFolder : listSorted (presetsLocation, juce::File::findDirectories, "*"))
        {
            const auto bankName = bankNameOf (bankFolder);

            for (const auto& file : listSorted (bankFolder, juce::File::findFiles, "*.xml"))
            {
                if (hasFileName (file, "bank.xml"))
                    continue;

                const auto xml = safexml::readFile (file);

                if (! isPresetDocument (xml.get()))
                    continue;

                presets.push_back ({ xml->getStringAttribute ("name", wholeCharacterFileNameWithoutExtension (file)),
                                     xml->getStringAttribute ("category", bankName), bankName, file, {} });
            }
        }
    }

    const auto hidden = presetKeySetOf (hiddenKeys);
    presets.erase (std::remove_if (presets.begin(), presets.end(), [&hidden] (const PresetEntry& entry)
                                   { return hidden.count (entry.bank + "/" + entry.name) > 0; }),
                   presets.end());

    std::sort (presets.begin(), presets.end(), presetOrderLess);

    currentIndex = -1;

    if (rememberedName.isNotEmpty())
    {
        for (size_t i = 0; i < presets.size(); ++i)
        {
            if (presets[i].bank == rememberedBank && presets[i].name == rememberedName)
            {
                currentIndex = (int) i;
                break;
            }
        }
    }
}

void PresetManager::migrateLegacyFiles()
{
    const auto root = getPresetsFolder();
    const auto user = getUserFolder();

    if (! root.isDirectory() || ! user.isDirectory())
        return;

    juce::Array<juce::File> looseFiles;

    for (const auto& file : listSorted (root, juce::File::findFiles, "*.xml"))
        if (! hasFileName (file, "tags.xml") && ! hasFileName (file, "bank.xml") && isPresetDocument (safexml::readFile (file).get()))
            looseFiles.add (file);

    if (looseFiles.isEmpty())
        return;

    // Instances starting together (a host scanning in several processes) move the same files: one at a time,
    // and never over a file another one moved there. Files it cannot move now are moved at a later start.
    const PresetsFolderLock lock (root);

    if (! lock.allowsWriting())
        return;

    ClashFreeNames userNames (user);

    for (const auto& file : looseFiles)
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            const auto destination = userNames.destinationFor (wholeCharacterFileName (file));

            if (! isInsidePresetsFolder (destination) || moveWithoutReplacing (file, destination) || ! isPresent (file))
                break;
        }
    }
}

int PresetManager::importBank (const juce::File& folder)
{
    if (! folder.isDirectory())
        return 0;

    // The folder's own name names the bank; it must make a plain folder name inside the presets folder.
    // The User folder is made first, so no other bank can take it while it does not exist yet.
    // "Factory" is the built-in bank's: an imported bank of that name would share its presets' keys.
    auto bankName = wholeCharacterFileName (folder);

    if (bankName == "Factory")
        bankName = "Factory 2";

    const auto root = getPresetsFolder();
    getUserFolder();

    if (! root.isDirectory())
        return 0;

    const auto bankFolder = bankFolderForImport (root, bankName);

    if (! liesDirectlyIn (bankFolder, root) || ! createFolderWithParents (bankFolder))
        return 0;

    juce::XmlElement bankDocument ("ZevraBank");
    bankDocument.setAttribute ("name", bankName);
    writeDocument (bankDocument, bankFolder.getChildFile ("bank.xml"), safexml::kMaxBytes);

    // The name the scan will list the bank under.
    const auto listedBankName = bankNameOf (bankFolder);
    juce::StringArray importedKeys;
    ClashFreeNames bankNames (bankFolder);
    int count = 0;

    for (const auto& file : findXmlFilesRecursively (folder))
    {
        // The copy is written from the bytes that were checked, not copied from the file again.
        const auto bytes = readRegularFileBounded (file, safexml::kMaxBytes);
        const auto xml = bytes.has_value() ? safexml::parse (*bytes) : nullptr;

        if (! isPresetDocument (xml.get()))
            continue;

        // A name found free is only created, never replaced: when another process put a file there first, the
        // next free name is asked for.
        juce::File destination;
        auto created = FileCreateResult::taken;

        for (int attempt = 0; attempt < 100 && created == FileCreateResult::taken; ++attempt)
        {
            destination = bankNames.destinationFor (wholeCharacterFileName (file));
            created = isInsidePresetsFolder (destination) ? createFileContent (destination, bytes->getData(), bytes->getSize())
                                                          : FileCreateResult::failed;
        }

        if (created == FileCreateResult::created)
        {
            ++count;
            importedKeys.add (listedBankName + "/" + xml->getStringAttribute ("name", wholeCharacterFileNameWithoutExtension (destination)));
        }
    }

    if (count > 0)
    {
        unhidePresets (importedKeys);
        rescanPresets();
    }

    return count;
}

bool PresetManager::deletePreset (int index)
{
    if (! isValidIndex (index))
        return false;

    const auto key = getPresetKey (index);
    const auto file = presets[(size_t) index].file;

    // A built-in preset has no file to delete: it is hidden, and a delete that cannot be stored in the
    // hidden list changes nothing, or the preset would be back at the next start.
    if (file.getFullPathName().isEmpty())
    {
        if (! hidePreset (key))
            return false;

        removeEntry (index);
        return true;
    }

    // A file that went since the scan may have been moved away or renamed outside the plug-in: the list is
    // read again, and a key still carried by a file keeps its tag. Its key is not hidden, so the file is
    // listed again when it comes back.
    if (! file.existsAsFile())
    {
        removeEntry (index);
        rescanPresets();

        for (const auto& entry : presets)
            if (entry.bank + "/" + entry.name == key)
                return true;

        eraseTag (key);
        storeListChanges();
        return true;
    }

    // Only a file inside the presets folder is ever deleted, and only a file that is gone counts as deleted.
    if (! isInsidePresetsFolder (file) || ! deleteFileAt (file))
        return false;

    eraseTag (key);
    storeListChanges();
    removeEntry (index);
    return true;
}

bool PresetManager::hidePreset (const juce::String& key)
{
    if (isMemoryOnly())
    {
        hiddenKeys.addIfNotAlreadyThere (key);
        tags.erase (key);
        return true;
    }

    const auto wasPendingUnhide = pendingUnhides.contains (key);
    const auto added = ! hiddenKeys.contains (key);

    if (added)
        hiddenKeys.add (key);

    pendingHides.addIfNotAlreadyThere (key);
    pendingUnhides.removeString (key);

    {
        const PresetsFolderLock lock (getPresetsFolder());

        if (lock.allowsWriting() && saveHiddenListLocked())
        {
            // The tag goes in the same step, with whatever else is pending.
            eraseTag (key);
            takeTagEdits();

            if (hasTagChanges())
                saveTagsLocked();

            return true;
        }
    }

    if (added)
        hiddenKeys.removeString (key);

    pendingHides.removeString (key);

    if (wasPendingUnhide)
        pendingUnhides.addIfNotAlreadyThere (key);

    return false;
}
