#include "presets/ParameterStateTree.h"

#include "presets/XmlNumbers.h"

namespace
{
juce::ValueTree treeFromXml (const juce::XmlElement& xml)
{
    juce::ValueTree tree (xml.getTagName());

    for (int i = 0; i < xml.getNumAttributes(); ++i)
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
