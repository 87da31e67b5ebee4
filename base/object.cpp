#include "base/object.h"

#include "base/baseobjecttype.h"
#include "base/changesnapshot.h"
#include "base/objectdump.h"
#include "base/objectserialise.h"

// An empty name is left without a block: a copy of one takes a block of its
// own, for every row and object made without a name.
BaseObject::BaseObject(uint32_t id, const string& name)
    : id(id), name(name.empty() ? string() : string(name)), changeSnapshot(nullptr) {}

BaseObject::~BaseObject() {
    delete changeSnapshot;
}

BaseObject::BaseObject(const BaseObject& other)
    : RefCounted(), id(other.id), name(other.name.empty() ? string() : string(other.name)), changeSnapshot(nullptr) {}

BaseObject& BaseObject::operator=(const BaseObject& other) {
    id = other.id;
    name = other.name;
    return *this;
}

uint32_t BaseObject::getId() {
    return id;
}

string BaseObject::getName() {
    return name;
}

const char* BaseObject::getTypeName() const {
    return "Base Object";
}

string BaseObject::dump() const {
    return dumpObject(*this);
}

bool BaseObject::isStored() const {
    return true;
}

ObjectInterface* BaseObject::getObjectInterface() const {
    return baseObjectInterface();
}

void BaseObject::save(Message& message, uint32_t mask) {
    saveProperties(*this, message, mask);
}

void BaseObject::load(const Message& message, uint32_t mask) {
    loadProperties(*this, message, mask);
}

void BaseObject::toNv(nv::message& message) {
    savePropertiesNv(*this, message);
}

void BaseObject::fromNv(const nv::message& message) {
    loadPropertiesNv(*this, message);
}

void BaseObject::getFlags(vector<RowFlag*>&) {}

Icon* BaseObject::getIcon() {
    return nullptr;
}

Color BaseObject::getTextColor() {
    return Color(isEnabled() ? Color::windowText : Color::grayText);
}

bool BaseObject::isEnabled() {
    return true;
}

void BaseObject::setEnabled(bool) {}

bool BaseObject::isChecked() {
    return false;
}

Bitmap* BaseObject::getBitmap() {
    return nullptr;
}
