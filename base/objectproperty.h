#pragma once
// `ObjectProperty`: the descriptor of one property of an object type. It
// says where the member lives in the object, how it is encoded as a raw
// `Message` value, under which message key and numeric id it travels, which
// data classes it belongs to (mask), what the type's default is, and which
// convertors turn it into text and back. Generic code (saving, loading, XML,
// the typed-field message, views, filters) reaches members only through it.
//
// Descriptors are made once by the type registration and shared by the
// types derived from the owner; they are never removed.

#include "base/propertytype.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

class BaseObject;
class Convertor;
class FieldAccessor;
class ObjectInterface;

// Makes a new object of one type, or null for types without one.
typedef RefPtr<BaseObject> (*ObjectFactory)();

// The raw form of a member: the encoder replaces `raw` by it; the decoder
// writes the member from it and tells whether it did (fixed-size kinds read
// only a raw value of exactly their size).
typedef void (*RawEncoder)(string& raw, const void* member);
typedef bool (*RawDecoder)(void* member, const char* raw, size_t size);

class ObjectProperty : public RefCounted {
public:
    // Builds the descriptor and appends it to the owner's property list.
    // A null convertor takes the default of the type code; a null display
    // convertor is the convertor. For object-kind codes (outside 1000 to
    // 1015) the element factory is kept here and PROP_LIST_FLAG in the code
    // says that the member is a list. The numeric id is the accessor's, or
    // -1 without one (the registration helpers set it for those).
    ObjectProperty(ObjectInterface* owner, const char* name, size_t offset, const RefPtr<FieldAccessor>& accessor,
                   uint32_t type, const RefPtr<Convertor>& convertor, const RefPtr<Convertor>& displayConvertor,
                   uint32_t mask, ObjectFactory elementFactory = nullptr);
    ~ObjectProperty() override;
    ObjectProperty(const ObjectProperty&) = delete;
    ObjectProperty& operator=(const ObjectProperty&) = delete;

    void* memberOf(BaseObject& object) const { return reinterpret_cast<char*>(&object) + offset; }
    const void* memberOf(const BaseObject& object) const { return reinterpret_cast<const char*>(&object) + offset; }

    // The raw value of the object's member.
    void encode(string& raw, const BaseObject& object) const { encoder(raw, memberOf(object)); }
    string encode(const BaseObject& object) const;
    // Writes the member from a raw value; false (member unchanged) for a
    // length the kind does not read, and always for kinds never read back.
    bool decode(BaseObject& object, const char* raw, size_t size) const {
        return decoder && decoder(memberOf(object), raw, size);
    }
    bool isReadBack() const { return decoder != nullptr; }

    // The text of the member through the storage convertor (empty without
    // one), and through the display convertor.
    string storageText(const BaseObject& object) const;
    string displayText(const BaseObject& object) const;

    // "ObjectProperty(<type>.<name> type:<code> off:<offset> size:<size>): "
    string logPrefix() const;

    ObjectInterface* owner;
    uint32_t type;
    MemberKind kind;
    string name;
    // The message key: the name, or one byte after compact keys.
    string key;
    uint32_t id;
    size_t offset;
    size_t size;
    ObjectFactory elementFactory;
    bool isList;
    uint32_t mask;
    // A secret (a password the editors show as "*****"): it travels to the
    // server and back, never into an object document (the clipboard).
    bool isSecret = false;
    // The raw value of the prototype's member (empty without a prototype).
    string defaultRaw;
    RefPtr<Convertor> convertor;
    RefPtr<Convertor> displayConvertor;
    // Null when the property never travels in the typed-field message.
    RefPtr<FieldAccessor> accessor;

private:
    RawEncoder encoder;
    RawDecoder decoder;
};
