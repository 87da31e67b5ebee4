#include <doctest/doctest.h>

#include "base/objecttype.h"
#include "base/typeregistry.h"
#include "core/refptr.h"
#include "core/stdtext.h"

#include <string>

namespace {

class ShapeParent : public ObjectType<ShapeParent, BaseObject> {
public:
    OBJECT_TYPE("Shape Parent");
    ShapeParent() : width(7) {}

    uint32_t width;
};

class ShapeChild : public ObjectType<ShapeChild, ShapeParent> {
public:
    OBJECT_TYPE("Shape Child");
    ShapeChild() : label("none") {}
    bool isStored() const override { return false; }

    string label;
};

void ShapeParent::describe(ObjectInterface* iface) {
    iface->addProperty("width", &ShapeParent::width, 93000);
}

void ShapeChild::describe(ObjectInterface* iface) {
    iface->addProperty("label", &ShapeChild::label, 93100);
}

}  // namespace

TEST_CASE("an object type names itself before it is registered, and registers once with its parent first") {
    RefPtr<BaseObject> early = ShapeChild::create();
    CHECK(std::string(early->getTypeName()) == "Shape Child");
    CHECK(early->getObjectInterface() == nullptr);
    CHECK(ShapeParent::descriptor() == nullptr);

    // The child first: the parent is registered on the way, so the child
    // still lists every inherited property.
    ObjectInterface* child = registerType<ShapeChild>();
    ObjectInterface* parent = ShapeParent::descriptor();
    REQUIRE(parent != nullptr);
    CHECK(registerType<ShapeChild>() == child);
    CHECK(registerType<ShapeParent>() == parent);
    CHECK(findTypeByName("Shape Child") == child);
    CHECK(findTypeByStrippedName("ShapeParent") == parent);

    const char* const names[] = {"sys-id", "sys-name", "width", "label"};
    REQUIRE(child->properties.size() == 4);
    for (size_t i = 0; i < 4; ++i)
        CHECK(text(child->properties[i]->name) == names[i]);
    CHECK(child->properties[2].get() == parent->properties[2].get());
    CHECK(parent->properties.size() == 3);

    // Objects answer their own type's descriptor; the factory gives the
    // defaults, which the prototype holds.
    RefPtr<BaseObject> made = ShapeChild::create();
    RefPtr<BaseObject> plain = ShapeParent::create();
    CHECK(made->getObjectInterface() == child);
    CHECK(plain->getObjectInterface() == parent);
    CHECK_FALSE(made->isStored());
    CHECK(plain->isStored());
    ShapeChild* prototype = static_cast<ShapeChild*>(child->prototype.get());
    CHECK(prototype->width == 7);
    CHECK(text(prototype->label) == "none");
}
