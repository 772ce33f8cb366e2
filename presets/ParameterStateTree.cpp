#include "presets/ParameterStateTree.h"

#include "presets/XmlNumbers.h"

namespace
{
juce::ValueTree treeFromXml (const juce::XmlElement& xml)
{
    juce::ValueTree tree (xml.getTagName());

    // Each attribute read by index, and each property set, walks the element's earlier ones: cheap only
    // because the safe reader bounds an element's attributes. The framework's one-pass reading would also
    // turn a "base64:" attribute into a block of whatever size its text names.
    for (int i = 0, count = xml.getNumAttributes(); i < count; ++i)
        tree.setProperty (xml.getAttributeName (i), xml.getAttributeValue (i), nullptr);

    for (auto* child : xml.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (treeFromXml (*child), nullptr);

    return tree;
}
} // namespace

juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml)
{
    auto tree = treeFromXml (xml);
    static const juce::Identifier value ("value");

    for (auto child : tree)
        if (child.hasProperty (value) && ! readFiniteFloat (child.getProperty (value)).has_value())
            child.removeProperty (value, nullptr);

    return tree;
}
