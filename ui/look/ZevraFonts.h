#pragma once

// The window's embedded typefaces and the font getters every painted text goes through, so the
// window looks the same on every machine whatever fonts it has installed.

#include <juce_graphics/juce_graphics.h>

// The typefaces are created together, on first use, from the font data compiled into the module, and
// released when the framework shuts down; a framework started again afterwards gets them made anew.
juce::Typeface::Ptr getBoldTypeface();       // bold grotesque: the page's section headers
juce::Typeface::Ptr getMonoTypeface();       // monospaced: nearly every label, value and button
juce::Typeface::Ptr getMonoBoldTypeface();   // the bold cut of the monospaced face
juce::Typeface::Ptr getTitleTypeface();      // geometric book weight: the title and the browser heading
juce::Typeface::Ptr getBrandTypeface();      // wide display face: only the maker label
juce::Typeface::Ptr getSansTypeface();       // plain sans: menu items, browser rows and tag names

// Heights are in the framework's font-height units.
juce::Font getBoldFont (float height);       // letters 3 units apart whatever the height
juce::Font getMonoFont (float height);
juce::Font getMonoBoldFont (float height);
juce::Font getTitleFont (float height);      // letters 10 units apart whatever the height
juce::Font getBrandFont (float height);
juce::Font getSansFont (float height);
