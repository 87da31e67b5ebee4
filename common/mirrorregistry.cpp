#include "common/mirrorregistry.h"

MirrorRegistry::MirrorRegistry(MirrorChannel* channel) : link(channel), access(nullptr), replyLimit(0) {}

MirrorRegistry::~MirrorRegistry() {
    rootSubscription = nullptr;
    view = nullptr;
    root = nullptr;
    mirrors.clear();
    link = nullptr;
}

BaseObject* MirrorRegistry::findType(const string& name) const {
    if (!root || !access)
        return nullptr;
    // The root list is unordered: ascending type number.
    for (BaseObject* entry = root->next(nullptr); entry; entry = root->next(entry))
        if (access->typeOf(entry) == name)
            return entry;
    return nullptr;
}

AMirror* MirrorRegistry::find(uint32_t number) const {
    auto found = mirrors.find(number);
    return found == mirrors.end() ? nullptr : found->value.get();
}

void MirrorRegistry::add(AMirror* mirror, uint32_t number) {
    RefPtr<AMirror> hold(mirror);
    if (number == BaseObject::noId)
        number = mirror->id;
    else
        mirror->id = number;
    mirror->setReplyTimeLimit(replyLimit);
    mirror->attach(link);
    mirrors[number] = mirror;
}

void MirrorRegistry::setRootList(AMirror* list, const RootEntryAccess* entryAccess) {
    root = list;
    access = entryAccess;
    add(list, BaseObject::noId);
    if (link) {
        view = list->enumeration();
        rootSubscription = view->subscribe([this](ListChange code, BaseObject* entry) { onRootChanged(code, entry); });
    }
}

void MirrorRegistry::onRootChanged(ListChange code, BaseObject* entry) {
    if (!entry)
        return;
    if (code == ListChange::added) {
        if (AMirror* mirror = find(entry->id))
            mirror->attach(link);
    } else if (code == ListChange::removed) {
        // Whoever still holds the mirror keeps a copy that hears nothing.
        RefPtr<AMirror> mirror = find(entry->id);
        if (mirror && mirror != root) {
            mirrors.erase(entry->id);
            mirror->detach();
        }
    }
}

void MirrorRegistry::clear() {
    rootSubscription = nullptr;
    view = nullptr;
    mirrors.clear();
    root = nullptr;
    access = nullptr;
    link = nullptr;
}
