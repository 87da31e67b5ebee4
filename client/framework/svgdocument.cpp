// Debian's expat is built with DTD support; its header shows the
// amplification limits only when told so.
#ifndef XML_DTD
#define XML_DTD 1
#endif

#include "client/framework/svgdocument.h"

#include "base/formatstring.h"
#include "client/framework/picturesize.h"
#include "core/map.h"
#include "core/vector.h"

#include <expat.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <zlib.h>

namespace {

// Appends with a block that at least doubles when it grows: a text grows
// here a character at a time, and the string's own growth is exact.
void add(string& text, const char* bytes, size_t length) {
    if (text.size() + length > text.capacity()) {
        size_t doubled = text.capacity() * 2;
        text.reserve(doubled > text.size() + length ? doubled : text.size() + length);
    }
    text.append(bytes, length);
}

void add(string& text, char c) {
    add(text, &c, 1);
}

void add(string& text, const char* bytes) {
    add(text, bytes, strlen(bytes));
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool isCssBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

void appendUtf8(string& out, uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        add(out, char(code));
    } else if (code < 0x800) {
        add(out, char(0xC0 | code >> 6));
        add(out, char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        add(out, char(0xE0 | code >> 12));
        add(out, char(0x80 | (code >> 6 & 0x3F)));
        add(out, char(0x80 | (code & 0x3F)));
    } else {
        add(out, char(0xF0 | code >> 18));
        add(out, char(0x80 | (code >> 12 & 0x3F)));
        add(out, char(0x80 | (code >> 6 & 0x3F)));
        add(out, char(0x80 | (code & 0x3F)));
    }
}

// The text as a CSS parser reads it: "\61" and "\a" are characters, a
// backslash before a line end continues the line.
string cssUnescaped(const string& text) {
    string out;
    out.reserve(text.size());
    size_t size = text.size();
    for (size_t at = 0; at < size;) {
        if (text[at] != '\\' || at + 1 >= size) {
            add(out, text[at++]);
            continue;
        }
        ++at;
        if (isHex(text[at])) {
            uint32_t code = 0;
            for (int digits = 0; digits < 6 && at < size && isHex(text[at]); ++digits)
                code = code * 16 + uint32_t(hexValue(text[at++]));
            if (at + 1 < size && text[at] == '\r' && text[at + 1] == '\n')
                at += 2;
            else if (at < size && isCssBlank(text[at]))
                ++at;
            appendUtf8(out, code);
        } else if (text[at] == '\n' || text[at] == '\r' || text[at] == '\f') {
            ++at;
        } else {
            add(out, text[at++]);
        }
    }
    return out;
}

// What a URL parser keeps: it drops tabs and line ends wherever they are.
string withoutUrlBlanks(const string& text) {
    string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r')
            add(out, c);
    return out;
}

string lowerAscii(const string& text) {
    string out = text;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = char(out[i] - 'A' + 'a');
    return out;
}

string percentDecoded(const string& text) {
    string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && isHex(text[at + 1]) && isHex(text[at + 2])) {
            add(out, char(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2])));
            at += 2;
        } else {
            add(out, text[at]);
        }
    }
    return out;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Base64 as a data address holds it: blanks anywhere, "=" at the end only.
bool base64Decoded(const string& text, string& bytes) {
    string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (!isCssBlank(c))
            add(digits, c);
    if (digits.size() % 4 == 0 && !digits.empty() && digits[digits.size() - 1] == '=') {
        digits.resize(digits.size() - 1);
        if (!digits.empty() && digits[digits.size() - 1] == '=')
            digits.resize(digits.size() - 1);
    }
    if (digits.size() % 4 == 1)
        return false;
    bytes.reserve(digits.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int held = 0;
    for (char c : digits) {
        int value = base64Value(c);
        if (value < 0)
            return false;
        bits = bits << 6 | uint32_t(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            add(bytes, char(bits >> held & 0xFF));
        }
    }
    return true;
}

int64_t bounded(int64_t value, int64_t limit) {
    return value > limit ? limit + 1 : value;
}

// The local name of an element or attribute as expat gives it (no
// namespace processing): after the last colon.
const char* localName(const char* name) {
    const char* colon = strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || (c & 0x80);
}

// Elements whose content is drawn only where something refers to them.
bool drawnByReference(const char* name) {
    static const char* const names[] = {"defs",     "symbol", "pattern",        "marker",         "mask",
                                        "clipPath", "filter", "linearGradient", "radialGradient", "style"};
    const char* local = localName(name);
    for (const char* candidate : names)
        if (strcmp(local, candidate) == 0)
            return true;
    return false;
}

// How many numbers a path's "d" or a shape's "points" holds: a marker is
// drawn at most once a vertex.
int64_t numberCount(const char* value) {
    int64_t count = 0;
    bool inNumber = false;
    for (const char* at = value; *at; ++at) {
        bool digit = *at >= '0' && *at <= '9';
        if (digit && !inNumber)
            ++count;
        inNumber = digit || *at == '.' || *at == 'e' || *at == 'E';
    }
    return count;
}

// The ids that "url(#id)" names in a value, CSS escapes read.
void urlTargets(const string& value, vector<string>& ids) {
    string lowered = lowerAscii(value);
    for (size_t at = lowered.find("url("); at != string::npos; at = lowered.find("url(", at + 4)) {
        size_t start = at + 4;
        while (start < value.size() && isCssBlank(value[start]))
            ++start;
        if (start < value.size() && (value[start] == '"' || value[start] == '\''))
            ++start;
        if (start >= value.size() || value[start] != '#')
            continue;
        ++start;
        size_t end = value.find_first_of("\"')", start);
        if (end == string::npos)
            end = value.size();
        while (end > start && isCssBlank(value[end - 1]))
            --end;
        ids.push_back(value.substr(start, end - start));
    }
}

class Reader {
public:
    Reader(size_t limit, const EmbeddedPictureSize& sizeOf) : limit(limit), sizeOf(sizeOf) {}

    void parse(const char* data, size_t length, SvgDocument& result) {
        input = data;
        inputLength = length;
        parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &Reader::onStart, &Reader::onEnd);
        XML_SetCharacterDataHandler(parser, &Reader::onText);
        XML_SetExternalEntityRefHandler(parser, &Reader::onExternalEntity);
        XML_SetEntityDeclHandler(parser, &Reader::onEntity);
        XML_SetDoctypeDeclHandler(parser, nullptr, &Reader::onDoctypeEnd);
        // Expat's own count as entities expand, for what the count at the
        // end of the document type does not see (parameter entities,
        // defaults of attributes): beyond the small total, never more
        // expanded bytes than bytes read.
        XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, (unsigned long long)maxSvgEntityBytes);
        XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 2.0f);
        text.reserve(length + length / 8 + 64);
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        // In blocks, so that a refusal stops the parse early.
        const size_t block = 1 << 16;
        bool good = true;
        for (size_t at = 0; good && at < length; at += block) {
            size_t count = length - at < block ? length - at : block;
            good = XML_Parse(parser, data + at, int(count), XML_FALSE) == XML_STATUS_OK;
        }
        if (good)
            good = XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_OK;
        if (!good && problem.empty()) {
            XML_Error code = XML_GetErrorCode(parser);
            problem = code == XML_ERROR_EXTERNAL_ENTITY_HANDLING
                          ? string("SVG document refused: it refers to an entity in another file")
                      : code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH
                          ? entityProblem()
                          : formatString("not a well-formed SVG document: %s at line %lu",
                                         XML_ErrorString(code), (unsigned long)XML_GetCurrentLineNumber(parser));
        }
        XML_ParserFree(parser);
        if (problem.empty())
            measureDrawing();
        result.problem = problem;
        if (problem.empty())
            result.text = text;
        result.width = width;
        result.height = height;
    }

private:
    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        Reader* self = static_cast<Reader*>(data);
        if (!self->problem.empty())
            return;
        if (int64_t(self->nodes.size()) >= maxSvgDrawnElements) {
            self->fail(formatString("SVG document refused: more than %lld elements", (long long)maxSvgDrawnElements));
            return;
        }
        int32_t index = int32_t(self->nodes.size());
        if (index == 0)
            self->measureRoot(attributes);
        self->nodes.push_back(Node());
        self->open.push_back(index);
        self->nodes[index].firstReference = int32_t(self->references.size());
        self->nodes[index].byReference = drawnByReference(name);
        const char* local = localName(name);
        self->nodes[index].glyphRun = isGlyphRun(local);
        self->nodes[index].filterPrimitive = local[0] == 'f' && local[1] == 'e' && local[2] >= 'A' && local[2] <= 'Z';
        if (self->nodes[index].glyphRun || self->textDepth > 0)
            ++self->textDepth;
        int64_t pixelsBefore = self->pixels;
        add(self->text, '<');
        add(self->text, name);
        for (size_t i = 0; attributes[i]; i += 2) {
            add(self->text, ' ');
            add(self->text, attributes[i]);
            add(self->text, "=\"");
            self->escape(attributes[i + 1], strlen(attributes[i + 1]), true);
            add(self->text, '"');
            if (!self->classify(attributes[i + 1]))
                return;
            self->noteReferences(index, attributes[i], attributes[i + 1]);
        }
        self->nodes[index].pixels = self->pixels - pixelsBefore;
        self->nodes[index].referenceCount = int32_t(self->references.size()) - self->nodes[index].firstReference;
        add(self->text, '>');
        if (isStyle(name) || self->styleDepth > 0)
            ++self->styleDepth;
        self->checkSize();
    }

    static void XMLCALL onEnd(void* data, const XML_Char* name) {
        Reader* self = static_cast<Reader*>(data);
        if (!self->problem.empty())
            return;
        add(self->text, "</");
        add(self->text, name);
        add(self->text, '>');
        if (!self->open.empty()) {
            self->nodes[self->open.back()].end = int32_t(self->nodes.size());
            self->open.pop_back();
        }
        if (self->textDepth > 0)
            --self->textDepth;
        if (self->styleDepth > 0 && --self->styleDepth == 0) {
            // A style sheet is checked whole: an address may span the
            // pieces expat gives its text in.
            string sheet = self->styleText;
            self->styleText.clear();
            if (self->classify(sheet)) {
                urlTargets(sheet, self->sheetTargets);
                if (sheet.find('\\') != string::npos)
                    urlTargets(cssUnescaped(sheet), self->sheetTargets);
            }
        }
        self->checkSize();
    }

    static void XMLCALL onText(void* data, const XML_Char* bytes, int length) {
        Reader* self = static_cast<Reader*>(data);
        if (!self->problem.empty())
            return;
        self->escape(bytes, size_t(length), false);
        if (self->styleDepth > 0)
            add(self->styleText, bytes, size_t(length));
        // The characters a text element draws (UTF-8 lead bytes).
        if (self->textDepth > 0 && !self->open.empty()) {
            int64_t characters = 0;
            for (int i = 0; i < length; ++i)
                characters += (bytes[i] & 0xC0) != 0x80;
            self->nodes[self->open.back()].characters += characters;
        }
        self->checkSize();
    }

    static int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                        const XML_Char*) {
        return XML_STATUS_ERROR;
    }

    static void XMLCALL onEntity(void* data, const XML_Char* name, int parameter, const XML_Char* value, int length,
                                 const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
        Reader* self = static_cast<Reader*>(data);
        if (value && !parameter && !self->entities.contains(name))
            self->entities.insert(name, string(value, size_t(length)));
    }

    // Before the body is read: what its references to the declared
    // entities would expand to, in all.
    static void XMLCALL onDoctypeEnd(void* data) {
        Reader* self = static_cast<Reader*>(data);
        if (self->entities.empty() || !self->problem.empty())
            return;
        XML_Index at = XML_GetCurrentByteIndex(self->parser);
        size_t from = at > 0 ? size_t(at) : 0;
        if (self->bodyExpansion(from) > maxSvgEntityBytes)
            self->fail(self->entityProblem());
    }

    string entityProblem() const {
        return formatString("SVG document refused: its entities expand to more than %lld bytes",
                            (long long)maxSvgEntityBytes);
    }

    // What one entity's reference expands to (its references to others
    // expanded), at most the limit and one more.
    int64_t entityBytes(const string& name, int depth) {
        auto known = entitySizes.find(name);
        if (known != entitySizes.end())
            return known->value;
        auto declared = entities.find(name);
        if (declared == entities.end())
            return int64_t(name.size()) + 2;
        // A loop (which expat refuses as it expands) or a chain too deep
        // counts as too much.
        if (depth > 64)
            return maxSvgEntityBytes + 1;
        entitySizes.insert(name, maxSvgEntityBytes + 1);
        int64_t size = referencedBytes(declared->value.data(), declared->value.size(), depth);
        entitySizes[name] = size;
        return size;
    }

    // The bytes of the text once its entity references are expanded.
    int64_t referencedBytes(const char* text, size_t length, int depth) {
        int64_t size = 0;
        for (size_t at = 0; at < length && size <= maxSvgEntityBytes;) {
            if (text[at] != '&') {
                ++size;
                ++at;
                continue;
            }
            size_t end = at + 1;
            while (end < length && end - at < 256 && isNameByte(text[end]))
                ++end;
            if (end < length && text[end] == ';' && end > at + 1 && text[at + 1] != '#') {
                size = bounded(size + entityBytes(string(text + at + 1, end - at - 1), depth + 1), maxSvgEntityBytes);
                at = end + 1;
            } else {
                ++size;
                ++at;
            }
        }
        return size;
    }

    // Only the expansion counts: the text between the references is read
    // anyway. A UTF-16 document is counted by its ampersands, each taken
    // for the largest entity.
    int64_t bodyExpansion(size_t from) {
        bool wide = inputLength >= 2 && (input[0] == 0 || input[1] == 0 ||
                                         ((unsigned char)input[0] == 0xFF && (unsigned char)input[1] == 0xFE) ||
                                         ((unsigned char)input[0] == 0xFE && (unsigned char)input[1] == 0xFF));
        int64_t total = 0;
        if (wide) {
            int64_t largest = 0;
            for (auto entry = entities.begin(); entry != entities.end(); ++entry) {
                int64_t size = entityBytes(entry->key, 0);
                largest = size > largest ? size : largest;
            }
            for (size_t at = from; at < inputLength && total <= maxSvgEntityBytes; ++at)
                if (input[at] == '&')
                    total = bounded(total + largest, maxSvgEntityBytes);
            return total;
        }
        for (size_t at = from; at < inputLength && total <= maxSvgEntityBytes; ++at) {
            if (input[at] != '&')
                continue;
            size_t end = at + 1;
            while (end < inputLength && end - at < 256 && isNameByte(input[end]))
                ++end;
            if (end < inputLength && input[end] == ';' && end > at + 1) {
                string name(input + at + 1, end - at - 1);
                if (entities.contains(name))
                    total = bounded(total + entityBytes(name, 0), maxSvgEntityBytes);
            }
        }
        return total;
    }

    // The references an attribute makes: an href to "#id" and every
    // "url(#id)". A marker is drawn at each vertex of its element.
    void noteReferences(int32_t index, const char* name, const char* value) {
        const char* local = localName(name);
        if (strcmp(local, "href") == 0) {
            const char* at = value;
            while (isCssBlank(*at))
                ++at;
            if (*at == '#') {
                string id(at + 1);
                while (!id.empty() && isCssBlank(id[id.size() - 1]))
                    id.resize(id.size() - 1);
                references.push_back(Reference(id, false));
            }
        }
        if (strcmp(local, "id") == 0)
            elementIds.push_back(ElementId{string(value), index});
        if (strcmp(local, "d") == 0 || strcmp(local, "points") == 0)
            nodes[index].vertices = numberCount(value);
        if (!strchr(value, '(') && !strchr(value, '\\'))
            return;
        string text(value);
        vector<string> ids;
        urlTargets(text, ids);
        if (text.find('\\') != string::npos)
            urlTargets(cssUnescaped(text), ids);
        bool marker = strncmp(local, "marker", 6) == 0 ||
                      (strcmp(local, "style") == 0 && lowerAscii(text).find("marker") != string::npos);
        for (const string& id : ids)
            references.push_back(Reference(id, marker));
    }

    // The natural size: the root's absolute width and height, else its
    // viewBox's.
    void measureRoot(const XML_Char** attributes) {
        const char* widthText = nullptr;
        const char* heightText = nullptr;
        const char* viewBox = nullptr;
        for (size_t i = 0; attributes[i]; i += 2) {
            if (strcmp(attributes[i], "width") == 0)
                widthText = attributes[i + 1];
            else if (strcmp(attributes[i], "height") == 0)
                heightText = attributes[i + 1];
            else if (strcmp(attributes[i], "viewBox") == 0)
                viewBox = attributes[i + 1];
        }
        if (widthText && heightText && svgAbsoluteLength(widthText, width) && svgAbsoluteLength(heightText, height))
            return;
        width = height = 0;
        double box[4];
        const char* at = viewBox;
        int count = 0;
        for (; at && count < 4; ++count) {
            while (isCssBlank(*at) || *at == ',')
                ++at;
            char* end = nullptr;
            box[count] = strtod(at, &end);
            if (end == at)
                break;
            at = end;
        }
        if (count == 4 && box[2] > 0 && box[3] > 0) {
            width = box[2];
            height = box[3];
        }
    }

    // An element that lays out a run of glyphs.
    static bool isGlyphRun(const char* local) {
        return strcmp(local, "text") == 0 || strcmp(local, "tspan") == 0 || strcmp(local, "textPath") == 0 ||
               strcmp(local, "tref") == 0;
    }

    // "style" in any namespace and any case.
    static bool isStyle(const char* name) {
        const char* colon = strrchr(name, ':');
        const char* local = colon ? colon + 1 : name;
        return strcasecmp(local, "style") == 0;
    }

    // Runs of plain characters go in one piece.
    void escape(const char* bytes, size_t length, bool attribute) {
        size_t plain = 0;
        for (size_t i = 0; i < length; ++i) {
            const char* replacement = nullptr;
            switch (bytes[i]) {
            case '&': replacement = "&amp;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = "&gt;"; break;
            case '"': replacement = attribute ? "&quot;" : nullptr; break;
            // Kept as they are: a reader would make blanks of them.
            case '\t': replacement = attribute ? "&#9;" : nullptr; break;
            case '\n': replacement = attribute ? "&#10;" : nullptr; break;
            case '\r': replacement = "&#13;"; break;
            default: break;
            }
            if (!replacement)
                continue;
            add(text, bytes + plain, i - plain);
            add(text, replacement);
            plain = i + 1;
        }
        add(text, bytes + plain, length - plain);
    }

    void checkSize() {
        if (problem.empty() && text.size() + styleText.size() > limit)
            fail(formatString("SVG document refused: more than %llu bytes once read", (unsigned long long)limit));
    }

    void fail(const string& reason) {
        if (problem.empty())
            problem = reason;
        XML_StopParser(parser, XML_FALSE);
    }

    // False (having failed) when the text holds an embedded address that
    // is not an allowed picture.
    bool classify(const string& value) {
        if (!checkAddresses(value))
            return false;
        if (value.find('\\') != string::npos && !checkAddresses(cssUnescaped(value)))
            return false;
        return true;
    }

    bool checkAddresses(const string& value) {
        string kept = withoutUrlBlanks(value);
        string lowered = lowerAscii(kept);
        for (size_t at = lowered.find("data:"); at != string::npos; at = lowered.find("data:", at + 5)) {
            size_t end = lowered.find_first_of("\"')#", at);
            if (end == string::npos)
                end = lowered.size();
            if (!checkAddress(kept.substr(at + 5, end - at - 5), lowered.substr(at + 5, end - at - 5)))
                return false;
        }
        return true;
    }

    // One address after "data:", up to its end.
    bool checkAddress(const string& address, const string& lowered) {
        size_t comma = lowered.find(',');
        string header = comma == string::npos ? string() : lowered.substr(0, comma);
        if (comma == string::npos || header.find_first_of(" \f") != string::npos) {
            fail("SVG document refused: it embeds data that cannot be read");
            return false;
        }
        static const char base64Mark[] = ";base64";
        size_t markLength = sizeof base64Mark - 1;
        bool base64 = header.size() >= markLength &&
                      strcmp(header.c_str() + header.size() - markLength, base64Mark) == 0;
        string type = header.substr(0, header.find(';'));
        if (type == "image/svg+xml") {
            fail("embedded SVG picture refused");
            return false;
        }
        string bytes = percentDecoded(address.substr(comma + 1));
        if (base64) {
            string decoded;
            if (!base64Decoded(bytes, decoded)) {
                fail("SVG document refused: it embeds data that cannot be read");
                return false;
            }
            bytes = decoded;
        }
        // Whatever its type says (or none), the loader sniffs the bytes.
        int64_t width = 0, height = 0;
        if (!sizeOf(bytes, width, height)) {
            fail("SVG document refused: it embeds data that is not a picture of a known size");
            return false;
        }
        if (!isPictureSizeAllowed(width, height)) {
            fail("embedded " + pictureSizeError(width, height));
            return false;
        }
        pixels += width * height;
        if (pixels > maxPicturePixels) {
            fail(formatString("embedded pictures too big: more than %lld pixels in all", (long long)maxPicturePixels));
            return false;
        }
        return true;
    }

    struct Node {
        // The pixels of the pictures the element itself embeds.
        int64_t pixels = 0;
        // One past the last element of its content.
        int32_t end = 0;
        int32_t firstReference = 0;
        int32_t referenceCount = 0;
        // Another element of the same id, or -1.
        int32_t sameId = -1;
        // Numbers of "d" or "points": a marker's copies.
        int64_t vertices = 0;
        // The characters of text directly in it.
        int64_t characters = 0;
        bool byReference = false;
        bool glyphRun = false;
        bool filterPrimitive = false;
    };
    struct Reference {
        string id;
        bool marker;
        // The first element of the id, or -1.
        int32_t target = -1;
        Reference(const string& id, bool marker) : id(id), marker(marker) {}
    };
    struct ElementId {
        string id;
        int32_t element;
    };
    // What drawing an element (its content and what it refers to) draws.
    struct Drawn {
        int64_t pixels = 0;
        int64_t elements = 0;
        // The longest chain of references below.
        int height = 0;
        // Characters and glyph runs of text, filter primitives.
        int64_t characters = 0;
        int64_t filterRuns = 0;
        void add(const Drawn& other, int64_t times) {
            pixels = sum(pixels, other.pixels, times, maxSvgDrawnPixels);
            elements = sum(elements, other.elements, times, maxSvgDrawnElements);
            characters = sum(characters, other.characters, times, maxSvgDrawnCharacters);
            filterRuns = sum(filterRuns, other.filterRuns, times, maxSvgFilterRuns);
        }
        bool beyond() const {
            return pixels > maxSvgDrawnPixels || elements > maxSvgDrawnElements ||
                   characters > maxSvgDrawnCharacters || filterRuns > maxSvgFilterRuns;
        }
        // The count and `times` more of the other, at most the limit and
        // one more (so that no product overflows).
        static int64_t sum(int64_t count, int64_t other, int64_t times, int64_t limit) {
            int64_t product = other == 0 || times == 0 ? 0 : other > (limit + 1) / times ? limit + 1 : other * times;
            return bounded(count + bounded(product, limit), limit);
        }
    };
    static Drawn drawnBy(const Node& node) {
        Drawn drawn;
        drawn.pixels = node.pixels;
        drawn.elements = 1;
        drawn.characters = node.characters + (node.glyphRun ? 1 : 0);
        drawn.filterRuns = node.filterPrimitive ? 1 : 0;
        return drawn;
    }

    // Pixels and elements that drawing the whole document draws, each copy
    // a reference makes counted; refused beyond the limits.
    void measureDrawing() {
        if (nodes.empty() || !open.empty())
            return;
        // Every element of an id counts (which one librsvg takes is its
        // own business): they are chained from the first.
        map<string, int32_t> ids;
        for (size_t i = elementIds.size(); i-- > 0;) {
            const ElementId& named = elementIds[i];
            auto found = ids.find(named.id);
            if (found != ids.end()) {
                nodes[named.element].sameId = found->value;
                found->value = named.element;
            } else {
                ids.insert(named.id, named.element);
            }
        }
        for (Reference& reference : references) {
            auto found = ids.find(reference.id);
            reference.target = found == ids.end() ? -1 : found->value;
        }
        Drawn total;
        if (!measure(0, 0, total))
            return;
        // A style sheet's reference may apply to any element.
        for (const string& id : sheetTargets) {
            auto found = ids.find(id);
            Drawn target;
            if (found != ids.end() && !measureTarget(found->value, 1, target))
                return;
            target.elements = 0;
            total.add(target, int64_t(nodes.size()));
        }
        if (total.pixels > maxSvgDrawnPixels)
            problem = formatString("SVG document refused: it would draw more than %lld pixels of pictures",
                                   (long long)maxSvgDrawnPixels);
        else if (total.elements > maxSvgDrawnElements)
            problem = formatString("SVG document refused: it would draw more than %lld elements",
                                   (long long)maxSvgDrawnElements);
        else if (total.characters > maxSvgDrawnCharacters)
            problem = formatString("SVG document refused: it would draw more than %lld characters of text",
                                   (long long)maxSvgDrawnCharacters);
        else if (total.filterRuns > maxSvgFilterRuns)
            problem = formatString("SVG document refused: it would run more than %lld filter primitives",
                                   (long long)maxSvgFilterRuns);
    }

    // The content of the element (but that of elements drawn only by
    // reference) and the targets of its references; false (having failed)
    // beyond the depth, on a loop, or when measuring takes too long.
    bool measure(int32_t first, int depth, Drawn& drawn) {
        int32_t end = nodes[first].end;
        for (int32_t at = first; at < end;) {
            const Node& node = nodes[at];
            if (at != first && node.byReference) {
                at = node.end;
                continue;
            }
            if (++measureSteps > measureStepLimit) {
                problem = "SVG document refused: its references are too many to follow";
                return false;
            }
            drawn.add(drawnBy(node), 1);
            // Beyond a limit the sum no longer matters.
            if (drawn.beyond())
                return true;
            for (int32_t r = node.firstReference; r < node.firstReference + node.referenceCount; ++r) {
                const Reference& reference = references[r];
                if (reference.target < 0)
                    continue;
                Drawn target;
                if (!measureTarget(reference.target, depth + 1, target))
                    return false;
                int64_t copies = reference.marker ? (node.vertices > 0 ? node.vertices : 1) : 1;
                drawn.add(target, copies);
                if (target.height + 1 > drawn.height)
                    drawn.height = target.height + 1;
            }
            ++at;
        }
        return true;
    }

    // The largest of the elements of the id chained from `first`.
    bool measureTarget(int32_t first, int depth, Drawn& drawn) {
        if (depth > maxSvgReferenceDepth) {
            problem = formatString("SVG document refused: references nested more than %d deep", maxSvgReferenceDepth);
            return false;
        }
        for (int32_t element = first; element >= 0; element = nodes[element].sameId) {
            auto known = measured.find(element);
            Drawn one;
            if (known != measured.end()) {
                if (known->value.elements < 0) {
                    problem = "SVG document refused: an element refers to itself";
                    return false;
                }
                one = known->value;
            } else {
                Drawn open;
                open.elements = -1;
                measured.insert(element, open);
                if (!measure(element, depth, one))
                    return false;
                measured[element] = one;
            }
            // Measured once, reached at any depth.
            if (depth + one.height > maxSvgReferenceDepth) {
                problem =
                    formatString("SVG document refused: references nested more than %d deep", maxSvgReferenceDepth);
                return false;
            }
            drawn.height = one.height > drawn.height ? one.height : drawn.height;
            drawn.pixels = one.pixels > drawn.pixels ? one.pixels : drawn.pixels;
            drawn.elements = one.elements > drawn.elements ? one.elements : drawn.elements;
            drawn.characters = one.characters > drawn.characters ? one.characters : drawn.characters;
            drawn.filterRuns = one.filterRuns > drawn.filterRuns ? one.filterRuns : drawn.filterRuns;
        }
        return true;
    }

    XML_Parser parser = nullptr;
    double width = 0;
    double height = 0;
    size_t limit;
    const EmbeddedPictureSize& sizeOf;
    string text;
    string styleText;
    int styleDepth = 0;
    // Inside a text element: its characters are drawn.
    int textDepth = 0;
    int64_t pixels = 0;
    string problem;
    const char* input = nullptr;
    size_t inputLength = 0;
    // The internal general entities declared, and what each expands to.
    map<string, string> entities;
    map<string, int64_t> entitySizes;
    // The elements in document order, those still open, their references
    // and ids, and the references of style sheets.
    vector<Node> nodes;
    vector<int32_t> open;
    vector<Reference> references;
    vector<ElementId> elementIds;
    vector<string> sheetTargets;
    map<int32_t, Drawn> measured;
    int64_t measureSteps = 0;
    static const int64_t measureStepLimit = 20000000;
};

// The document inflated from gzip, at most `limit` bytes.
bool inflated(const unsigned char* data, size_t length, size_t limit, string& out, string& problem) {
    z_stream stream = {};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        problem = "damaged compressed SVG document";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(length);
    unsigned char block[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = block;
        stream.avail_out = sizeof block;
        result = inflate(&stream, Z_NO_FLUSH);
        add(out, reinterpret_cast<char*>(block), sizeof block - stream.avail_out);
        if (out.size() > limit) {
            inflateEnd(&stream);
            problem = formatString("SVG document refused: more than %llu bytes once read", (unsigned long long)limit);
            return false;
        }
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        problem = "damaged compressed SVG document";
        return false;
    }
    return true;
}

// XML, perhaps after a byte order mark and blanks.
bool looksLikeXml(const unsigned char* data, size_t length) {
    if (length >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        return true;
    size_t at = length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    while (at < length && (data[at] == ' ' || data[at] == '\t' || data[at] == '\r' || data[at] == '\n'))
        ++at;
    return at < length && data[at] == '<';
}

}  // namespace

namespace {

// The length of a CSS number at the text's start (sign, digits, fraction,
// exponent); 0 when none begins there.
size_t cssNumberLength(const char* text) {
    size_t at = *text == '+' || *text == '-' ? 1 : 0;
    size_t digits = 0;
    while (text[at] >= '0' && text[at] <= '9')
        ++at, ++digits;
    if (text[at] == '.' && text[at + 1] >= '0' && text[at + 1] <= '9') {
        ++at;
        while (text[at] >= '0' && text[at] <= '9')
            ++at, ++digits;
    }
    if (digits == 0)
        return 0;
    if (text[at] == 'e' || text[at] == 'E') {
        size_t exponent = at + 1 + (text[at + 1] == '+' || text[at + 1] == '-' ? 1 : 0);
        if (text[exponent] >= '0' && text[exponent] <= '9') {
            at = exponent;
            while (text[at] >= '0' && text[at] <= '9')
                ++at;
        }
    }
    return at;
}

}  // namespace

bool svgAbsoluteLength(const char* text, double& pixels) {
    while (isCssBlank(*text))
        ++text;
    size_t length = cssNumberLength(text);
    if (length == 0)
        return false;
    double number = strtod(string(text, length).c_str(), nullptr);
    const char* end = text + length;
    if (!isfinite(number))
        return false;
    size_t unitLength = 0;
    while (end[unitLength] && !isCssBlank(end[unitLength]))
        ++unitLength;
    string unit = lowerAscii(string(end, unitLength));
    for (const char* rest = end + unitLength; *rest; ++rest)
        if (!isCssBlank(*rest))
            return false;
    struct Unit {
        const char* name;
        double pixels;
    };
    static const Unit units[] = {{"", 1},          {"px", 1},         {"in", 96},      {"cm", 96 / 2.54},
                                 {"mm", 96 / 25.4}, {"pt", 96.0 / 72}, {"pc", 96.0 / 6}, {"em", 16},
                                 {"ex", 8}};
    for (const Unit& known : units)
        if (unit == known.name) {
            pixels = number * known.pixels;
            return true;
        }
    return false;
}

SvgDocument readSvgDocument(const unsigned char* data, size_t length, size_t limit,
                            const EmbeddedPictureSize& sizeOf) {
    SvgDocument result;
    string plain;
    if (length >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
        result.xml = true;
        if (!inflated(data, length, limit, plain, result.problem))
            return result;
        data = reinterpret_cast<const unsigned char*>(plain.data());
        length = plain.size();
    }
    if (!looksLikeXml(data, length)) {
        if (result.xml)
            result.problem = "not an SVG document";
        return result;
    }
    result.xml = true;
    Reader reader(limit, sizeOf);
    reader.parse(reinterpret_cast<const char*>(data), length, result);
    return result;
}
