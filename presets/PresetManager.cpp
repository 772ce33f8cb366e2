/*
 * Builds the preset list at construction and keeps `currentIndex` pointing at the same preset as
 * entries are inserted, removed or rescanned. Loading applies either a built-in entry's stored
 * values or a preset file's parameter tree, each inside one host gesture, and only then moves the
 * current index and the snapshot. Saving writes a User preset file and updates or inserts its
 * entry. Stepping walks the list within the bank filter and skips presets that fail to load. The
 * snapshot taken after each load or save is what `isModified` compares the live parameters
 * against.
 */
#include "presets/PresetManager.h"

#include "presets/CrashLeftovers.h"
#include "presets/ParameterStateTree.h"
#include "presets/PathBytes.h"
#include "presets/PresetFileNames.h"
#include "presets/PresetOrder.h"
#include "presets/PresetsLocation.h"
#include "presets/SafeXmlReader.h"
#include "presets/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace
{
// Bounds the numbered candidates `_1` to `_9999` after the unnumbered name, so a save probes at
// most 10000 file names.
constexpr int kMaxNumberedSaves = 9999;

// Text nodes such as whitespace between tags are skipped, so the first real element is found; null
// when the parent holds only text.
const juce::XmlElement* firstChildElement (const juce::XmlElement& parent)
{
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement())
            return child;

    return nullptr;
}

// A preset is loaded at the user's request, and a VST3 host takes parameter changes only inside a
// gesture: the whole load is one gesture on every parameter.
class GestureOnEveryParameter
{
public:
    explicit GestureOnEveryParameter (juce::AudioProcessor& processorToChange) : processor (processorToChange)
    {
        for (auto* parameter : processor.getParameters())
            parameter->beginChangeGesture();
    }

    // Because the gestures end in the destructor, every begun gesture is ended on whichever path
    // leaves the scope holding this object.
    ~GestureOnEveryParameter()
    {
        for (auto* parameter : processor.getParameters())
            parameter->endChangeGesture();
    }

private:
    juce::AudioProcessor& processor;
    JUCE_DECLARE_NON_COPYABLE (GestureOnEveryParameter)
};

// The name falls back to the file name without extension, the same fallback the scan uses:
// "Pad.xml" without a name attribute counts as holding "Pad".
bool holdsPresetNamed (const juce::File& file, const juce::String& name)
{
    const auto xml = safexml::readFile (file);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("ZevraPreset"))
        return false;

    return xml->getStringAttribute ("name", wholeCharacterFileNameWithoutExtension (file)) == name;
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state)
    : PresetManager (state, defaultPresetsFolderLocation())
{
}

// A file-system root as location gives an empty path, which makes the library memory only.
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, const juce::File& presetsFolderLocation)
    : apvts (state),
      presetsLocation (isFileSystemRoot (presetsFolderLocation) ? juce::File() : presetsFolderLocation)
{
    // The order matters: built-ins exist before the rescan keeps them, and loose files are moved
    // into User before the scan reads that folder. The hidden list is loaded before the rescan,
    // because the scan drops hidden keys.
    removeCrashLeftovers (presetsLocation);
    buildFactoryPresets();
    migrateLegacyFiles();
    loadHiddenList();
    rescanPresets();
    loadTags();

    // The first preset named "Init" in sorted order, from any bank, becomes current with a
    // snapshot; without one, no preset is current.
    for (size_t i = 0; i < presets.size(); ++i)
    {
        if (presets[i].name == "Init")
        {
            currentIndex = (int) i;
            captureSnapshot();
            break;
        }
    }
}

PresetManager::~PresetManager()
{
    // Anything still pending in the tags or hidden list gets one more chance to be stored before
    // the instance goes.
    storeListChanges();
}

// An empty path marks memory-only mode.
bool PresetManager::isMemoryOnly() const { return presetsLocation.getFullPathName().isEmpty(); }

bool PresetManager::isValidIndex (int index) const { return index >= 0 && index < getNumPresets(); }

int PresetManager::getNumPresets() const { return (int) presets.size(); }

juce::String PresetManager::getPresetName (int index) const
{
    return isValidIndex (index) ? presets[(size_t) index].name : juce::String();
}

juce::String PresetManager::getPresetCategory (int index) const
{
    return isValidIndex (index) ? presets[(size_t) index].category : juce::String();
}

juce::String PresetManager::getPresetBank (int index) const
{
    return isValidIndex (index) ? presets[(size_t) index].bank : juce::String();
}

juce::String PresetManager::getPresetKey (int index) const
{
    // A key such as "User/Pad" need not be unique, since two banks or files can list the same bank
    // and name.
    return isValidIndex (index) ? presets[(size_t) index].bank + "/" + presets[(size_t) index].name : juce::String();
}

int PresetManager::getCurrentIndex() const { return currentIndex; }

void PresetManager::setCurrentIndex (int index)
{
    if (isValidIndex (index))
        currentIndex = index;
}

// Example: key "User/Pad" with index 3 picks 3 when preset 3 has that key. Otherwise it picks the
// first index listing the key, else -1.
void PresetManager::selectRestoredPreset (const std::optional<juce::String>& key, const std::optional<int>& index)
{
    if (key.has_value())
    {
        const auto listedAt = [this, &key] (int i) { return isValidIndex (i) && getPresetKey (i) == *key; };

        // Two presets can share a key; the one at the saved index is preferred.
        if (index.has_value() && listedAt (*index))
        {
            currentIndex = *index;
            return;
        }

        currentIndex = -1;

        for (int i = 0; i < getNumPresets(); ++i)
        {
            if (listedAt (i))
            {
                currentIndex = i;
                break;
            }
        }

        return;
    }

    // Without a key, index 5 in a list of four presets gives -1; with neither value nothing
    // changes.
    if (index.has_value())
        currentIndex = isValidIndex (*index) ? *index : -1;
}

juce::String PresetManager::getBankFilter() const { return bankFilter; }

void PresetManager::setBankFilter (const juce::String& bank) { bankFilter = bank; }

// An invalid index does nothing at all.
void PresetManager::loadPreset (int index)
{
    // A preset read from a file that cannot be read (renamed, removed or broken outside the plug-in)
    // changes neither the sound nor the current preset; the list is read again to show what is on disk.
    if (isValidIndex (index) && ! applyPreset (index))
        rescanPresets();
}

bool PresetManager::applyPreset (int index)
{
    const auto& entry = presets[(size_t) index];

    // An empty file path marks a built-in preset, whose values live in the entry itself.
    if (entry.file.getFullPathName().isNotEmpty())
    {
        if (! applyPresetFile (entry.file))
            return false;
    }
    else
    {
        const GestureOnEveryParameter gesture (apvts.processor);
        applyFactoryValues (entry);
    }

    // The current index and snapshot change only after the state was applied.
    currentIndex = index;
    captureSnapshot();
    return true;
}

void PresetManager::applyFactoryValues (const PresetEntry& entry)
{
    for (const auto& [id, value] : entry.values)
    {
        auto* parameter = apvts.getParameter (id);

        // Unknown ids and non-finite values are skipped. Example: a value of 3.4 on a 0 to 10
        // range with step 1 snaps to 3 and is sent normalised as 0.3.
        if (parameter == nullptr || ! std::isfinite (value))
            continue;

        const auto& range = parameter->getNormalisableRange();
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    }
}

bool PresetManager::applyPresetFile (const juce::File& file)
{
    auto tree = readPresetState (file);

    if (! tree.has_value())
        return false;

    const GestureOnEveryParameter gesture (apvts.processor);
    apvts.replaceState (*tree);
    return true;
}

// A file is accepted only with a ZevraPreset root holding a State child whose first element is
// tagged with the state tree's type; anything else gives nullopt.
std::optional<juce::ValueTree> PresetManager::readPresetState (const juce::File& file) const
{
    const auto xml = safexml::readFile (file);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("ZevraPreset"))
        return std::nullopt;

    const juce::XmlElement* state = nullptr;

    for (auto* child : xml->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("State"))
        {
            state = child;
            break;
        }
    }

    if (state == nullptr)
        return std::nullopt;

    const auto* parameters = firstChildElement (*state);

    if (parameters == nullptr || ! parameters->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return std::nullopt;

    auto tree = parameterTreeFromXml (*parameters, apvts);

    // The framework resets a parameter that has no element in the new tree; a preset file that does
    // not mention a parameter leaves it as it is.
    for (auto* parameter : apvts.processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto& id = ranged->getParameterID();

            // Example: a preset naming only one parameter gets a PARAM child at the current raw
            // value for every other one, so replacing the state leaves those as they are.
            if (! tree.getChildWithProperty ("id", id).isValid())
                tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", apvts.getRawParameterValue (id)->load() } }),
                                  nullptr);
        }
    }

    return tree;
}

juce::File PresetManager::writeUserPresetFile (const juce::XmlElement& document, const juce::String& name)
{
    const auto userFolder = getUserFolder();

    if (! userFolder.isDirectory())
        return {};

    // Writes over the given file and returns it, or an empty file when the write did not succeed.
    const auto replaced = [this, &document] (const juce::File& file)
    {
        return writeDocument (document, file, safexml::kMaxBytes) == XmlWriteResult::written ? file : juce::File();
    };

    // A preset saved before under this name keeps its file, whatever that file is called.
    for (const auto& entry : presets)
        if (entry.bank == "User" && entry.name == name && liesDirectlyIn (entry.file, userFolder)
            && holdsPresetNamed (entry.file, name))
            return replaced (entry.file);

    // Otherwise the derived name, numbered while the file there holds another preset.
    const auto fileName = presetFileNameFor (name);
    // `presetFileNameFor` always ends in ".xml", so this is the name without its extension:
    // "Pad.xml" gives candidates "Pad.xml", "Pad_1.xml", "Pad_2.xml", ...
    const auto stem = fileName.dropLastCharacters (4);

    for (int n = 0; n <= kMaxNumberedSaves; ++n)
    {
        const auto candidate = userFolder.getChildFile (n == 0 ? fileName : stem + "_" + juce::String (n) + ".xml");

        // A candidate that does not land directly in the User folder ends the search with nothing
        // written.
        if (! liesDirectlyIn (candidate, userFolder))
            return {};

        // A name found free is only created, never replaced: another process may have saved there since.
        if (! isPresent (candidate))
        {
            const auto created = writeDocument (document, candidate, safexml::kMaxBytes, FileWrite::create);

            // Taken means another process created the file between the check and the write; the
            // check below then decides whether it may be replaced.
            if (created != XmlWriteResult::taken)
                return created == XmlWriteResult::written ? candidate : juce::File();
        }

        // There all along, or put there meanwhile: replaced only when it holds this very preset.
        if (holdsPresetNamed (candidate, name))
            return replaced (candidate);
    }

    // Every candidate holds some other preset.
    return {};
}

bool PresetManager::saveUserPreset (const juce::String& typedName)
{
    // Half a character can come from a broken clipboard; it would be written as text the reader refuses.
    const auto name = withoutSurrogates (typedName);
    // The document has the shape `readPresetState` accepts: a ZevraPreset root with a State child
    // holding the parameter state.
    juce::XmlElement document ("ZevraPreset");
    document.setAttribute ("name", name);
    document.setAttribute ("category", "User");
    document.setAttribute ("version", "1");

    auto* state = document.createNewChildElement ("State");

    if (auto stateXml = apvts.copyState().createXml())
        state->addChildElement (stateXml.release());

    const auto file = writeUserPresetFile (document, name);

    if (file.getFullPathName().isEmpty())
        return false;

    // The key leaves the hidden list before the entry is listed, so a saved preset that was hidden
    // shows again.
    unhidePresets ({ "User/" + name });

    const auto findUserEntry = [this, &name]
    {
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i].bank == "User" && presets[i].name == name)
                return (int) i;

        return -1;
    };

    // An existing entry is pointed at the written file. A new one is looked up again after
    // insertion because the insertion shifts indices, and `currentIndex` is set over whatever
    // `insertSorted` adjusted.
    if (const auto existing = findUserEntry(); existing >= 0)
    {
        presets[(size_t) existing].file = file;
        currentIndex = existing;
    }
    else
    {
        insertSorted ({ name, "User", "User", file, {} });
        currentIndex = findUserEntry();
    }

    // The saved state counts as unmodified.
    captureSnapshot();
    return true;
}

void PresetManager::stepPreset (bool forward)
{
    const auto count = getNumPresets();
    bool passedOver = false;

    // With no presets the loop never runs, so the remainder never divides by zero. Example: five
    // presets, current 3, forward tries 4, 0, 1, 2, 3.
    for (int k = 1; k <= count; ++k)
    {
        // Truncating remainder: previous from no current preset ends on -1, which is passed over.
        const auto candidate = forward ? (currentIndex + k) % count : (currentIndex + count - k) % count;

        // Presets outside a set bank filter are skipped without being tried.
        if (! isValidIndex (candidate) || (bankFilter.isNotEmpty() && presets[(size_t) candidate].bank != bankFilter))
            continue;

        // A preset that does not load is stepped over, or stepping would stay on this side of it for ever.
        if (applyPreset (candidate))
            break;

        passedOver = true;
    }

    // A preset that failed to load means the disk differs from the list, so it is read again; the
    // rescan keeps the current preset by bank and name.
    if (passedOver)
        rescanPresets();
}

void PresetManager::previousPreset() { stepPreset (false); }

void PresetManager::nextPreset() { stepPreset (true); }

// Raw, unnormalised values are stored per ranged parameter id.
void PresetManager::captureSnapshot()
{
    snapshot.clear();

    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (auto* raw = apvts.getRawParameterValue (ranged->getParameterID()))
                snapshot[ranged->getParameterID()] = raw->load();
}

// The tolerance is in raw units: 0.5 against 0.50005 is not modified. A parameter missing from the
// snapshot never counts.
bool PresetManager::isModified() const
{
    for (const auto& [id, value] : snapshot)
        if (auto* raw = apvts.getRawParameterValue (id))
            if (std::abs (raw->load() - value) > 0.0001f)
                return true;

    return false;
}

// "Factory" and "User" always come first, even with no presets; the remaining banks follow in
// case-insensitive order.
juce::StringArray PresetManager::getBankNames() const
{
    // A set, not a search of the list per preset: a folder may hold thousands of banks.
    std::set<juce::String> others;

    for (const auto& entry : presets)
        if (entry.bank != "Factory" && entry.bank != "User")
            others.insert (entry.bank);

    juce::StringArray sorted;

    for (const auto& bank : others)
        sorted.add (bank);

    // Names equal except for case stay separate; the stable sort keeps the set's order between
    // them.
    std::stable_sort (sorted.begin(), sorted.end(),
                      [] (const juce::String& a, const juce::String& b) { return a.compareIgnoreCase (b) < 0; });

    juce::StringArray result { "Factory", "User" };
    result.addArray (sorted);
    return result;
}

// `presets` must already be in `presetOrderLess` order; the entry goes before equal ones. Example:
// current 4 and insertion at 2 make current 5, still the same preset.
void PresetManager::insertSorted (PresetEntry entry)
{
    const auto position = std::lower_bound (presets.begin(), presets.end(), entry, presetOrderLess);
    const auto index = (int) std::distance (presets.begin(), position);

    if (currentIndex >= index)
        ++currentIndex;

    presets.insert (position, std::move (entry));
}

// Removing the current preset leaves none current; a later current index moves down by one.
void PresetManager::removeEntry (int index)
{
    if (! isValidIndex (index))
        return;

    presets.erase (presets.begin() + index);

    if (currentIndex == index)
        currentIndex = -1;
    else if (currentIndex > index)
        --currentIndex;
}
