#include "base/objectinterface.h"

#include "base/fieldaccessor.h"
#include "base/formatstring.h"
#include "base/log.h"
#include "base/object.h"
#include "base/typeregistry.h"
#include "core/platform/platform.h"

#include <algorithm>

namespace {

// A failed registration check: the line that names the broken condition,
// then the stop (tests hook it and go on).
void registrationFailed(const char* expression, const char* function, int line) {
    string text = formatString("ASSERT %s failed in %s at base/object:%d", expression, function, line);
    debugLog() << text << endl;
    platform::fatalUnlessHooked(text.c_str());
}

const char* const constructorSignature = "ObjectInterface::ObjectInterface(BaseObject* (*)(), ObjectInterface*)";

string withoutBlanks(const string& text) {
    string result;
    result.reserve(text.size());
    for (char byte : text)
        if (byte != ' ')
            result.push_back(byte);
    return result;
}

// The order of `Message` field names: signed bytes, a proper prefix first.
bool keyLess(const string& first, const string& second) {
    return first.compare(second) < 0;
}

RefPtr<FieldAccessor> accessorOf(MemberKind kind, uint32_t id) {
    switch (kind) {
    case MemberKind::boolean:
        return createBoolFieldAccessor(id);
    case MemberKind::u32:
        return createU32FieldAccessor(id);
    case MemberKind::u64:
        return createU64FieldAccessor(id);
    case MemberKind::text:
        return createStringFieldAccessor(id);
    case MemberKind::bytes:
        return createBytesFieldAccessor(id);
    case MemberKind::u32List:
        return createU32ListFieldAccessor(id);
    case MemberKind::u64List:
        return createU64ListFieldAccessor(id);
    case MemberKind::textList:
        return createStringListFieldAccessor(id);
    default:
        // Placeholders, address ranges and objects never travel there.
        return nullptr;
    }
}

}  // namespace

uint32_t& propertyKeyGeneration() {
    static uint32_t generation = 0;
    return generation;
}

ObjectInterface::ObjectInterface(ObjectFactory factory, ObjectInterface* parent)
    : factory(factory), keyOrderGeneration(0) {
    if (!factory)
        return;
    prototype = factory();
    typeName = prototype->getTypeName();
    strippedName = withoutBlanks(typeName);
    if (parent)
        properties = parent->properties;
    if (typeToIface().contains(typeName))
        registrationFailed("!base->typeToIface.count(t)", constructorSignature, 203);
    typeToIface().insert(typeName, this);
    if (strippedTypeToIface().contains(strippedName))
        registrationFailed("!base->strippedTypeToIface.count(t)", constructorSignature, 206);
    strippedTypeToIface().insert(strippedName, this);
}

uint32_t ObjectInterface::defaultTypeOf(MemberKind kind) {
    switch (kind) {
    case MemberKind::boolean:
        return PROP_BOOL;
    case MemberKind::u32:
        return PROP_U32;
    case MemberKind::u64:
        return PROP_U64;
    case MemberKind::text:
        return PROP_STRING;
    case MemberKind::bytes:
        return PROP_BYTES;
    case MemberKind::u32List:
        return PROP_U32_LIST;
    case MemberKind::u64List:
        return PROP_U64_LIST;
    case MemberKind::textList:
        return PROP_STRING_LIST;
    case MemberKind::addressRange:
        return PROP_IP_RANGE;
    case MemberKind::none:
        return PROP_NONE;
    case MemberKind::object:
        return PROP_OBJECT;
    case MemberKind::objectList:
        return PROP_OBJECT | PROP_LIST_FLAG;
    }
    return PROP_NONE;
}

ObjectProperty* ObjectInterface::addMember(const char* name, size_t offset, MemberKind kind, uint32_t id,
    uint32_t type, const RefPtr<Convertor>& convertor, const RefPtr<Convertor>& displayConvertor, uint32_t mask) {
    // A code that reads the member as another type would write past it.
    if (!isValueType(type) || memberKindOf(type) != kind) {
        string text = formatString("%sproperty %s: type %u does not hold its member", logPrefix().c_str(), name,
            unsigned(type));
        debugLog() << text << endl;
        platform::fatalUnlessHooked(text.c_str());
        return nullptr;
    }
    ObjectProperty* property =
        new ObjectProperty(this, name, offset, accessorOf(kind, id), type, convertor, displayConvertor, mask);
    property->id = id;
    return property;
}

void ObjectInterface::addRangeEnds(const char* name, size_t firstOffset, size_t secondOffset, uint32_t firstId,
    uint32_t secondId) {
    addMember((string(name) + ".first").c_str(), firstOffset, MemberKind::u32, firstId, PROP_IP, nullptr, nullptr,
        MASK_CONFIG);
    addMember((string(name) + ".second").c_str(), secondOffset, MemberKind::u32, secondId, PROP_IP, nullptr, nullptr,
        MASK_CONFIG);
}

ObjectProperty* ObjectInterface::addObjectMember(const char* name, size_t offset, uint32_t id, bool list,
                                                 ObjectFactory elementFactory, const RefPtr<Convertor>& convertor,
                                                 const RefPtr<Convertor>& displayConvertor, uint32_t mask) {
    uint32_t type = list ? PROP_OBJECT | PROP_LIST_FLAG : PROP_OBJECT;
    ObjectProperty* property =
        new ObjectProperty(this, name, offset, nullptr, type, convertor, displayConvertor, mask, elementFactory);
    property->id = id;
    return property;
}

void ObjectInterface::appendProperty(ObjectProperty* property) {
    properties.push_back(RefPtr<ObjectProperty>(property));
}

void ObjectInterface::useCompactKeys() {
    uint32_t counter = 0;
    for (RefPtr<ObjectProperty>& property : properties) {
        const string& key = property->key;
        if (key == "sys-id" || key == "sys-name" || key == "deviceID")
            continue;
        char byte = char(counter & 0xFF);
        property->key.assign(&byte, 1);
        ++counter;
    }
    ++propertyKeyGeneration();
}

void ObjectInterface::rename(const string& displayName) {
    prototype = nullptr;
    typeName = displayName;
    strippedName = withoutBlanks(displayName);
}

ObjectProperty* ObjectInterface::findProperty(const char* name) const {
    for (const RefPtr<ObjectProperty>& property : properties)
        if (property->name == name)
            return property.get();
    return nullptr;
}

ObjectProperty* ObjectInterface::findProperty(const string& name) const {
    for (const RefPtr<ObjectProperty>& property : properties)
        if (property->name == name)
            return property.get();
    return nullptr;
}

const vector<uint32_t>& ObjectInterface::keyOrder() const {
    if (keyOrderCache.size() == properties.size() && keyOrderGeneration == propertyKeyGeneration())
        return keyOrderCache;
    keyOrderCache.clear();
    keyOrderCache.reserve(properties.size());
    for (uint32_t i = 0; i < properties.size(); ++i)
        keyOrderCache.push_back(i);
    // Stable: of two properties with one key the later one stays last, so
    // its value is the one a message keeps.
    const vector<RefPtr<ObjectProperty>>& list = properties;
    std::stable_sort(keyOrderCache.begin(), keyOrderCache.end(),
        [&list](uint32_t first, uint32_t second) { return keyLess(list[first]->key, list[second]->key); });
    keyOrderGeneration = propertyKeyGeneration();
    return keyOrderCache;
}

string ObjectInterface::logPrefix() const {
    return formatString("ObjectInterface(%s): ", typeName.c_str());
}
