#include "presets/SafeXmlReader.h"

#include "presets/BoundedFileRead.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

// The check below walks the text the way the framework's parser does, but without recursion and
// stricter: anything it is unsure of is refused. Two things matter for safety. The nesting depth it
// counts must never be lower than the parser's (the parser recurses once per level), and no text
// may reach the parser's entity expansion, which can re-parse an unknown "&...;" as markup.
//
// For time: a new name costs as many steps as the framework's pool holds names, an attribute as many as
// its element has attributes (reading it by index, setting it as a property): both are bounded.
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

// At '&': only the five predefined entities and numeric references of real characters.
bool skipReference (Pointer& p)
{
    ++p;

    for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        if (startsWith (p, name, true))
        {
            p += (int) std::strlen (name);
            return true;
        }
    }

    if (*p != '#')
        return false;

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
            return false;

        code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
    }

    ++p;
    return digits > 0 && code != 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
}

bool skipQuoted (Pointer& p)
{
    const auto quote = *p;
    ++p;

    for (;;)
    {
        const auto c = *p;

        if (c == 0)
            return false;

        if (c == quote)
        {
            ++p;
            return true;
        }

        if (c == '&')
        {
            if (! skipReference (p))
                return false;
        }
        else
        {
            ++p;
        }
    }
}

// The distinct element and attribute names of one document.
class Names
{
public:
    // Skips the name at p; false when it is one new name too many.
    bool skip (Pointer& p)
    {
        const auto start = p;

        while (isNameChar (*p))
            ++p;

        seen.emplace (start.getAddress(), (size_t) (p.getAddress() - start.getAddress()));
        return seen.size() <= (size_t) safexml::kMaxNames;
    }

private:
    std::unordered_set<std::string_view> seen;
};

enum class StartTag { opened, empty, refused };

// At '<' followed by a name character: the name, then attributes separated by white space.
StartTag skipStartTag (Pointer& p, Names& names)
{
    ++p;

    if (! names.skip (p))
        return StartTag::refused;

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

        if (! spaced || ! isNameChar (c) || attributes == safexml::kMaxAttributes || ! names.skip (p))
            return StartTag::refused;

        skipWhitespace (p);

        if (*p != '=')
            return StartTag::refused;

        ++p;
        skipWhitespace (p);

        if ((*p != '"' && *p != '\'') || ! skipQuoted (p))
            return StartTag::refused;
    }
}
} // namespace

namespace safexml
{
bool isAcceptable (const juce::String& text, size_t maxBytes)
{
    // Declarations (DOCTYPE, ENTITY and the like) are refused by the walk itself, wherever markup starts
    // with "<!" other than a comment or CDATA; inside comments, CDATA and attribute values they are text.
    // The bytes are measured, not the characters: counting characters of a broken text could itself
    // step past its end. The framework's parser then only ever sees whole characters.
    const auto* bytes = text.toRawUTF8();
    const auto size = std::strlen (bytes);

    if (size > maxBytes || ! juce::CharPointer_UTF8::isValidString (bytes, (int) size))
        return false;

    Pointer p (bytes, bytes + size);
    Names names;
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
                    if (! skipReference (p))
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

            switch (skipStartTag (p, names))
            {
                case StartTag::refused:
                    return false;
                case StartTag::empty:
                    if (depth == 0)
                        return true;
                    break;
                case StartTag::opened:
                    if (++depth > kMaxDepth)
                        return false;
                    break;
            }
        }
    }
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes)
{
    if (! isAcceptable (text, maxBytes))
        return nullptr;

    // The pool frees unused names only every thirty seconds: without this, a folder of documents with
    // names of their own would cost as if it were one document with all their names.
    juce::StringPool::getGlobalPool().garbageCollect();

    // Parsing from text: the parser then has no file to resolve external references against.
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& bytes, size_t maxBytes)
{
    if (bytes.getSize() > maxBytes)
        return nullptr;

    return parse (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()), maxBytes);
}

std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, size_t maxBytes)
{
    if (auto bytes = readRegularFileBounded (file, maxBytes))
        return parse (*bytes, maxBytes);

    return nullptr;
}
} // namespace safexml
