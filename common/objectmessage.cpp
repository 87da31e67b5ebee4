#include "common/objectmessage.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "base/numberconvertors.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/objectxml.h"
#include "base/propertytype.h"
#include "base/typeregistry.h"
#include "common/xmlstore.h"

namespace {

const char* const typeField = "sys-type";
const char* const strippedNameField = "sys-type-name-stripped";
const uint32_t noType = 0xFFFFFFFFu;

string withoutBlanks(const string& text) {
    string result;
    result.reserve(text.size());
    for (char byte : text)
        if (byte != ' ')
            result.push_back(byte);
    return result;
}

BaseObject* typeEntry(IEnum* typeList, uint32_t typeNumber) {
    return typeList ? typeList->get(typeNumber) : nullptr;
}

RefPtr<BaseObject> makeObject(ObjectInterface* iface) {
    if (!iface || !iface->factory)
        return RefPtr<BaseObject>();
    return RefPtr<BaseObject>(iface->factory());
}

}  // namespace

Message messageFromObject(IEnum* typeList, BaseObject* object, uint32_t typeNumber) {
    Message message;
    if (!object || !typeEntry(typeList, typeNumber))
        return message;
    message.setU32(typeField, typeNumber);
    // The descriptor's name is the one the registry finds again; classes
    // that name themselves apart from their descriptor (maps) would not
    // be found by their own name.
    ObjectInterface* iface = object->getObjectInterface();
    message.setString(strippedNameField, iface ? iface->strippedName : withoutBlanks(object->getTypeName()));
    object->save(message, MASK_CONFIG);
    return message;
}

RefPtr<BaseObject> objectFromMessage(IEnum* typeList, const Message& message, uint32_t& typeNumber) {
    if (message.empty())
        return RefPtr<BaseObject>();
    typeNumber = message.getU32(typeField, typeNumber);
    ObjectInterface* iface = nullptr;
    const string* strippedName = message.find(strippedNameField);
    if (!strippedName || strippedName->empty()) {
        BaseObject* entry = typeEntry(typeList, typeNumber);
        if (!entry)
            return RefPtr<BaseObject>();
        iface = findTypeByName(typeList->getName(entry));
    } else {
        iface = findTypeByStrippedName(*strippedName);
    }
    RefPtr<BaseObject> object = makeObject(iface);
    if (object)
        object->load(message, MASK_CONFIG);
    return object;
}

RefPtr<BaseObject> objectFromTextMessage(const Message& message, uint32_t& typeNumber) {
    if (message.empty())
        return RefPtr<BaseObject>();
    const string* strippedName = message.find(strippedNameField);
    ObjectInterface* iface = strippedName ? findTypeByStrippedName(*strippedName) : nullptr;
    RefPtr<BaseObject> object = makeObject(iface);
    if (!object)
        return object;
    if (const string* typeText = message.find(typeField)) {
        RefPtr<Convertor> ids(createIdConvertor());
        if (ids->isValid(*typeText))
            ids->fromString(&typeNumber, *typeText);
    }
    readXmlElement(*iface, *object, message);
    return object;
}

vector<Message> pasteMessagesFromXmlStore(IEnum* typeList, IXmlStore& store) {
    vector<Message> messages;
    Message texts;
    while (store.readNext(texts)) {
        uint32_t typeNumber = noType;
        RefPtr<BaseObject> object = objectFromTextMessage(texts, typeNumber);
        Message message = messageFromObject(typeList, object.get(), typeNumber);
        if (!message.empty())
            messages.push_back(message);
    }
    return messages;
}
