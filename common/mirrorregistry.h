#pragma once
// A connected session's mirrors, at most one per server type, by type
// number. Code asks by class (getMirror<T>): the type's number and order
// come from the root list, the mirrored list of server types, by T's
// display name; the first request for a number makes and subscribes the
// mirror, and every later one gets that mirror, whatever class it names.
//
// The registry reads the root list's entries (id: type number; the type's
// display name; whether it is ordered) through a RootEntryAccess, so that
// it does not depend on the class of the entries.

#include "base/enum.h"
#include "common/amirror.h"
#include "common/mirrorchannel.h"
#include "common/typedmirror.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

struct RootEntryAccess {
    string (*typeOf)(BaseObject* entry);
    bool (*orderedOf)(BaseObject* entry);
};

class MirrorRegistry : public RefCounted {
public:
    explicit MirrorRegistry(MirrorChannel* channel);
    ~MirrorRegistry() override;

    // The root list entry whose type name is exactly the name (the first by
    // type number), or null.
    BaseObject* findType(const string& name) const;
    // Borrowed; null when none is registered.
    AMirror* find(uint32_t number) const;
    // Registers, attaches and so subscribes the mirror under the number
    // (-1: the mirror's own id), replacing one registered before.
    void add(AMirror* mirror, uint32_t number);
    // Installs the root list's mirror (its id is the root type's number)
    // and follows its changes: a type added again reattaches its mirror, a
    // type removed drops it.
    void setRootList(AMirror* root, const RootEntryAccess* access);
    void onRootChanged(ListChange code, BaseObject* entry);
    // Drops everything; afterwards the registry answers nothing.
    void clear();
    // The reply time limit of the mirrors registered from now on (0: none;
    // AMirror::setReplyTimeLimit).
    void setReplyTimeLimit(uint32_t milliseconds) { replyLimit = milliseconds; }

    MirrorChannel* channel() const { return link; }
    AMirror* rootList() const { return root; }
    IEnum* rootView() const { return view; }
    const RootEntryAccess* entryAccess() const { return access; }
    size_t size() const { return mirrors.size(); }

private:
    RefPtr<MirrorChannel> link;
    map<uint32_t, RefPtr<AMirror>> mirrors;
    RefPtr<AMirror> root;
    RefPtr<IEnum> view;
    RefPtr<Subscription> rootSubscription;
    const RootEntryAccess* access;
    uint32_t replyLimit;
};

// The mirror of T's type (borrowed), made as a TypedMirror<T> when it is
// the first for its number; null while the root list does not list the
// type. Its objects are of the class of the first request.
template <class T>
AMirror* getMirror(MirrorRegistry* registry) {
    if (!registry || !registry->rootList() || !registry->entryAccess())
        return nullptr;
    string name = T().getTypeName();
    BaseObject* entry = registry->findType(name);
    if (!entry)
        return nullptr;
    uint32_t number = entry->id;
    if (AMirror* mirror = registry->find(number))
        return mirror;
    RefPtr<TypedMirror<T>> mirror = new TypedMirror<T>(registry->entryAccess()->orderedOf(entry));
    mirror->name = name;
    mirror->type = name;
    registry->add(mirror, number);
    return mirror;
}
