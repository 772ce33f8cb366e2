#include "presets/SafeXmlReader.h"

#include "presets/FileContent.h"
#include "presets/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The check below walks the text the way the framework's parser does, but without recursion and
// stricter: anything it is unsure of is refused. Two things matter for safety. The nesting depth it
// counts must never be lower than the parser's (the parser recurses once per level), and no text
// may reach the parser's entity expansion, which can re-parse an unknown "&...;" as markup.
//
// For time: a new name costs as many steps as the framework's pool holds names, an attribute as many as
// its element has attributes (reading it by index, setting it as a property): both are bounded. And the
// parser copies an attribute value whole again at each reference in it, while the framework's writer
// escapes every character outside ASCII, so a long name would cost the square of its length: the walk
// decodes such values itself and takes them out of the text the parser is given.
namespace
{
// A position in the text that never moves past the text's terminating zero, and reads as zero there,
// so a scan stops at the end of the text whatever bytes come before it.
class Pointer
{
public:
    Pointer (const char* start, const char* terminator) : position (start), end (terminator) {}

    // Decoding stops at a byte that does not continue the character; the terminator is such a byte.
    juce::juce_wchar operator*() const { return position < end ? *juce::CharPointer_UTF8 (position) : 0; }
    juce::juce_wchar operator[] (int offset) const { auto p = *this; p += offset; return *p; }
    bool isEmpty() const { return **this == 0; }

    Pointer& operator++()
    {
        if (position < end)
        {
            auto next = juce::CharPointer_UTF8 (position);
            ++next;
            position = juce::jmin (static_cast<const char*> (next.getAddress()), end);
        }

        return *this;
    }

    Pointer& operator+= (int count)
    {
        while (--count >= 0)
            ++*this;

        return *this;
    }

    bool operator!= (const Pointer& other) const { return position != other.position; }
    const char* getAddress() const { return position; }

private:
    const char* position;
    const char* end;
};

bool startsWith (Pointer p, const char* literal, bool ignoreCase = false)
{
    for (; *literal != 0; ++literal, ++p)
    {
        auto c = *p;
        auto wanted = (juce::juce_wchar) (unsigned char) *literal;

        if (ignoreCase)
        {
            c = juce::CharacterFunctions::toLowerCase (c);
            wanted = juce::CharacterFunctions::toLowerCase (wanted);
        }

        if (c != wanted)
            return false;
    }

    return true;
}

bool skipPast (Pointer& p, const char* terminator)
{
    for (; ! p.isEmpty(); ++p)
    {
        if (startsWith (p, terminator))
        {
            p += (int) std::strlen (terminator);
            return true;
        }
    }

    return false;
}

bool skipWhitespace (Pointer& p)
{
    const auto start = p;

    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    return p != start;
}

// The characters the framework's parser accepts in element and attribute names.
bool isNameChar (juce::juce_wchar c)
{
    if (c < 128)
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';

    return c >= 160 && juce::CharacterFunctions::isLetterOrDigit (c);
}

// At '&': only the five predefined entities and numeric references of code points (surrogates among
// them: text the program never reads may hold them as the writer wrote them). Returns the character, or 0
// when refused.
juce::juce_wchar skipReference (Pointer& p)
{
    ++p;

    for (auto [name, character] : { std::pair ("amp;", '&'), { "quot;", '"' }, { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' } })
    {
        if (startsWith (p, name, true))
        {
            p += (int) std::strlen (name);
            return (juce::juce_wchar) character;
        }
    }

    if (*p != '#')
        return 0;

    ++p;
    const auto hex = *p == 'x' || *p == 'X';

    if (hex)
        ++p;

    juce::uint32 code = 0;
    int digits = 0;

    for (; *p != ';'; ++p)
    {
        const auto c = *p;
        const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                               : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

        if (digit < 0 || ++digits > (hex ? 6 : 7))
            return 0;

        code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
    }

    ++p;
    return digits > 0 && code <= 0x10ffff ? (juce::juce_wchar) code : 0;
}

// At '&' in an attribute value: the character it stands for, 0 when refused. The framework's writer
// writes each half of a surrogate pair in a string as a reference of its own: a pair of such references
// is read as the one character, and any other surrogate as U+FFFD, so no value holds half a character.
juce::juce_wchar skipValueReference (Pointer& p)
{
    auto character = skipReference (p);

    if (isHighSurrogate (character) && *p == '&')
    {
        auto next = p;
        const auto low = skipReference (next);

        if (isLowSurrogate (low))
        {
            character = combinedSurrogates (character, low);
            p = next;
        }
    }

    return isHighSurrogate (character) || isLowSurrogate (character) ? (juce::juce_wchar) 0xfffd : character;
}

enum class StartTag { opened, empty, refused };

// One walk over a document: whether the parser may be given it, and the attribute values it decoded.
class DocumentWalk
{
public:
    // The text must outlive the walk.
    DocumentWalk (const juce::String& textToWalk, size_t maxBytes) : text (textToWalk), bytes (text.toRawUTF8())
    {
        acceptable = walk (maxBytes);
    }

    bool isAcceptable() const { return acceptable; }

    // The text without the contents of the decoded values.
    juce::String textForParser() const
    {
        if (values.empty())
            return text;

        std::string result;
        size_t from = 0;

        for (const auto& value : values)
        {
            result.append (bytes + from, value.start - from);
            from = value.end;
        }

        result.append (bytes + from);
        return juce::String::fromUTF8 (result.data(), (int) result.size());
    }

    // Gives the parsed elements the decoded values. Elements come in the order of their start tags, as
    // the walk counted them, and no element repeats an attribute name, so a name finds its attribute.
    void restoreValues (juce::XmlElement& root) const
    {
        size_t element = 0;
        auto next = values.begin();
        restoreValues (root, element, next);
    }

private:
    struct DecodedValue
    {
        size_t element;   // among all elements, in the order of their start tags
        int attribute;    // among the element's attributes
        size_t start, end; // the bytes between its quotes
        std::string text; // UTF-8
    };

    const juce::String& text;
    const char* bytes;
    bool acceptable = false;
    std::unordered_map<std::string_view, int> names; // distinct element and attribute names, numbered
    size_t elements = 0;
    std::vector<DecodedValue> values;

    void restoreValues (juce::XmlElement& element, size_t& ordinal, std::vector<DecodedValue>::const_iterator& next) const
    {
        for (; next != values.end() && next->element == ordinal; ++next)
            element.setAttribute (element.getAttributeName (next->attribute),
                                  juce::String::fromUTF8 (next->text.data(), (int) next->text.size()));

        ++ordinal;

        for (auto* child : element.getChildIterator())
            if (next != values.end() && ! child->isTextElement())
                restoreValues (*child, ordinal, next);
    }

    // Skips the name at p; its number, or -1 when it is one new name too many.
    int skipName (Pointer& p)
    {
        const auto* start = p.getAddress();

        while (isNameChar (*p))
            ++p;

        const auto added = names.emplace (std::string_view (start, (size_t) (p.getAddress() - start)), (int) names.size());
        return names.size() <= (size_t) safexml::kMaxNames ? added.first->second : -1;
    }

    // At a quote: the quoted value of the element's attribute. A value that holds a reference is decoded.
    bool skipValue (Pointer& p, int attribute)
    {
        const auto quote = *p;
        ++p;
        const auto* start = p.getAddress();
        const auto* unread = start;
        std::string decoded;
        bool hasReference = false;

        for (;;)
        {
            const auto c = *p;

            if (c == 0)
                return false;

            if (c == quote)
            {
                if (hasReference)
                {
                    decoded.append (unread, p.getAddress());
                    values.push_back ({ elements - 1, attribute, (size_t) (start - bytes), (size_t) (p.getAddress() - bytes),
                                        std::move (decoded) });
                }

                ++p;
                return true;
            }

            if (c == '&')
            {
                decoded.append (unread, p.getAddress());
                const auto character = skipValueReference (p);

                if (character == 0)
                    return false;

                appendUtf8 (decoded, character);
                unread = p.getAddress();
                hasReference = true;
            }
            else
            {
                ++p;
            }
        }
    }

    // At '<' followed by a name character: the name, then attributes separated by white space.
    StartTag skipStartTag (Pointer& p)
    {
        ++p;
        ++elements;

        if (skipName (p) < 0)
            return StartTag::refused;

        std::array<int, safexml::kMaxAttributes> attributeNames;

        for (int attributes = 0;; ++attributes)
        {
            const auto spaced = skipWhitespace (p);
            const auto c = *p;

            if (c == '/')
            {
                if (p[1] != '>')
                    return StartTag::refused;

                p += 2;
                return StartTag::empty;
            }

            if (c == '>')
            {
                ++p;
                return StartTag::opened;
            }

            if (! spaced || ! isNameChar (c) || attributes == safexml::kMaxAttributes)
                return StartTag::refused;

            const auto name = skipName (p);
            const auto* earlier = attributeNames.data();

            if (name < 0 || std::find (earlier, earlier + attributes, name) != earlier + attributes)
                return StartTag::refused;

            attributeNames[(size_t) attributes] = name;
            skipWhitespace (p);

            if (*p != '=')
                return StartTag::refused;

            ++p;
            skipWhitespace (p);

            if ((*p != '"' && *p != '\'') || ! skipValue (p, attributes))
                return StartTag::refused;
        }
    }

    bool walk (size_t maxBytes)
    {
        // Declarations (DOCTYPE, ENTITY and the like) are refused by the walk itself, wherever markup starts
        // with "<!" other than a comment or CDATA; inside comments, CDATA and attribute values they are text.
        // The bytes are measured, not the characters: counting characters of a broken text could itself
        // step past its end. The framework's parser then only ever sees whole characters.
        const auto size = std::strlen (bytes);

        if (size > maxBytes || ! juce::CharPointer_UTF8::isValidString (bytes, (int) size))
            return false;

        Pointer p (bytes, bytes + size);
        int depth = 0;

        for (;;)
        {
            if (depth == 0)
            {
                skipWhitespace (p);

                if (*p != '<')
                    return false;
            }
            else
            {
                while (*p != '<')
                {
                    if (*p == 0)
                        return false;

                    if (*p == '&')
                    {
                        if (skipReference (p) == 0)
                            return false;
                    }
                    else
                    {
                        ++p;
                    }
                }
            }

            if (startsWith (p, "<!--"))
            {
                p += 4;

                if (! skipPast (p, "-->"))
                    return false;
            }
            else if (startsWith (p, "<?"))
            {
                // Only before the root (the XML declaration): inside an element, the parser loops forever
                // on a processing instruction followed by text.
                p += 2;

                if (depth > 0 || ! skipPast (p, "?>"))
                    return false;
            }
            else if (startsWith (p, "<![CDATA["))
            {
                p += 9;

                if (depth == 0 || ! skipPast (p, "]]>"))
                    return false;
            }
            else if (p[1] == '/')
            {
                if (depth == 0 || ! skipPast (p, ">"))
                    return false;

                // Whatever follows the root element is never parsed.
                if (--depth == 0)
                    return true;
            }
            else
            {
                if (! isNameChar (p[1]))
                    return false;

                switch (skipStartTag (p))
                {
                    case StartTag::refused:
                        return false;
                    case StartTag::empty:
                        if (depth == 0)
                            return true;
                        break;
                    case StartTag::opened:
                        if (++depth > safexml::kMaxDepth)
                            return false;
                        break;
                }
            }
        }
    }
};
} // namespace

namespace safexml
{
bool isAcceptable (const juce::String& text, size_t maxBytes)
{
    return DocumentWalk (text, maxBytes).isAcceptable();
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes)
{
    const DocumentWalk walk (text, maxBytes);

    if (! walk.isAcceptable())
        return nullptr;

    // The pool frees unused names only every thirty seconds: without this, a folder of documents with
    // names of their own would cost as if it were one document with all their names.
    juce::StringPool::getGlobalPool().garbageCollect();

    // Parsing from text: the parser then has no file to resolve external references against.
    juce::XmlDocument document (walk.textForParser());
    auto root = document.getDocumentElement();

    if (root != nullptr)
        walk.restoreValues (*root);

    return root;
}

std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& bytes, size_t maxBytes)
{
    if (bytes.getSize() > maxBytes)
        return nullptr;

    return parse (decodeFileText (bytes.getData(), bytes.getSize()), maxBytes);
}

std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, size_t maxBytes)
{
    if (auto bytes = readRegularFileBounded (file, maxBytes))
        return parse (*bytes, maxBytes);

    return nullptr;
}
} // namespace safexml
