#pragma once
// What every registered object type shares, written once: its display name,
// its one descriptor, its factory and its registration. A type derives from
// `ObjectType<Type, Parent>`, names itself with OBJECT_TYPE and says only what
// is its own: its members, its property table and its special behaviour.
//
//     class Note : public ObjectType<Note, BaseObject> {
//     public:
//         OBJECT_TYPE("Note");
//         Note();
//
//         uint32_t objID;
//     };
//
//     void Note::describe(ObjectInterface* iface) {
//         iface->addIdProperty("objID", &Note::objID, 21000);
//     }
//
// The type registration calls registerType<Note>() once, after the parent's;
// the descriptor then holds the parent's properties followed by the table.

#include "base/baseobjecttype.h"
#include "base/object.h"
#include "base/objectinterface.h"

#include <type_traits>

// In the public part of a type's class: the display name ("Device Type"),
// and the property table, which the type defines (empty for a type without
// properties of its own).
#define OBJECT_TYPE(name)                         \
    static constexpr const char* typeName = name; \
    static void describe(ObjectInterface* iface)

template <class Type>
ObjectInterface* registerType();

template <class Type, class Parent>
class ObjectType : public Parent {
public:
    typedef Parent ParentType;

    using Parent::Parent;

    const char* getTypeName() const override { return Type::typeName; }
    ObjectInterface* getObjectInterface() const override { return slot; }

    // The type's descriptor; null until the type is registered.
    static ObjectInterface* descriptor() { return slot; }
    // The factory: a new object with the type's defaults.
    static RefPtr<BaseObject> create() { return new Type; }

private:
    template <class>
    friend ObjectInterface* registerType();

    static ObjectInterface* slot;
};

template <class Type, class Parent>
ObjectInterface* ObjectType<Type, Parent>::slot = nullptr;

// The descriptor of a parent type, registered on first use: a type registered
// before its parent would otherwise lack the parent's properties.
template <class Type>
ObjectInterface* parentDescriptor() {
    return registerType<Type>();
}
template <>
inline ObjectInterface* parentDescriptor<BaseObject>() {
    return baseObjectInterface();
}

// Builds the type's descriptor on the first call (the parent's properties,
// then the type's own) and enters it in the registries; later calls answer
// the same descriptor.
template <class Type>
ObjectInterface* registerType() {
    typedef ObjectType<Type, typename Type::ParentType> Shape;
    static_assert(std::is_base_of<Shape, Type>::value, "a registered type derives from ObjectType<itself, parent>");
    if (Shape::slot)
        return Shape::slot;
    Shape::slot = new ObjectInterface(&Type::create, parentDescriptor<typename Type::ParentType>());
    Type::describe(Shape::slot);
    return Shape::slot;
}
