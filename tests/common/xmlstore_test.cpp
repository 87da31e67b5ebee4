#include <doctest/doctest.h>

#include "base/message.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/programversion.h"
#include "common/basetypes.h"
#include "common/registertypes.h"
#include "common/xmlstore.h"
#include "core/filestream.h"
#include "core/refptr.h"
#include "core/stringstream.h"
#include "core/stdtext.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

string toText(const std::string& value) {
    return string(value.data(), value.size());
}

// The objects of a store, in the order handed out, and its error.
struct ReadResult {
    std::vector<Message> objects;
    std::string error;
};

ReadResult readAll(XmlStore& store) {
    ReadResult result;
    Message object;
    while (store.readNext(object)) result.objects.push_back(object);
    result.error = text(store.getError());
    return result;
}

ReadResult readText(const std::string& document) {
    RefPtr<XmlStore> store(new XmlStore(toText(document)));
    return readAll(*store);
}

std::string field(const Message& message, const char* name) {
    const string* value = message.find(name);
    return value ? text(*value) : std::string("<absent>");
}

// The settings of an object, for comparing two objects of one type.
std::string settingsOf(BaseObject& object) {
    Message message;
    object.save(message, 0x1);
    string bytes;
    REQUIRE(message.flatten(bytes));
    return text(bytes);
}

std::string documentOf(const vector<RefPtr<BaseObject>>& objects, const vector<uint32_t>& typeNumbers) {
    ostringstream stream;
    writeXmlDocument(stream, objects, typeNumbers);
    return text(stream.str());
}

}  // namespace

TEST_CASE("a written document has the declaration, the versioned root and CR LF line ends") {
    registerTypes();
    RefPtr<Note> note(new Note);
    note->id = 7;
    note->name = "n";
    vector<RefPtr<BaseObject>> objects;
    objects.push_back(RefPtr<BaseObject>(note.get()));
    vector<uint32_t> numbers;
    numbers.push_back(42);
    std::string document = documentOf(objects, numbers);

    std::string head = std::string("<?xml version=\"1.0\" ?>\r\n<vesk version=\"") + programVersionText() +
                       "\">\r\n <Note>\r\n  <sys-type>42</sys-type>\r\n";
    CHECK(document.compare(0, head.size(), head) == 0);
    std::string tail = " </Note>\r\n</vesk>\r\n";
    REQUIRE(document.size() > tail.size());
    CHECK(document.compare(document.size() - tail.size(), tail.size(), tail) == 0);
    for (size_t index = 0; index < document.size(); ++index)
        if (document[index] == '\n')
            CHECK((index > 0 && document[index - 1] == '\r'));
}

TEST_CASE("objects of real types read back from their document with every setting") {
    registerTypes();
    RefPtr<Note> note(new Note);
    note->id = 12;
    note->name = "a <b> & \"c\" \\ caf\xC3\xA9\r\nline";
    note->objID = 99;
    note->timeAdded = 1700000000;
    RefPtr<File> file(new File);
    file->id = 13;
    file->name = "file";
    file->fileName = "x&y.txt";
    file->fullName = "C:\\dir\\\xC3\xA9.txt";
    file->parentID = 5;
    RefPtr<Note> plain(new Note);  // every setting but the id at its default
    plain->id = 14;

    vector<RefPtr<BaseObject>> objects;
    objects.push_back(RefPtr<BaseObject>(note.get()));
    objects.push_back(RefPtr<BaseObject>(file.get()));
    objects.push_back(RefPtr<BaseObject>(plain.get()));
    vector<uint32_t> numbers;
    numbers.push_back(1);
    numbers.push_back(2);
    numbers.push_back(3);

    ReadResult result = readText(documentOf(objects, numbers));
    CHECK(result.error == "");
    REQUIRE(result.objects.size() == 3);
    const char* names[] = {"Note", "File", "Note"};
    const char* types[] = {"1", "2", "3"};
    for (size_t index = 0; index < 3; ++index) {
        CAPTURE(index);
        CHECK(field(result.objects[index], "sys-type-name-stripped") == names[index]);
        CHECK(field(result.objects[index], "sys-type") == types[index]);
        RefPtr<BaseObject> copy = createXmlObject(result.objects[index]);
        REQUIRE(copy.get() != nullptr);
        CHECK(std::string(copy->getTypeName()) == objects[index]->getTypeName());
        CHECK(settingsOf(*copy) == settingsOf(*objects[index]));
    }
}

TEST_CASE("a construct cut by a piece boundary reads the same") {
    // Each construct is placed so that the boundary between the first and
    // the second piece falls after each of its bytes in turn.
    struct Case {
        const char* name;
        std::string construct;  // inside the object element
        std::string property;
        std::string value;
    } cases[] = {
        {"entity", "<p>x&amp;y</p>", "p", "x&y"},
        {"character reference", "<p>&#x41;&#233;</p>", "p", "A\xC3\xA9"},
        {"UTF-8 text", "<p>\xE2\x82\xAC\xC3\xA9</p>", "p", "\xE2\x82\xAC\xC3\xA9"},
        {"long element name", "<propertyWithALongName>v</propertyWithALongName>", "propertyWithALongName", "v"},
        {"CR LF in text", "<p>a\r\nb</p>", "p", "a\nb"},
    };
    const std::string head = "<?xml version=\"1.0\" ?>\r\n<vesk version=\"1\">\r\n <Obj>\r\n  <pad>";
    for (const Case& test : cases) {
        for (size_t cut = 1; cut < test.construct.size(); ++cut) {
            std::string caseName = test.name;
            CAPTURE(caseName);
            CAPTURE(cut);
            // The pad fills the first piece up to the construct's cut.
            size_t before = head.size() + std::string("</pad>\r\n  ").size();
            std::string pad(XmlStore::pieceSize - before - cut, 'z');
            std::string document = head + pad + "</pad>\r\n  " + test.construct + "\r\n </Obj>\r\n";
            document += " <Second><q>2</q></Second>\r\n</vesk>\r\n";
            REQUIRE(document.size() > XmlStore::pieceSize);
            ReadResult result = readText(document);
            CHECK(result.error == "");
            REQUIRE(result.objects.size() == 2);
            CHECK(field(result.objects[0], test.property.c_str()) == test.value);
            CHECK(field(result.objects[0], "pad") == pad);
            CHECK(field(result.objects[1], "q") == "2");
        }
    }
}

TEST_CASE("a long document reads every object, in order, across many pieces") {
    std::string document = "<?xml version=\"1.0\" ?>\r\n<vesk version=\"1\">\r\n";
    const int count = 500;
    for (int index = 0; index < count; ++index)
        document += " <Item>\r\n  <n>" + std::to_string(index) + "</n>\r\n  <t>text &lt;" + std::to_string(index) +
                    "&gt;</t>\r\n </Item>\r\n";
    document += "</vesk>\r\n";
    REQUIRE(document.size() > 4 * XmlStore::pieceSize);
    ReadResult result = readText(document);
    CHECK(result.error == "");
    REQUIRE(result.objects.size() == size_t(count));
    for (int index = 0; index < count; ++index) {
        CHECK(field(result.objects[index], "n") == std::to_string(index));
        CHECK(field(result.objects[index], "t") == "text <" + std::to_string(index) + ">");
    }
}

TEST_CASE("a file is read only as far as the next object needs") {
    std::string document = "<vesk>\r\n <A><v>first</v></A>\r\n <B><v>" + std::string(3 * XmlStore::pieceSize, 'y') +
                           "</v></B>\r\n</vesk>\r\n";
    const char* path = "xmlstore_test_lazy.xml";
    {
        ofstream out(path, ios::out | ios::binary);
        REQUIRE(out.isOpen());
        out.write(document.data(), document.size());
        out.close();
    }
    RefPtr<XmlStore> store = XmlStore::openFile(string(path));
    Message object;
    REQUIRE(store->readNext(object));
    CHECK(field(object, "v") == "first");
    CHECK(store->bytesRead() == XmlStore::pieceSize);
    REQUIRE(store->readNext(object));
    CHECK(field(object, "sys-type-name-stripped") == "B");
    CHECK(field(object, "v").size() == 3 * XmlStore::pieceSize);
    CHECK(store->bytesRead() == document.size());
    CHECK_FALSE(store->readNext(object));
    CHECK(text(store->getError()) == "");
    remove(path);

    RefPtr<XmlStore> missing = XmlStore::openFile(string("xmlstore_test_no_such_file.xml"));
    CHECK_FALSE(missing->readNext(object));
    CHECK(text(missing->getError()) == "xml store empty (1:0)");
}

TEST_CASE("faults give their reason with line and column, and no object at all") {
    std::string longHead = "<vesk>\r\n";
    for (int index = 0; index < 200; ++index) longHead += " <A><v>" + std::to_string(index) + "</v></A>\r\n";
    struct Case {
        const char* name;
        std::string document;
        std::string error;
    } cases[] = {
        {"empty text", "", "xml store empty (1:0)"},
        {"other root", "<?xml version=\"1.0\" ?>\r\n<other><A/></other>", "not a vesk export file (2:0)"},
        {"too deep", "<vesk>\r\n <A><b><c>x</c></b></A>\r\n</vesk>", "too deep (2:7)"},
        {"mismatched tag after a complete object", "<vesk>\r\n <A><b>x</b></A>\r\n <B><b>y</c></B>\r\n</vesk>",
            "xml parse failed (3:10)"},
        {"not XML", "vesk", "xml final parse failed (1:0)"},
        {"bad entity", "<vesk><A><b>&nope;</b></A></vesk>", "xml parse failed (1:12)"},
        {"incomplete document", "<vesk>\r\n <A><b>x</b></A>\r\n", "xml final parse failed (3:0)"},
        {"fault in a later piece", longHead + " <B><v>1</w></B>\r\n</vesk>", "xml parse failed (202:10)"},
    };
    for (const Case& test : cases) {
        std::string caseName = test.name;
        CAPTURE(caseName);
        ReadResult result = readText(test.document);
        CHECK(result.error == test.error);
        CHECK(result.objects.empty());
    }
}

TEST_CASE("documents without objects, whitespace and repeated properties") {
    struct Case {
        const char* name;
        std::string document;
        size_t objects;
        const char* property;  // of the first object
        const char* value;
    } cases[] = {
        {"root only", "<?xml version=\"1.0\" ?>\r\n<vesk version=\"1\">\r\n</vesk>\r\n", 0, nullptr, nullptr},
        {"empty root", "<vesk/>", 0, nullptr, nullptr},
        {"whitespace kept inside a property", "<vesk>\r\n <A>\r\n  <p>  a b \t</p>\r\n </A>\r\n</vesk>", 1, "p",
         "  a b \t"},
        {"text outside properties ignored", "<vesk>junk<A>more<p>v</p>tail</A>end</vesk>", 1, "p", "v"},
        {"empty property", "<vesk><A><p></p><q/></A></vesk>", 1, "q", ""},
        {"repeated property keeps the last", "<vesk><A><p>one</p><p>two</p></A></vesk>", 1, "p", "two"},
        {"attributes ignored",
         "<vesk version=\"&lt;x&gt; &amp; &quot;y&quot;\"><A a=\"&amp;\"><p k=\"v\">a &amp; b</p></A></vesk>", 1, "p",
         "a & b"},
    };
    for (const Case& test : cases) {
        std::string caseName = test.name;
        CAPTURE(caseName);
        ReadResult result = readText(test.document);
        CHECK(result.error == "");
        REQUIRE(result.objects.size() == test.objects);
        if (test.property) {
            CHECK(field(result.objects[0], "sys-type-name-stripped") == "A");
            CHECK(field(result.objects[0], test.property) == test.value);
        }
    }
}

TEST_CASE("objects are made only for registered type names; unknown properties are ignored") {
    registerTypes();
    ReadResult result = readText(
        "<vesk>"
        "<NoSuchType><sys-id>1</sys-id></NoSuchType>"
        "<Note><sys-id>2</sys-id><sys-name>caf\\c3\\a9 \\5c &amp;</sys-name><noSuchProperty>x</noSuchProperty></Note>"
        "<Note><sys-id>3</sys-id><sys-name>bad \\q</sys-name></Note>"
        "</vesk>");
    CHECK(result.error == "");
    REQUIRE(result.objects.size() == 3);
    CHECK(field(result.objects[0], "sys-type-name-stripped") == "NoSuchType");
    CHECK(createXmlObject(result.objects[0]).get() == nullptr);

    RefPtr<BaseObject> note = createXmlObject(result.objects[1]);
    REQUIRE(note.get() != nullptr);
    CHECK(std::string(note->getTypeName()) == "Note");
    CHECK(note->id == 2);
    CHECK(text(note->name) == "caf\xC3\xA9 \\ &");

    // A text that does not unescape leaves the default; the rest is read.
    RefPtr<BaseObject> bad = createXmlObject(result.objects[2]);
    REQUIRE(bad.get() != nullptr);
    CHECK(bad->id == 3);
    CHECK(text(bad->name) == "");

    CHECK(createXmlObject(Message()).get() == nullptr);
}
