#include <doctest/doctest.h>

#include "base/enum.h"
#include "base/message.h"
#include "base/object.h"
#include "common/basetypes.h"
#include "common/objectmessage.h"
#include "common/registertypes.h"
#include "common/xmlstore.h"
#include "core/refptr.h"
#include "core/stdtext.h"

#include <string>

namespace {

const uint32_t noType = 0xFFFFFFFFu;

// The object's settings as "name=value" lines, in field order.
std::string settings(BaseObject* object) {
    Message message;
    object->save(message, 1);
    std::string result;
    for (const MessageField& field : message)
        result += text(field.name.str()) + "=" + text(field.value) + "\n";
    return result;
}

// The server's types as the session lists them: number and display name.
const MapEntry serverTypes[] = {{42, "Note"}, {7, "History Action"}, {0, nullptr}};

RefPtr<IEnum> typeList() {
    registerTypes();
    return RefPtr<IEnum>(new ArrayEnum(serverTypes));
}

RefPtr<BaseObject> sampleObject(const char* typeName) {
    if (std::string(typeName) == "Note") {
        RefPtr<Note> note(new Note);
        note->id = 5;
        note->name = "caf\xc3\xa9 & <note>";
        note->objID = 77;
        note->timeAdded = 1700000000;
        return note;
    }
    RefPtr<HistoryAction> action(new HistoryAction);
    action->id = 9;
    action->name = "restart";
    action->nextID = 4;
    action->status = 2;
    action->time = 1234;
    return action;
}

}  // namespace

TEST_CASE("objects of real types survive the round trip through a message") {
    RefPtr<IEnum> types = typeList();
    struct Case {
        const char* typeName;
        uint32_t typeNumber;
        const char* stripped;
    } cases[] = {{"Note", 42, "Note"}, {"History Action", 7, "HistoryAction"}};
    for (const Case& item : cases) {
        CAPTURE(item.typeName);
        RefPtr<BaseObject> original = sampleObject(item.typeName);
        Message message = messageFromObject(types.get(), original.get(), item.typeNumber);
        CHECK(message.getU32("sys-type", 0) == item.typeNumber);
        const string* stripped = message.find("sys-type-name-stripped");
        REQUIRE(stripped);
        CHECK(text(*stripped) == item.stripped);

        uint32_t typeNumber = noType;
        RefPtr<BaseObject> copy = objectFromMessage(types.get(), message, typeNumber);
        REQUIRE(copy);
        CHECK(typeNumber == item.typeNumber);
        CHECK(std::string(copy->getTypeName()) == item.typeName);
        CHECK(settings(copy.get()) == settings(original.get()));
    }
}

TEST_CASE("without a stripped name the type list names the type") {
    RefPtr<IEnum> types = typeList();
    RefPtr<BaseObject> original = sampleObject("History Action");
    Message message = messageFromObject(types.get(), original.get(), 7);
    message.setString("sys-type-name-stripped", string());

    uint32_t typeNumber = noType;
    RefPtr<BaseObject> copy = objectFromMessage(types.get(), message, typeNumber);
    REQUIRE(copy);
    CHECK(std::string(copy->getTypeName()) == "History Action");
    CHECK(settings(copy.get()) == settings(original.get()));

    // No "sys-type" at all: the number given is the default.
    Message untyped;
    untyped.setString("sys-name", "plain");
    typeNumber = 42;
    copy = objectFromMessage(types.get(), untyped, typeNumber);
    REQUIRE(copy);
    CHECK(typeNumber == 42);
    CHECK(std::string(copy->getTypeName()) == "Note");
    CHECK(text(copy->name) == "plain");
}

TEST_CASE("unknown types give null or the empty message") {
    RefPtr<IEnum> types = typeList();
    RefPtr<BaseObject> note = sampleObject("Note");

    CHECK(messageFromObject(types.get(), note.get(), 43).empty());
    CHECK(messageFromObject(types.get(), nullptr, 42).empty());
    CHECK(messageFromObject(nullptr, note.get(), 42).empty());

    Message unknownName;
    unknownName.setU32("sys-type", 42);
    unknownName.setString("sys-type-name-stripped", "NoSuchType");
    Message unknownNumber;
    unknownNumber.setU32("sys-type", 43);
    struct Case {
        const char* name;
        const Message* message;
        IEnum* types;
    } cases[] = {
        {"empty message", nullptr, types.get()},
        {"unknown stripped name", &unknownName, types.get()},
        {"number missing from the list", &unknownNumber, types.get()},
        {"no type list", &unknownNumber, nullptr},
    };
    for (const Case& item : cases) {
        CAPTURE(item.name);
        Message empty;
        uint32_t typeNumber = noType;
        CHECK_FALSE(objectFromMessage(item.types, item.message ? *item.message : empty, typeNumber));
    }

    const MapEntry oddTypes[] = {{3, "Program"}, {0, nullptr}};
    RefPtr<IEnum> odd(new ArrayEnum(oddTypes));
    Message program;
    program.setU32("sys-type", 3);
    uint32_t typeNumber = noType;
    CHECK_FALSE(objectFromMessage(odd.get(), program, typeNumber));
    CHECK(typeNumber == 3);
}

TEST_CASE("text messages from an object document become objects") {
    RefPtr<IEnum> types = typeList();
    RefPtr<XmlStore> store(new XmlStore(
        "<?xml version=\"1.0\" ?>\r\n<vesk version=\"1\">\r\n"
        " <Note><sys-type>42</sys-type><sys-id>5</sys-id><sys-name>caf\\c3\\a9</sys-name>"
        "<objID>77</objID></Note>\r\n"
        " <HistoryAction><sys-type>not a number</sys-type><sys-name>restart</sys-name></HistoryAction>\r\n"
        " <NoSuchType><sys-type>42</sys-type></NoSuchType>\r\n"
        " <Note><sys-name>untyped</sys-name></Note>\r\n"
        "</vesk>\r\n"));
    struct Expected {
        const char* typeName;  // null: no object
        uint32_t typeNumber;
        const char* name;
    } expected[] = {
        {"Note", 42, "caf\xc3\xa9"},
        {"History Action", noType, "restart"},
        {nullptr, noType, nullptr},
        {"Note", noType, "untyped"},
    };
    Message texts;
    for (const Expected& item : expected) {
        REQUIRE(store->readNext(texts));
        uint32_t typeNumber = noType;
        RefPtr<BaseObject> object = objectFromTextMessage(texts, typeNumber);
        CHECK(typeNumber == item.typeNumber);
        if (!item.typeName) {
            CHECK_FALSE(object);
            continue;
        }
        REQUIRE(object);
        CHECK(std::string(object->getTypeName()) == item.typeName);
        CHECK(text(object->name) == item.name);
    }
    CHECK_FALSE(store->readNext(texts));
    uint32_t typeNumber = noType;
    CHECK_FALSE(objectFromTextMessage(Message(), typeNumber));
}

TEST_CASE("an object document becomes the messages of a paste") {
    RefPtr<IEnum> types = typeList();
    RefPtr<Note> original(new Note);
    original->id = 5;
    original->name = "first";
    original->objID = 77;
    RefPtr<XmlStore> store(new XmlStore(
        "<?xml version=\"1.0\" ?>\r\n<vesk version=\"1\">\r\n"
        " <Note><sys-type>42</sys-type><sys-id>5</sys-id><sys-name>first</sys-name><objID>77</objID></Note>\r\n"
        " <Note><sys-type>43</sys-type><sys-name>not served</sys-name></Note>\r\n"
        " <NoSuchType><sys-type>42</sys-type></NoSuchType>\r\n"
        " <Note><sys-name>untyped</sys-name></Note>\r\n"
        " <HistoryAction><sys-type>7</sys-type><sys-name>restart</sys-name></HistoryAction>\r\n"
        "</vesk>\r\n"));
    vector<Message> messages = pasteMessagesFromXmlStore(types.get(), *store);
    REQUIRE(messages.size() == 2);
    CHECK(text(store->getError()).empty());

    CHECK(messages[0].find("sys-cmd") == nullptr);
    uint32_t typeNumber = noType;
    RefPtr<BaseObject> note = objectFromMessage(types.get(), messages[0], typeNumber);
    REQUIRE(note);
    CHECK(typeNumber == 42);
    CHECK(settings(note.get()) == settings(original.get()));

    CHECK(messages[1].getU32("sys-type", 0) == 7);
    CHECK(text(*messages[1].find("sys-type-name-stripped")) == "HistoryAction");

    // A broken document hands out nothing after the error.
    RefPtr<XmlStore> broken(new XmlStore("<vesk><Note><sys-type>42</sys-type></Note><Note>"));
    CHECK(pasteMessagesFromXmlStore(types.get(), *broken).empty());
    CHECK_FALSE(text(broken->getError()).empty());
}
