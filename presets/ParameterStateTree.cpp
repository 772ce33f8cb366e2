/*
 * Collects the IDs of the processor's ranged parameters and copies the two root attributes. It
 * then walks the element's children once, keeping each known ID at the position where it first
 * appears, together with the value of its last occurrence. Last, it builds one PARAM child per
 * kept ID, in that order.
 */
#include "presets/ParameterStateTree.h"

#include "presets/NumbersFromText.h"

#include <map>
#include <set>
#include <vector>

juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml, const juce::AudioProcessorValueTreeState& apvts)
{
    static const juce::Identifier param ("PARAM"), id ("id"), value ("value");

    juce::ValueTree tree (apvts.state.getType());

    for (const auto* rootProperty : { "currentPreset", "uiScale" })
        if (xml.hasAttribute (rootProperty))
            tree.setProperty (rootProperty, xml.getStringAttribute (rootProperty), nullptr);

    std::set<juce::String> known;

    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            known.insert (ranged->getParameterID());

    // Where each parameter first appears, and the value of its last element.
    std::map<juce::String, size_t> positions;
    std::vector<std::pair<juce::String, juce::var>> children;

    for (auto* child : xml.getChildIterator())
    {
        const auto parameterId = child->isTextElement() ? juce::String() : child->getStringAttribute (id);

        if (known.count (parameterId) == 0)
            continue;

        juce::var childValue;

        // The original text is kept, not the parsed float, so the tree holds the same string the
        // file had.
        if (child->hasAttribute (value))
            if (const auto text = child->getStringAttribute (value); readFiniteFloat (text).has_value())
                childValue = text;

        // For a repeated ID, emplace finds the earlier slot. The later element's value replaces
        // the earlier one, even when it is empty: "a" = 0.5 followed by "a" = "nan" leaves "a"
        // with no value.
        const auto [position, added] = positions.emplace (parameterId, children.size());

        if (added)
            children.emplace_back (parameterId, childValue);
        else
            children[position->second].second = childValue;
    }

    for (const auto& [parameterId, childValue] : children)
    {
        juce::ValueTree child (param);
        child.setProperty (id, parameterId, nullptr);

        if (! childValue.isVoid())
            child.setProperty (value, childValue, nullptr);

        tree.appendChild (child, nullptr);
    }

    return tree;
}
