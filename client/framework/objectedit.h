#pragma once
// What an editor window does with the objects it edits, apart from its
// widgets: the working copy that its form edits, filled with the values the
// edited objects share; the changes sent to the server (a new object as an
// add, existing ones as change commands of one batch, removals confirmed);
// and the mirror's changes followed, so that pushed values show in the open
// editor and removed objects leave it.
//
// The edited objects are the editor's own copies of mirrored objects, or
// one new object (id -1); never the mirror's objects.

#include "base/event.h"
#include "base/function.h"
#include "base/listchange.h"
#include "base/message.h"
#include "base/request.h"
#include "base/subscriptionlist.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/set.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class AMirror;
class BaseObject;
class Confirmer;
class IBase;
class ObjectInterface;

class ObjectArray : public RefCounted {
public:
    explicit ObjectArray(const RefPtr<BaseObject>& object);
    ObjectArray() {}

    void add(const RefPtr<BaseObject>& object);
    size_t size() const { return objects.size(); }
    bool isMultiple() const { return objects.size() > 1; }
    BaseObject* at(size_t index) const { return objects[index].get(); }
    // Takes the object out; false when it was not there.
    bool unlink(BaseObject* object);

private:
    vector<RefPtr<BaseObject>> objects;
};

class ObjectEdit : public RefCounted {
public:
    // What the listener is told after the mirror changed or removed an
    // edited object.
    enum class Change : uint32_t {
        refilled = 1,  // the working copy was filled again: the form refreshes
        dropped = 2,   // removed, and dropped from the several objects edited
        ended = 3,     // removed, and it was the only one: the editor closes
    };
    typedef function<void(Change change, BaseObject* object)> Listener;
    typedef function<void(const Message& reply)> Done;

    ObjectEdit(AMirror* mirror, Confirmer* confirmer, ObjectArray* objects);
    ~ObjectEdit() override;

    BaseObject* getWorkingCopy() const { return working.get(); }
    ObjectArray* getObjects() const { return objects.get(); }
    AMirror* getMirror() const { return mirror.get(); }
    bool isNew();
    void setListener(const Listener& listener) { changed = listener; }

    // The window title: "New Device", "gw - Device", "r1, r2 - 2 Devices".
    string getTitle();
    // Fills the working copy with the values the edited objects share.
    void fill();
    // The member (byte offset) of a read-back property whose value differs
    // between the edited objects.
    bool differs(size_t memberOffset);

    // Sends the working copy's changes. `touched` names the members (byte
    // offsets) the user changed: each is written into every edited object,
    // even when its value is what the objects had (or the type's default);
    // members not in it keep each object's own value. Without `touched`
    // (null) a member is written when the working copy differs from the
    // value the objects share (the default where they differ). A new object
    // goes as an add whose reply's id it takes; others as one batch of
    // change commands. `done` gets the reply (or the error reply).
    void send(const set<size_t>* touched, const Done& done);
    // A change of one object carries only the properties whose values the
    // send changes, not the whole object.
    void setSendChangesOnly(bool value) { changesOnly = value; }
    // Remove commands for the edited objects, confirmed when configured;
    // nothing for a new object.
    void remove(EventListener* listener, IBase* parent);
    // A new object (id -1) with the working copy's values.
    RefPtr<BaseObject> makeCopy();
    // Forgets the pending add and the Confirmer's callbacks; no reply or
    // mirror change reaches the edit afterwards.
    void close();

    // The key the editor is registered under: the first object's id, or for
    // a new object a key of its own, so that two new objects of a type can
    // be edited side by side.
    int getKey() const { return key; }

private:
    // Whether every edited object has the first one's value of the
    // property (its encoding in `value`).
    bool sharedRaw(ObjectInterface* iface, size_t property, string& value);
    string commonRaw(ObjectInterface* iface, size_t property, const string& fallback);
    void onMirrorChange(ListChange code, BaseObject* object);
    void onAddReply(const Message& reply, Done done);
    void onBatchReply(const Message& reply, Done done);

    RefPtr<AMirror> mirror;
    RefPtr<Confirmer> confirmer;
    RefPtr<ObjectArray> objects;
    RefPtr<BaseObject> working;
    RefPtr<Subscription> mirrorSubscription;
    // The listeners and callbacks of the batches this editor began.
    RefPtr<SubscriptionList> batches;
    RefPtr<Request> pendingAdd;
    Listener changed;
    int key;
    bool closed = false;
    bool changesOnly = false;
};

// The key of the next new object's editor: counts down from -2, so that it
// never meets an existing object's id of the ranges servers give.
int nextNewObjectKey();
