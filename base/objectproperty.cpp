#include "base/objectproperty.h"

#include "base/convertor.h"
#include "base/defaultconvertor.h"
#include "base/fieldaccessor.h"
#include "base/formatstring.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/packedobject.h"
#include "base/valueencoding.h"
#include "core/vector.h"

namespace {

template <class T>
void encodeMember(string& raw, const void* member) {
    encodeValue(raw, *static_cast<const T*>(member));
}

template <class T>
bool decodeMember(void* member, const char* raw, size_t size) {
    return decodeValue(*static_cast<T*>(member), raw, size);
}

void encodeNothing(string& raw, const void*) {
    raw.clear();
}

// A range is never written; it is read from exactly 8 bytes, the first
// address then the second.
bool decodeRange(void* member, const char* raw, size_t size) {
    if (size != 8)
        return false;
    uint32_t* addresses = static_cast<uint32_t*>(member);
    addresses[0] = loadLittle32(raw);
    addresses[1] = loadLittle32(raw + 4);
    return true;
}

void encodeObject(string& raw, const void* member) {
    raw = packObject(static_cast<const RefPtr<BaseObject>*>(member)->get());
}

void encodeObjectList(string& raw, const void* member) {
    raw = packObjectList(*static_cast<const vector<RefPtr<BaseObject>>*>(member));
}

}  // namespace

ObjectProperty::ObjectProperty(ObjectInterface* owner, const char* name, size_t offset,
                               const RefPtr<FieldAccessor>& accessor, uint32_t type, const RefPtr<Convertor>& convertor,
                               const RefPtr<Convertor>& displayConvertor, uint32_t mask, ObjectFactory elementFactory)
    : owner(owner),
      type(type),
      kind(memberKindOf(type)),
      name(name),
      key(name),
      id(accessor ? accessor->id() : 0xFFFFFFFFu),
      offset(offset),
      size(getPropertySize(type)),
      elementFactory(nullptr),
      isList(false),
      mask(mask),
      convertor(convertor),
      displayConvertor(displayConvertor),
      accessor(accessor),
      encoder(nullptr),
      decoder(nullptr) {
    switch (kind) {
    case MemberKind::none:
        encoder = encodeNothing;
        break;
    case MemberKind::boolean:
        encoder = encodeMember<bool>;
        decoder = decodeMember<bool>;
        break;
    case MemberKind::u32:
        encoder = encodeMember<uint32_t>;
        decoder = decodeMember<uint32_t>;
        break;
    case MemberKind::u64:
        encoder = encodeMember<uint64_t>;
        decoder = decodeMember<uint64_t>;
        break;
    case MemberKind::text:
        encoder = encodeMember<string>;
        decoder = decodeMember<string>;
        break;
    case MemberKind::bytes:
        encoder = encodeMember<vector<unsigned char>>;
        decoder = decodeMember<vector<unsigned char>>;
        break;
    case MemberKind::u32List:
        encoder = encodeMember<vector<uint32_t>>;
        decoder = decodeMember<vector<uint32_t>>;
        break;
    case MemberKind::u64List:
        encoder = encodeMember<vector<uint64_t>>;
        decoder = decodeMember<vector<uint64_t>>;
        break;
    case MemberKind::textList:
        encoder = encodeMember<vector<string>>;
        decoder = decodeMember<vector<string>>;
        break;
    case MemberKind::addressRange:
        encoder = encodeNothing;
        decoder = decodeRange;
        break;
    case MemberKind::object:
    case MemberKind::objectList:
        // Objects held by a property are written packed and never read back.
        this->elementFactory = elementFactory;
        isList = kind == MemberKind::objectList;
        encoder = isList ? encodeObjectList : encodeObject;
        break;
    }
    if (!this->convertor && kind != MemberKind::none)
        this->convertor = createDefaultConvertor(type);
    if (!this->displayConvertor)
        this->displayConvertor = this->convertor;
    if (owner->prototype)
        encode(defaultRaw, *owner->prototype);
    owner->appendProperty(this);
}

ObjectProperty::~ObjectProperty() {}

string ObjectProperty::encode(const BaseObject& object) const {
    string raw;
    encode(raw, object);
    return raw;
}

string ObjectProperty::storageText(const BaseObject& object) const {
    return convertor ? convertor->toString(memberOf(object)) : string();
}

string ObjectProperty::displayText(const BaseObject& object) const {
    return displayConvertor ? displayConvertor->toString(memberOf(object)) : string();
}

string ObjectProperty::logPrefix() const {
    return formatString("ObjectProperty(%s.%s type:%u off:%u size:%u): ", owner->typeName.c_str(), name.c_str(),
        unsigned(type), unsigned(offset), unsigned(size));
}
