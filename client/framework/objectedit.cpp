#include "client/framework/objectedit.h"

#include "base/object.h"
#include "base/objectinterface.h"
#include "base/message.h"
#include "base/objectproperty.h"
#include "base/propertytype.h"
#include "client/session/confirmer.h"
#include "common/amirror.h"
#include "gui/displaytext.h"

#include <stdio.h>

namespace {

int newObjectKeys = -1;

}  // namespace

int nextNewObjectKey() {
    return --newObjectKeys;
}

ObjectArray::ObjectArray(const RefPtr<BaseObject>& object) {
    add(object);
}

void ObjectArray::add(const RefPtr<BaseObject>& object) {
    objects.push_back(RefPtr<BaseObject>(object));
}

bool ObjectArray::unlink(BaseObject* object) {
    for (size_t index = 0; index < objects.size(); ++index) {
        if (objects[index].get() == object) {
            objects.erase(objects.begin() + index);
            return true;
        }
    }
    return false;
}

ObjectEdit::ObjectEdit(AMirror* mirror, Confirmer* confirmer, ObjectArray* objects)
    : mirror(mirror), confirmer(confirmer), objects(objects), batches(createSubscriptionList()) {
    working = mirror->createObject();
    fill();
    if (!objects->isMultiple() && working->name.empty()) {
        ObjectInterface* iface = working->getObjectInterface();
        working->name = iface ? iface->typeName : string(working->getTypeName());
    }
    key = isNew() ? nextNewObjectKey() : int(objects->at(0)->getId());
    mirrorSubscription = mirror->enumeration()->subscribe(EnumCallback(this, &ObjectEdit::onMirrorChange));
}

ObjectEdit::~ObjectEdit() {
    close();
}

bool ObjectEdit::isNew() {
    return objects->size() == 0 || objects->at(0)->getId() == BaseObject::noId;
}

string ObjectEdit::getTitle() {
    ObjectInterface* iface = working->getObjectInterface();
    string typeName = iface ? iface->typeName : string(working->getTypeName());
    if (objects->isMultiple()) {
        string names;
        for (size_t index = 0; index < objects->size(); ++index) {
            string name = objects->at(index)->getName();
            if (name.empty())
                continue;
            if (!names.empty())
                names += ", ";
            names += isolatedName(name);
        }
        if (!names.empty())
            names += " - ";
        char count[16];
        snprintf(count, sizeof count, "%u", unsigned(objects->size()));
        return names + count + " " + typeName + "s";
    }
    if (working->getId() == BaseObject::noId)
        return "New " + typeName;
    if (working->name.empty() || working->name == typeName)
        return typeName;
    return isolatedName(working->name) + " - " + typeName;
}

bool ObjectEdit::sharedRaw(ObjectInterface* iface, size_t property, string& value) {
    ObjectProperty* each = iface->properties[property].get();
    each->encode(value, *objects->at(0));
    for (size_t index = 1; index < objects->size(); ++index) {
        string other;
        each->encode(other, *objects->at(index));
        if (other != value)
            return false;
    }
    return true;
}

string ObjectEdit::commonRaw(ObjectInterface* iface, size_t property, const string& fallback) {
    string value;
    return sharedRaw(iface, property, value) ? value : fallback;
}

bool ObjectEdit::differs(size_t memberOffset) {
    ObjectInterface* iface = working->getObjectInterface();
    if (!iface || objects->size() < 2)
        return false;
    for (size_t index = 0; index < iface->properties.size(); ++index) {
        ObjectProperty* property = iface->properties[index].get();
        string value;
        if (property->offset == memberOffset && property->isReadBack() && !sharedRaw(iface, index, value))
            return true;
    }
    return false;
}

void ObjectEdit::fill() {
    ObjectInterface* iface = working->getObjectInterface();
    if (!iface || objects->size() == 0)
        return;
    for (size_t index = 0; index < iface->properties.size(); ++index) {
        ObjectProperty* property = iface->properties[index].get();
        if (!property->isReadBack())
            continue;
        string current;
        property->encode(current, *working);
        string common = commonRaw(iface, index, current);
        if (common != current)
            property->decode(*working, common.data(), common.size());
    }
    if (objects->at(0)->getId() != BaseObject::noId)
        working->id = 0;
    else
        working->id = BaseObject::noId;
}

void ObjectEdit::send(const set<size_t>* touched, const Done& done) {
    ObjectInterface* iface = working->getObjectInterface();
    if (!iface || objects->size() == 0)
        return;
    RefPtr<BaseObject> defaults = mirror->createObject();
    bool onlyChanges = changesOnly && !isNew() && objects->size() == 1;
    if (onlyChanges) {
        // The object's values before this send, to tell what it changes.
        Message before;
        objects->at(0)->save(before, MASK_CONFIG | SAVE_CHANGED);
    }
    for (size_t index = 0; index < iface->properties.size(); ++index) {
        ObjectProperty* property = iface->properties[index].get();
        if (property->name == "sys-id" || !property->isReadBack())
            continue;
        string value;
        property->encode(value, *working);
        bool write;
        if (touched) {
            write = touched->contains(property->offset);
        } else {
            string fallback;
            property->encode(fallback, *defaults);
            write = value != commonRaw(iface, index, fallback);
        }
        if (!write)
            continue;
        for (size_t object = 0; object < objects->size(); ++object)
            property->decode(*objects->at(object), value.data(), value.size());
    }
    RefPtr<ObjectEdit> self(this);
    if (isNew()) {
        pendingAdd = mirror->request(AMirror::commandAdd, [self, done](const Message& reply) {
            self->onAddReply(reply, done);
        }, objects->at(0), true);
        return;
    }
    confirmer->begin(nullptr, [self, done](const Message& reply) { self->onBatchReply(reply, done); });
    batches->keep(confirmer->subscribeBatch());
    for (size_t index = 0; index < objects->size(); ++index)
        confirmer->add(mirror.get(), Confirmer::commandChange, objects->at(index), BaseObject::noId,
                       onlyChanges ? MASK_CONFIG | SAVE_CHANGED : MASK_CONFIG);
    confirmer->commitConfirmed(nullptr);
}

void ObjectEdit::onAddReply(const Message& reply, Done done) {
    pendingAdd = nullptr;
    if (closed)
        return;
    if (!reply.hasError()) {
        BaseObject* first = objects->at(0);
        first->id = reply.getU32("sys-id", first->id);
        if (first->id != BaseObject::noId) {
            working->id = 0;
            key = int(first->id);
        }
    }
    if (done)
        done(reply);
}

void ObjectEdit::onBatchReply(const Message& reply, Done done) {
    if (!closed && done)
        done(reply);
}

void ObjectEdit::remove(EventListener* listener, IBase* parent) {
    if (isNew())
        return;
    confirmer->begin(listener, Confirmer::Callback());
    batches->keep(confirmer->subscribeBatch());
    for (size_t index = 0; index < objects->size(); ++index)
        confirmer->add(mirror.get(), Confirmer::commandRemove, objects->at(index), BaseObject::noId);
    confirmer->commitConfirmed(parent);
}

RefPtr<BaseObject> ObjectEdit::makeCopy() {
    RefPtr<BaseObject> copy = mirror->createObject();
    mirror->copyObject(copy.get(), working.get());
    copy->id = BaseObject::noId;
    return copy;
}

void ObjectEdit::close() {
    if (closed)
        return;
    closed = true;
    mirrorSubscription = nullptr;
    pendingAdd = nullptr;
    batches->clear();
    changed = Listener();
}

void ObjectEdit::onMirrorChange(ListChange code, BaseObject* object) {
    if (closed || !object || (code != ListChange::changed && code != ListChange::removed))
        return;
    RefPtr<ObjectEdit> self(this);
    for (size_t index = 0; index < objects->size(); ++index) {
        BaseObject* edited = objects->at(index);
        if (edited->getId() != object->getId() || edited->getId() == BaseObject::noId)
            continue;
        if (code == ListChange::changed) {
            mirror->copyObject(edited, object);
            fill();
            if (changed)
                changed(Change::refilled, edited);
            return;
        }
        if (objects->isMultiple()) {
            RefPtr<BaseObject> gone(edited);
            objects->unlink(edited);
            fill();
            if (changed)
                changed(Change::dropped, gone.get());
        } else if (changed) {
            changed(Change::ended, edited);
        }
        return;
    }
}
