/*
 * Writes the two list files straight into one string. tagsFileText and hiddenFileText size the
 * buffer with expectedBytes, open a ListText on the root tag, add one self-closing child per entry
 * through addChild, and end with finish, which either closes the root element or turns it into
 * "/>" when no child was added. Each attribute value goes through appendEscaped, and ListText
 * keeps the length of the current line so it knows when to wrap before the next attribute.
 */
#include "presets/ListFileText.h"

#include <cstring>
#include <string>

namespace
{
constexpr int kLineWrapLength = 60;
constexpr const char* kNewLine = "\r\n";

// The characters the framework's writer puts in as they are.
bool isPlain (juce::juce_wchar c)
{
    // The check c != 0 is needed because strchr also finds the set's terminating NUL, so a zero
    // character would otherwise count as plain.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || (c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr && c != 0);
}

void appendEscaped (std::string& out, const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (isPlain (c))
        {
            out += (char) c;
            continue;
        }

        switch (c)
        {
            case '&':  out += "&amp;"; break;
            case '"':  out += "&quot;"; break;
            case '>':  out += "&gt;"; break;
            case '<':  out += "&lt;"; break;
            // Only a string made from unchecked bytes holds more than a code point; the reader would refuse it.
            default:   out += "&#" + std::to_string (c <= 0x10ffff ? (int) c : 0xfffd) + ";"; break;
        }
    }
}

class ListText
{
public:
    ListText (const char* rootTag, const char* childTag, size_t expectedBytes) : root (rootTag), child (childTag)
    {
        text.reserve (expectedBytes + 256);
        text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        text += kNewLine;
        text += kNewLine;
        text += "<";
        text += root;
    }

    // One child with its attributes, in order; the framework starts a new line before an attribute once
    // the attributes already on the line take more than the wrap length.
    template <typename... Attributes>
    void addChild (const Attributes&... attributes)
    {
        // The root's opening tag is left without its ">" until the first child arrives, so that
        // finish can close an empty list as "<HiddenPresets/>".
        text += empty ? ">" : "";
        text += kNewLine;
        text += "  <";
        text += child;
        // Each child starts a new line, so the wrap count restarts here and covers only this
        // child's attributes.
        lineLength = 0;
        (addAttribute (attributes.first, attributes.second), ...);
        text += "/>";
        empty = false;
    }

    std::string finish()
    {
        if (empty)
        {
            text += "/>";
        }
        else
        {
            text += kNewLine;
            text += "</";
            text += root;
            text += ">";
        }

        text += kNewLine;
        // The buffer is moved out, so the ListText must not be used after finish.
        return std::move (text);
    }

private:
    const char* root;
    const char* child;
    std::string text;
    bool empty = true;
    size_t lineLength = 0;

    void addAttribute (const char* name, const juce::String& value)
    {
        const auto start = startAttribute (name);
        appendEscaped (text, value);
        endAttribute (start);
    }

    void addAttribute (const char* name, int value)
    {
        const auto start = startAttribute (name);
        text += std::to_string (value);
        endAttribute (start);
    }

    size_t startAttribute (const char* name)
    {
        // The wrap is decided before an attribute is written, from the attributes already on the
        // line. The indent is the width of "  <" plus the tag plus one: for "Tag" that is 6
        // spaces, so the leading space of the attribute lines up under the first one.
        if (lineLength > (size_t) kLineWrapLength)
        {
            text += kNewLine;
            text.append (2 + std::strlen (child) + 1, ' ');
            lineLength = 0;
        }

        const auto start = text.size();
        text += " ";
        text += name;
        text += "=\"";
        return start;
    }

    void endAttribute (size_t start)
    {
        text += "\"";
        // The count is in bytes of written text, escapes and quotes included: ` key="a&b"` adds
        // 14.
        lineLength += text.size() - start;
    }
};

// Room for the text: each key and the markup around it.
template <typename Entries, typename KeyOf>
size_t expectedBytes (const Entries& entries, KeyOf&& keyOf)
{
    size_t bytes = 0;

    // Forty bytes per entry cover the markup; escapes can need more, and the string then simply
    // grows past the reserve.
    for (const auto& entry : entries)
        bytes += std::strlen (keyOf (entry).toRawUTF8()) + 40;

    return bytes;
}
} // namespace

std::string tagsFileText (const std::map<juce::String, int>& tags)
{
    ListText text ("ZevraTags", "Tag", expectedBytes (tags, [] (const auto& entry) -> const juce::String& { return entry.first; }));

    // The map is iterated in key order, so tags are written sorted by name.
    for (const auto& [key, colour] : tags)
        text.addChild (std::pair ("name", key), std::pair ("colour", colour));

    return text.finish();
}

std::string hiddenFileText (const juce::StringArray& keys)
{
    ListText text ("HiddenPresets", "Preset", expectedBytes (keys, [] (const juce::String& key) -> const juce::String& { return key; }));

    // Keys are written in array order, repeats included.
    for (const auto& key : keys)
        text.addChild (std::pair ("key", key));

    return text.finish();
}
