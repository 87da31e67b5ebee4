#pragma once
// `ObjectInterface`: the type descriptor of one object type. It holds the
// type's display name ("Device Type") and the same without blanks
// ("DeviceType"), a prototype made by the type's factory whose members are
// the type's defaults, the factory itself, and the ordered list of property
// descriptors: the parent's first (the same descriptors, shared), then the
// type's own in registration order.
//
// Descriptors are built once at start by the type registration and are
// never freed; a descriptor made with a factory enters both registries
// (typeregistry.h) under its two names.

#include "base/convertor.h"
#include "base/objectproperty.h"
#include "base/propertytype.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

class BaseObject;
class FieldAccessor;

// The byte offset of a member from the start of its `BaseObject`, taken
// without constructing an object.
template <class Object, class Member>
size_t memberOffset(Member Object::*member) {
    static_assert(std::is_base_of<BaseObject, Object>::value, "properties belong to objects");
    union Probe {
        Probe() {}
        ~Probe() {}
        Object object;
        unsigned char bytes[sizeof(Object)];
    } probe;
    const BaseObject* base = static_cast<const BaseObject*>(&probe.object);
    return size_t(reinterpret_cast<const unsigned char*>(&(probe.object.*member)) -
                  reinterpret_cast<const unsigned char*>(base));
}

// The member kind of a member type, for the registration helpers.
template <class Member>
struct MemberKindOf;
template <>
struct MemberKindOf<bool> {
    static const MemberKind value = MemberKind::boolean;
};
template <>
struct MemberKindOf<uint32_t> {
    static const MemberKind value = MemberKind::u32;
};
template <>
struct MemberKindOf<uint64_t> {
    static const MemberKind value = MemberKind::u64;
};
template <>
struct MemberKindOf<string> {
    static const MemberKind value = MemberKind::text;
};
template <>
struct MemberKindOf<vector<unsigned char>> {
    static const MemberKind value = MemberKind::bytes;
};
template <>
struct MemberKindOf<vector<uint32_t>> {
    static const MemberKind value = MemberKind::u32List;
};
template <>
struct MemberKindOf<vector<uint64_t>> {
    static const MemberKind value = MemberKind::u64List;
};
template <>
struct MemberKindOf<vector<string>> {
    static const MemberKind value = MemberKind::textList;
};

class ObjectInterface {
public:
    // With a factory: makes the prototype, takes the names from it, copies
    // the parent's property list and enters both registries (a name already
    // registered stops the process). Without one: empty names, no
    // properties, nothing registered (types built at run time name
    // themselves with `rename`).
    ObjectInterface(ObjectFactory factory, ObjectInterface* parent);
    ObjectInterface(const ObjectInterface&) = delete;
    ObjectInterface& operator=(const ObjectInterface&) = delete;

    // Registers a property of a plain member. A type of -1 takes the
    // member's default code (bool 1000, uint32_t 1001, uint64_t 1003, string
    // 1004, byte vector 1005, u32 vector 1006, u64 vector 1007, string
    // vector 1008); a code given must hold the same member type (a
    // mismatch is a programming error and stops the process).
    template <class Object, class Member>
    ObjectProperty* addProperty(const char* name, Member Object::*member, uint32_t id, int32_t type = -1,
                                const RefPtr<Convertor>& convertor = nullptr,
                                const RefPtr<Convertor>& displayConvertor = nullptr, uint32_t mask = MASK_CONFIG) {
        return addMember(name, memberOffset(member), MemberKindOf<Member>::value, id,
            type == -1 ? defaultTypeOf(MemberKindOf<Member>::value) : uint32_t(type), convertor, displayConvertor,
            mask);
    }
    // The u32 members whose default code is not 1001: an object id (1009),
    // an IPv4 address (1013); and a list of addresses (1015).
    template <class Object>
    ObjectProperty* addIdProperty(const char* name, uint32_t Object::*member, uint32_t id,
                                  const RefPtr<Convertor>& convertor = nullptr,
                                  const RefPtr<Convertor>& displayConvertor = nullptr, uint32_t mask = MASK_CONFIG) {
        return addMember(name, memberOffset(member), MemberKind::u32, id, PROP_OBJECT_ID, convertor,
            displayConvertor, mask);
    }
    template <class Object>
    ObjectProperty* addAddressProperty(const char* name, uint32_t Object::*member, uint32_t id,
                                       const RefPtr<Convertor>& convertor = nullptr,
                                       const RefPtr<Convertor>& displayConvertor = nullptr,
                                       uint32_t mask = MASK_CONFIG) {
        return addMember(name, memberOffset(member), MemberKind::u32, id, PROP_IP, convertor, displayConvertor, mask);
    }
    template <class Object>
    ObjectProperty* addAddressListProperty(const char* name, vector<uint32_t> Object::*member, uint32_t id,
                                           const RefPtr<Convertor>& convertor = nullptr,
                                           const RefPtr<Convertor>& displayConvertor = nullptr,
                                           uint32_t mask = MASK_CONFIG) {
        return addMember(name, memberOffset(member), MemberKind::u32List, id, PROP_IP_LIST, convertor,
            displayConvertor, mask);
    }
    // Properties without a typed-field accessor. An address range (1014):
    // a member of two consecutive u32 addresses {first, second}.
    template <class Object, class Member>
    ObjectProperty* addAddressRangeProperty(const char* name, Member Object::*member, uint32_t id,
                                            const RefPtr<Convertor>& convertor = nullptr,
                                            const RefPtr<Convertor>& displayConvertor = nullptr,
                                            uint32_t mask = MASK_CONFIG) {
        static_assert(sizeof(Member) == 8 && std::is_trivially_copyable<Member>::value, "two u32 addresses");
        return addMember(name, memberOffset(member), MemberKind::addressRange, id, PROP_IP_RANGE, convertor,
            displayConvertor, mask);
    }
    // The two ends of such a member as address properties (1013) of their
    // own, "<name>.first" and "<name>.second".
    template <class Object, class Member>
    void addAddressRangeEnds(const char* name, Member Object::*member, uint32_t firstId, uint32_t secondId) {
        static_assert(sizeof(Member) == 8 && std::is_trivially_copyable<Member>::value, "two u32 addresses");
        addRangeEnds(name, memberOffset(member) + offsetof(Member, first),
                     memberOffset(member) + offsetof(Member, second), firstId, secondId);
    }
    // A member of any type reached only through the given convertors (1012):
    // written empty, never read from a message.
    template <class Object, class Member>
    ObjectProperty* addConvertedProperty(const char* name, Member Object::*member, uint32_t id,
                                         const RefPtr<Convertor>& convertor,
                                         const RefPtr<Convertor>& displayConvertor = nullptr,
                                         uint32_t mask = MASK_CONFIG) {
        return addMember(name, memberOffset(member), MemberKind::none, id, PROP_NONE, convertor, displayConvertor,
            mask);
    }
    // A member holding another object, or a list of them: written packed,
    // never read back. The element factory is kept for the editors.
    template <class Object, class Element>
    ObjectProperty* addObjectProperty(const char* name, RefPtr<Element> Object::*member, uint32_t id,
                                      ObjectFactory elementFactory, const RefPtr<Convertor>& convertor = nullptr,
                                      const RefPtr<Convertor>& displayConvertor = nullptr,
                                      uint32_t mask = MASK_CONFIG) {
        static_assert(std::is_base_of<BaseObject, Element>::value, "elements are objects");
        return addObjectMember(name, memberOffset(member), id, false, elementFactory, convertor, displayConvertor,
            mask);
    }
    template <class Object, class Element>
    ObjectProperty* addObjectListProperty(const char* name, vector<RefPtr<Element>> Object::*member, uint32_t id,
                                          ObjectFactory elementFactory, const RefPtr<Convertor>& convertor = nullptr,
                                          const RefPtr<Convertor>& displayConvertor = nullptr,
                                          uint32_t mask = MASK_CONFIG) {
        static_assert(std::is_base_of<BaseObject, Element>::value, "elements are objects");
        return addObjectMember(name, memberOffset(member), id, true, elementFactory, convertor, displayConvertor,
            mask);
    }

    // The registration by offset under all of the above: checks that the
    // code holds the member kind and makes the accessor of the kind.
    ObjectProperty* addMember(const char* name, size_t offset, MemberKind kind, uint32_t id, uint32_t type,
        const RefPtr<Convertor>& convertor, const RefPtr<Convertor>& displayConvertor, uint32_t mask);
    ObjectProperty* addObjectMember(const char* name, size_t offset, uint32_t id, bool list,
                                    ObjectFactory elementFactory, const RefPtr<Convertor>& convertor,
                                    const RefPtr<Convertor>& displayConvertor, uint32_t mask);
    void addRangeEnds(const char* name, size_t firstOffset, size_t secondOffset, uint32_t firstId, uint32_t secondId);

    // Replaces the message keys by one byte each: the properties in list
    // order, skipping "sys-id", "sys-name" and "deviceID", get the bytes 0,
    // 1, 2, ... Inherited descriptors are shared, so they are renamed again
    // (to the same bytes, as they come first). Names are unchanged.
    void useCompactKeys();
    // Releases the prototype and sets both names; for types built at run
    // time, which are not registered.
    void rename(const string& displayName);

    // The property of that name, or null.
    ObjectProperty* findProperty(const char* name) const;
    ObjectProperty* findProperty(const string& name) const;

    // The indexes of the properties in the order of their message keys (the
    // order of `Message` fields); rebuilt when a key or the list changed.
    const vector<uint32_t>& keyOrder() const;

    // "ObjectInterface(<type>): "
    string logPrefix() const;

    // Called by the `ObjectProperty` constructor.
    void appendProperty(ObjectProperty* property);

    static uint32_t defaultTypeOf(MemberKind kind);

    RefPtr<BaseObject> prototype;
    string typeName;
    ObjectFactory factory;
    string strippedName;
    vector<RefPtr<ObjectProperty>> properties;

private:
    mutable vector<uint32_t> keyOrderCache;
    mutable uint32_t keyOrderGeneration;
};

// Bumped whenever any descriptor's message key changes, which invalidates
// every key order (descriptors are shared between types).
uint32_t& propertyKeyGeneration();
