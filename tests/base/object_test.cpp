#include <doctest/doctest.h>

#include "base/baseobjecttype.h"
#include "base/changesnapshot.h"
#include "base/debugindent.h"
#include "base/fieldaccessor.h"
#include "base/fontrecord.h"
#include "base/log.h"
#include "base/message.h"
#include "base/object.h"
#include "base/objectdump.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "core/platform/platform.h"
#include "base/typeregistry.h"
#include "base/log_capture.h"
#include "objectfixtures.h"
#include "core/refptr.h"
#include "core/stringstream.h"
#include "core/stdtext.h"
#include "fatalrecord.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

class FatalRecorder {
public:
    FatalRecorder() : previous(platform::setFatalHook(recordFatal)) { fatalReasons.clear(); }
    ~FatalRecorder() { platform::setFatalHook(previous); }

private:
    platform::FatalHook previous;
};

// An object that claims another type's name.
class Impostor : public BaseObject {
public:
    explicit Impostor(const char* typeName) : typeName(typeName) {}
    const char* getTypeName() const override { return typeName; }

private:
    const char* typeName;
};

RefPtr<BaseObject> createWidgetImpostor() {
    return new Impostor("Test Widget");
}

RefPtr<BaseObject> createStrippedImpostor() {
    return new Impostor("TestWidget");
}

}  // namespace

TEST_CASE("types are found by their display name and by their name without blanks") {
    ObjectInterface* widget = testWidgetInterface();
    ObjectInterface* base = registerBaseObjectType();
    CHECK(registerBaseObjectType() == base);

    CHECK(text(widget->typeName) == "Test Widget");
    CHECK(text(widget->strippedName) == "TestWidget");
    CHECK(findTypeByName("Test Widget") == widget);
    CHECK(findTypeByStrippedName("TestWidget") == widget);
    CHECK(findTypeByName("TestWidget") == nullptr);
    CHECK(findTypeByStrippedName("Test Widget") == nullptr);
    CHECK(findTypeByName("Base Object") == base);
    CHECK(findTypeByStrippedName("BaseObject") == base);
    ObjectInterface* detail = testRowDetailInterface();
    CHECK(findTypeByName("Test Row Detail") == detail);
    CHECK(findTypeByStrippedName("TestRowDetail") == detail);
    CHECK(findTypeByName("No Such Type") == nullptr);

    // The prototype is made by the factory and carries the defaults.
    REQUIRE(widget->prototype);
    CHECK((widget->factory == createTestWidget));
    CHECK(static_cast<TestWidget*>(widget->prototype.get())->count == 60);
    CHECK(widget->prototype->id == BaseObject::noId);
}

TEST_CASE("a type lists its parent's descriptors first, shared, then its own in order") {
    ObjectInterface* base = registerBaseObjectType();
    ObjectInterface* row = testRowInterface();
    ObjectInterface* detail = testRowDetailInterface();

    REQUIRE(base->properties.size() == 2);
    CHECK(text(base->properties[0]->name) == "sys-id");
    CHECK(text(base->properties[1]->name) == "sys-name");

    const char* const rowNames[] = {"sys-id", "sys-name", "deviceID", "ifName", "speed"};
    REQUIRE(row->properties.size() == 5);
    for (size_t i = 0; i < 5; ++i)
        CHECK(text(row->properties[i]->name) == rowNames[i]);
    REQUIRE(detail->properties.size() == 6);
    for (size_t i = 0; i < 5; ++i)
        CHECK(detail->properties[i].get() == row->properties[i].get());
    CHECK(text(detail->properties[5]->name) == "extra");
    CHECK(row->properties[0].get() == base->properties[0].get());
    // The descriptor's owner is the type that registered it.
    CHECK(detail->properties[3]->owner == row);
    CHECK(detail->properties[5]->owner == detail);
    CHECK(detail->findProperty("speed") == row->properties[4].get());
    CHECK(detail->findProperty("nothing") == nullptr);
}

TEST_CASE("each member kind gets its type code, size, offset and typed-field key") {
    ObjectInterface* iface = testWidgetInterface();
    struct Case {
        const char* name;
        uint32_t type;
        size_t size;
        uint32_t fieldKey;  // 0: no accessor
    };
    const Case cases[] = {
        {"sys-id", PROP_U32, 4, 0x08000000u | 1000},
        {"sys-name", PROP_STRING, sizeof(string), 0x20FE0010u},
        {"flag", PROP_BOOL, 1, 0x00000000u | 90000},
        {"count", PROP_U32, 4, 0x08000000u | 90001},
        {"big", PROP_U64, 8, 0x10000000u | 90002},
        {"label", PROP_STRING, sizeof(string), 0x20000000u | 90003},
        {"blob", PROP_BYTES, sizeof(vector<unsigned char>), 0x30000000u | 90004},
        {"numbers", PROP_U32_LIST, sizeof(vector<uint32_t>), 0x88000000u | 90005},
        {"bigs", PROP_U64_LIST, sizeof(vector<uint64_t>), 0x90000000u | 90006},
        {"words", PROP_STRING_LIST, sizeof(vector<string>), 0xA0000000u | 90007},
        {"ownerID", PROP_OBJECT_ID, 4, 0x08000000u | 90008},
        {"colour", PROP_COLOR, 4, 0x08000000u | 90009},
        {"when", PROP_TIME, 4, 0x08000000u | 90010},
        {"hidden", PROP_NONE, 0, 0},
        {"address", PROP_IP, 4, 0x08000000u | 90012},
        {"range", PROP_IP_RANGE, 8, 0},
        {"addresses", PROP_IP_LIST, sizeof(vector<uint32_t>), 0x88000000u | 90014},
        {"child", PROP_OBJECT, 0, 0},
        {"children", PROP_OBJECT | PROP_LIST_FLAG, 0, 0},
    };
    for (const Case& expected : cases) {
        CAPTURE(expected.name);
        ObjectProperty* property = iface->findProperty(expected.name);
        REQUIRE(property);
        CHECK(property->type == expected.type);
        CHECK(property->size == expected.size);
        CHECK(getPropertySize(expected.type) == expected.size);
        if (expected.fieldKey) {
            REQUIRE(property->accessor);
            CHECK(property->accessor->key() == expected.fieldKey);
        } else {
            CHECK(!property->accessor);
        }
        CHECK(text(property->key) == expected.name);
        // Every property has a text form (the placeholder its own).
        CHECK(property->convertor);
        CHECK(property->displayConvertor.get() == property->convertor.get());
    }
    CHECK(iface->findProperty("count")->id == 90001);
    CHECK(iface->findProperty("child")->id == 90015);
    CHECK(iface->findProperty("state")->mask == MASK_STATE);
    CHECK(iface->findProperty("count")->mask == MASK_CONFIG);

    TestWidget widget;
    CHECK(iface->findProperty("count")->memberOf(widget) == &widget.count);
    CHECK(iface->findProperty("sys-name")->memberOf(widget) == &widget.name);
    CHECK(iface->findProperty("range")->memberOf(widget) == &widget.range);
    CHECK(iface->findProperty("children")->memberOf(widget) == &widget.children);

    ObjectProperty* child = iface->findProperty("child");
    CHECK((child->elementFactory == createTestWidget));
    CHECK(!child->isList);
    CHECK(iface->findProperty("children")->isList);
    CHECK(!child->isReadBack());
    CHECK(getPropertySize(1002) == 0);
    CHECK(getPropertySize(PROP_NONE) == 0);
    CHECK(isObjectType(1002));
    CHECK(!isObjectType(PROP_IP_LIST));
}

TEST_CASE("a property left at type -1 takes the code of its member kind") {
    ObjectInterface scratch(nullptr, nullptr);
    CHECK(scratch.addProperty("a", &TestWidget::count, 1)->type == PROP_U32);
    CHECK(scratch.addIdProperty("b", &TestWidget::count, 2)->type == PROP_OBJECT_ID);
    CHECK(scratch.addAddressProperty("c", &TestWidget::count, 3)->type == PROP_IP);
    CHECK(scratch.addProperty("d", &TestWidget::flag, 4)->type == PROP_BOOL);
    CHECK(scratch.addProperty("e", &TestWidget::words, 5)->type == PROP_STRING_LIST);
    CHECK(scratch.addProperty("f", &TestWidget::count, 6, PROP_TIME)->type == PROP_TIME);
    // A descriptor without a factory has no names, no prototype and no
    // defaults, and is not registered.
    CHECK(scratch.typeName.empty());
    CHECK(!scratch.prototype);
    CHECK(scratch.properties[0]->defaultRaw.empty());
}

TEST_CASE("a type code that does not hold the member stops the registration") {
    ObjectInterface scratch(nullptr, nullptr);
    FatalRecorder recorder;
    LogCapture log(debugLog());
    CHECK(scratch.addProperty("label", &TestWidget::label, 1, PROP_U32) == nullptr);
    CHECK(scratch.addProperty("count", &TestWidget::count, 2, PROP_STRING_LIST) == nullptr);
    CHECK(scratch.addProperty("count", &TestWidget::count, 3, 1002) == nullptr);
    CHECK(fatalReasons.size() == 3);
    CHECK(scratch.properties.empty());
    CHECK(log.text().find("type 1002 does not hold its member") != std::string::npos);
}

TEST_CASE("a second type of the same display name or stripped name stops the process") {
    ObjectInterface* widget = testWidgetInterface();
    const std::string signature = "ObjectInterface::ObjectInterface(BaseObject* (*)(), ObjectInterface*)";
    FatalRecorder recorder;
    LogCapture log(debugLog());

    // The same display name is the same stripped name too: both checks fail.
    ObjectInterface* twin = new ObjectInterface(createWidgetImpostor, nullptr);
    REQUIRE(fatalReasons.size() == 2);
    CHECK(fatalReasons[0] == "ASSERT !base->typeToIface.count(t) failed in " + signature + " at base/object:203");
    CHECK(fatalReasons[1] ==
          "ASSERT !base->strippedTypeToIface.count(t) failed in " + signature + " at base/object:206");
    CHECK(log.text().find(fatalReasons[0] + "\n") != std::string::npos);
    // The first registration stands.
    CHECK(findTypeByName("Test Widget") == widget);
    CHECK(findTypeByStrippedName("TestWidget") == widget);

    fatalReasons.clear();
    ObjectInterface* lookalike = new ObjectInterface(createStrippedImpostor, nullptr);
    REQUIRE(fatalReasons.size() == 1);
    CHECK(fatalReasons[0] ==
          "ASSERT !base->strippedTypeToIface.count(t) failed in " + signature + " at base/object:206");
    CHECK(findTypeByStrippedName("TestWidget") == widget);
    // Registered under its display name only; taken out again so that the
    // descriptor can go.
    CHECK(findTypeByName("TestWidget") == lookalike);
    typeToIface().erase(string("TestWidget"));
    delete lookalike;
    delete twin;
}

TEST_CASE("compact keys number the properties by position, skipping the id, name and device keys") {
    ObjectInterface* row = testRowInterface();
    ObjectInterface* detail = testRowDetailInterface();
    const char* const names[] = {"sys-id", "sys-name", "deviceID", "ifName", "speed", "extra"};
    const std::string keys[] = {"sys-id", "sys-name", "deviceID", std::string(1, '\0'), "\x01", "\x02"};
    for (size_t i = 0; i < 6; ++i) {
        CAPTURE(i);
        CHECK(text(detail->properties[i]->name) == names[i]);
        CHECK(text(detail->properties[i]->key) == keys[i]);
    }
    // Shared with the parent, which kept the same bytes.
    CHECK(text(row->properties[3]->key) == keys[3]);
    // The key order follows the bytes: the one-byte keys sort first.
    const vector<uint32_t>& order = detail->keyOrder();
    REQUIRE(order.size() == 6);
    CHECK(order[0] == 3);
    CHECK(order[1] == 4);
    CHECK(order[2] == 5);
    CHECK(order[3] == 2);  // "deviceID"
    CHECK(order[4] == 0);  // "sys-id"
    CHECK(order[5] == 1);  // "sys-name"
}

TEST_CASE("the one-line dump shows type, address, the name cut to 30 bytes, and the id") {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"1234567890123456789012345678901", "123456789012345678901234567890..."},
        {"two\r\nlines", "two\\nlines"},
        {"lone\rreturn\n", "lone\rreturn\n"},
    };
    for (const Case& item : cases) {
        CAPTURE(item.name);
        RefPtr<TestWidget> widget = new TestWidget;
        widget->id = 17;
        widget->name = item.name;
        ostringstream address;
        address << static_cast<const void*>(widget.get());
        std::string expected = "Test Widget-" + text(address.str()) + "-" + item.shown + "(17)";
        CHECK(text(widget->dump()) == expected);
        CHECK(text(objectLogPrefix(*widget)) == expected + ": ");
    }
    BaseObject plain(BaseObject::noId, "x");
    CHECK(text(plain.dump()).find("Base Object-0x") == 0);
    CHECK(text(plain.dump()).find("-x(4294967295)") != std::string::npos);
}

TEST_CASE("the text dump lists the properties that differ from the defaults, nested objects indented") {
    RefPtr<TestWidget> widget = new TestWidget;
    widget->id = 7;
    widget->count = 5;
    widget->child = new TestWidget;
    widget->child->count = 9;
    ostringstream dump;
    dump << static_cast<const BaseObject*>(widget.get());
    CHECK(text(dump.str()) ==
          "Test Widget:\n"
          "  sys-id=7\n"
          "  count=5\n"
          "  child=\n"
          "    Test Widget:\n"
          "      count=9\n"
          "\n");
    CHECK(debugIndent() == 0);

    ostringstream none;
    none << static_cast<const BaseObject*>(nullptr);
    CHECK(text(none.str()) == "NULL");

    LogCapture log(debugLog());
    logObjectError(*widget, "broken");
    CHECK(log.text() == "ERROR: " + text(widget->dump()) + ": broken\n");
}

TEST_CASE("default raw values are the prototype's members in their raw form") {
    ObjectInterface* iface = testWidgetInterface();
    struct Case {
        const char* name;
        std::string raw;
    };
    const Case cases[] = {
        {"sys-id", std::string("\xff\xff\xff\xff", 4)},
        {"sys-name", ""},
        {"flag", "\x01"},
        {"count", std::string("\x3c\0\0\0", 4)},
        {"label", "admin"},
        {"ownerID", std::string("\xff\xff\xff\xff", 4)},
        {"colour", std::string("\x99\x66\x33\0", 4)},
        {"hidden", ""},  // placeholders are written empty
        {"range", ""},   // ranges too
        {"child", ""},   // a null object packs to nothing
        {"children", ""},
    };
    for (const Case& item : cases) {
        CAPTURE(item.name);
        CHECK(text(iface->findProperty(item.name)->defaultRaw) == item.raw);
    }
}

TEST_CASE("assigning an object copies id, name and members but keeps count, snapshot and index link") {
    RefPtr<TestWidget> target = new TestWidget;
    Message scratch;
    target->save(scratch, SAVE_CHANGED | MASK_CONFIG);
    ChangeSnapshot* snapshot = target->changeSnapshot;
    REQUIRE(snapshot);

    TestWidget source;
    source.id = 3;
    source.name = "source";
    source.count = 11;
    *target = source;
    CHECK(target->id == 3);
    CHECK(text(target->name) == "source");
    CHECK(target->count == 11);
    CHECK(target->referenceCount() == 1);
    CHECK(target->changeSnapshot == snapshot);
    CHECK(source.changeSnapshot == nullptr);

    // A copy is a new object: its own count, no snapshot.
    RefPtr<TestWidget> copy = new TestWidget(*target);
    CHECK(copy->referenceCount() == 1);
    CHECK(copy->changeSnapshot == nullptr);
    CHECK(copy->count == 11);
    CHECK(!copy->idLink.linked());
}

TEST_CASE("the default font records are 60 bytes in the platform's font layout") {
    REQUIRE(FONT_SANS_11.size() == 60);
    std::string expected(60, '\0');
    expected[0] = 11;
    expected[16] = char(400 & 0xFF);
    expected[17] = char(400 >> 8);
    expected[23] = 1;
    expected.replace(28, 19, "Bitstream Vera Sans");
    CHECK(std::string(reinterpret_cast<const char*>(FONT_SANS_11.begin()), 60) == expected);
    expected[0] = 9;
    CHECK(std::string(reinterpret_cast<const char*>(FONT_SANS_9.begin()), 60) == expected);
    expected.replace(28, 24, "Bitstream Vera Sans Mono");
    CHECK(std::string(reinterpret_cast<const char*>(FONT_MONO_9.begin()), 60) == expected);
    // A face too long for the record keeps its terminating NUL.
    vector<unsigned char> long_ = makeFontRecord(-12, "0123456789012345678901234567890123456789");
    CHECK(long_[59] == 0);
    CHECK(long_[58] == '0');
    CHECK(long_[0] == 0xF4);
    CHECK(long_[3] == 0xFF);
}

TEST_CASE("a type built at run time names itself and is not registered") {
    // Without a factory nothing is taken from the parent either.
    ObjectInterface table(nullptr, registerBaseObjectType());
    CHECK(table.properties.empty());
    table.rename("Snmp Table If Entry");
    CHECK(text(table.typeName) == "Snmp Table If Entry");
    CHECK(text(table.strippedName) == "SnmpTableIfEntry");
    CHECK(!table.prototype);
    CHECK(findTypeByName("Snmp Table If Entry") == nullptr);
    CHECK(text(table.logPrefix()) == "ObjectInterface(Snmp Table If Entry): ");
}
