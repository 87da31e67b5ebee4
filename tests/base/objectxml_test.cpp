#include <doctest/doctest.h>

#include "base/log.h"
#include "base/log_capture.h"
#include "base/message.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/objectxml.h"
#include "objectfixtures.h"
#include "core/refptr.h"
#include "core/stringstream.h"
#include "core/stdtext.h"

#include <expat.h>
#include <string.h>

#include <string>

namespace {

std::string elementOf(ObjectInterface* iface, const BaseObject& object, uint32_t typeNumber) {
    ostringstream stream;
    writeXmlElement(*iface, object, stream, typeNumber);
    return text(stream.str());
}

// Parses an element the way the document store does: the text of every
// child element, entities resolved, as a field named by the child.
struct ChildTexts {
    Message texts;
    int depth = 0;
    std::string name;
    std::string content;
};

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char**) {
    ChildTexts* parsed = static_cast<ChildTexts*>(data);
    if (++parsed->depth == 2) {
        parsed->name = name;
        parsed->content.clear();
    }
}

void XMLCALL endElement(void* data, const XML_Char*) {
    ChildTexts* parsed = static_cast<ChildTexts*>(data);
    if (parsed->depth-- == 2)
        parsed->texts.set(parsed->name.c_str(), parsed->name.size(), parsed->content.data(), parsed->content.size());
}

void XMLCALL characters(void* data, const XML_Char* bytes, int length) {
    ChildTexts* parsed = static_cast<ChildTexts*>(data);
    if (parsed->depth == 2)
        parsed->content.append(bytes, size_t(length));
}

Message parseChildTexts(const std::string& element) {
    ChildTexts parsed;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &parsed);
    XML_SetElementHandler(parser, startElement, endElement);
    XML_SetCharacterDataHandler(parser, characters);
    XML_Status status = XML_Parse(parser, element.data(), int(element.size()), 1);
    CHECK_MESSAGE(status == XML_STATUS_OK, XML_ErrorString(XML_GetErrorCode(parser)));
    XML_ParserFree(parser);
    return parsed.texts;
}

}  // namespace

TEST_CASE("an object element lists the settings whose text differs from the prototype's") {
    ObjectInterface* iface = testWidgetInterface();
    RefPtr<TestWidget> widget = new TestWidget;
    widget->id = 5;
    widget->name = "Core <1> & \"x\"";
    widget->count = 5;
    widget->label = "caf\xc3\xa9\\";
    // State is never written.
    widget->state = 3;
    CHECK(elementOf(iface, *widget, 42) ==
          " <TestWidget>\r\n"
          "  <sys-type>42</sys-type>\r\n"
          "  <sys-id>5</sys-id>\r\n"
          "  <sys-name>Core &lt;1&gt; &amp; &quot;x&quot;</sys-name>\r\n"
          "  <count>5</count>\r\n"
          "  <label>caf\\c3\\a9\\\\</label>\r\n"
          " </TestWidget>\r\n");

    RefPtr<TestWidget> plain = new TestWidget;
    CHECK(elementOf(iface, *plain, 4294967295u) ==
          " <TestWidget>\r\n"
          "  <sys-type>4294967295</sys-type>\r\n"
          " </TestWidget>\r\n");
}

TEST_CASE("compact-key types name their elements by the property names") {
    ObjectInterface* iface = testRowDetailInterface();
    RefPtr<TestRowDetail> row = new TestRowDetail;
    row->deviceID = 4;
    row->ifName = "eth0";
    row->extra = 2;
    std::string element = elementOf(iface, *row, 7);
    CHECK(element ==
          " <TestRowDetail>\r\n"
          "  <sys-type>7</sys-type>\r\n"
          "  <deviceID>4</deviceID>\r\n"
          "  <ifName>eth0</ifName>\r\n"
          "  <extra>2</extra>\r\n"
          " </TestRowDetail>\r\n");

    RefPtr<TestRowDetail> loaded = new TestRowDetail;
    CHECK(readXmlElement(*iface, *loaded, parseChildTexts(element)));
    CHECK(loaded->deviceID == 4);
    CHECK(loaded->ifName == "eth0");
    CHECK(loaded->extra == 2);
}

TEST_CASE("every settings property reads back what was written, whatever bytes its text holds") {
    ObjectInterface* iface = testWidgetInterface();
    RefPtr<TestWidget> widget = new TestWidget;
    widget->id = 12;
    widget->name = "a<b>&\"q\"'\\\x01\t\r\n\xc3\xa9\x7f end";
    widget->flag = false;
    widget->count = 4000000000u;
    widget->big = 0xFFFFFFFFFFFFFFFFull;
    widget->label = "\\5c & <tag> \"";
    widget->blob = vector<unsigned char>{0x00, 0x3C, 0xFF};
    widget->numbers = vector<uint32_t>{0, 7, 4294967295u};
    widget->bigs = vector<uint64_t>{1, 18446744073709551615ull};
    widget->words = vector<string>{"one", "<two>", "caf\xc3\xa9"};
    widget->ownerID = 77;
    widget->colour = 0x00563412;
    widget->when = 1262304000;
    widget->hidden = 99;
    widget->address = 0x0101A8C0;
    widget->range = TestAddressRange{0x0001A8C0, 0xFF01A8C0};
    widget->addresses = vector<uint32_t>{0x0100000A, 0x0200000A};
    // Held in memory only: never in messages, not in XML.
    widget->state = 8;

    std::string element = elementOf(iface, *widget, 1);
    // Nothing in the document is a raw control or non-ASCII byte.
    for (char byte : element)
        if (byte != '\r' && byte != '\n')
            CHECK((byte >= 0x20 && byte < 0x7F));

    LogCapture log(debugLog());
    RefPtr<TestWidget> loaded = new TestWidget;
    CHECK(readXmlElement(*iface, *loaded, parseChildTexts(element)));
    CHECK(log.text().empty());
    CHECK(loaded->id == widget->id);
    CHECK(loaded->name == widget->name);
    CHECK(loaded->flag == widget->flag);
    CHECK(loaded->count == widget->count);
    CHECK(loaded->big == widget->big);
    CHECK(loaded->label == widget->label);
    CHECK(loaded->blob == widget->blob);
    CHECK(loaded->numbers == widget->numbers);
    CHECK(loaded->bigs == widget->bigs);
    CHECK(loaded->words == widget->words);
    CHECK(loaded->ownerID == widget->ownerID);
    CHECK(loaded->colour == widget->colour);
    CHECK(loaded->when == widget->when);
    CHECK(loaded->hidden == widget->hidden);
    CHECK(loaded->address == widget->address);
    CHECK(loaded->range.first == widget->range.first);
    CHECK(loaded->range.second == widget->range.second);
    CHECK(loaded->addresses == widget->addresses);
    CHECK(loaded->state == 0);
}

TEST_CASE("texts that do not unescape or that the convertor rejects are logged and skipped") {
    ObjectInterface* iface = testWidgetInterface();
    ObjectProperty* label = iface->findProperty("label");
    ObjectProperty* count = iface->findProperty("count");
    struct Case {
        const char* name;
        const char* text;
        std::string logged;  // empty: read
    };
    const Case cases[] = {
        {"label", "a\\5cb", ""},
        {"label", "a\\q", text(label->logPrefix()) + "bad xml string: a\\q\n"},
        {"label", "end\\", text(label->logPrefix()) + "bad xml string: end\\\n"},
        {"label", "\\4", text(label->logPrefix()) + "bad xml string: \\4\n"},
        {"count", "12a", text(count->logPrefix()) + "decimal number in range [0;-1]: not valid value: 12a\n"},
        {"count", "\\31\\32", ""},
    };
    for (const Case& item : cases) {
        CAPTURE(item.text);
        RefPtr<TestWidget> widget = new TestWidget;
        Message texts;
        texts.set(item.name, strlen(item.name), item.text, strlen(item.text));
        // A property read alongside is not disturbed by the bad one.
        texts.set("flag", 4, "no", 2);
        LogCapture log(debugLog());
        CHECK(readXmlElement(*iface, *widget, texts));
        CHECK(log.text() == item.logged);
        CHECK(widget->flag == false);
        if (item.logged.empty())
            continue;
        CHECK(widget->label == "admin");
        CHECK(widget->count == 60);
    }

    RefPtr<TestWidget> widget = new TestWidget;
    Message texts;
    texts.set("label", 5, "a\\5cb", 5);
    texts.set("count", 5, "\\31\\32", 6);
    readXmlElement(*iface, *widget, texts);
    CHECK(widget->label == "a\\b");
    CHECK(widget->count == 12);

    // The prefix names the owner type, the code, the offset and the size.
    char expected[128];
    snprintf(expected, sizeof expected, "ObjectProperty(Test Widget.count type:1001 off:%u size:4): ",
             unsigned(count->offset));
    CHECK(text(count->logPrefix()) == expected);
}

TEST_CASE("held objects are written as their dump and never read back from XML") {
    ObjectInterface* iface = testWidgetInterface();
    RefPtr<TestWidget> widget = new TestWidget;
    widget->child = new TestWidget;
    widget->child->count = 3;
    std::string element = elementOf(iface, *widget, 1);
    CHECK(element.find("  <child>\\0aTest Widget:\\0a  count=3\\0a</child>\r\n") != std::string::npos);

    LogCapture log(debugLog());
    RefPtr<TestWidget> loaded = new TestWidget;
    readXmlElement(*iface, *loaded, parseChildTexts(element));
    CHECK(!loaded->child);
    CHECK(log.text().find("convertor: not valid value: \nTest Widget:\n  count=3\n") != std::string::npos);
}
