#include "client/session/noteindex.h"

NoteGroup::NoteGroup(ObjectIndex* index, AMap* objects)
    : index(index), objects(objects), changes(new Dependee), members(0) {}

NoteGroup::~NoteGroup() {
    index->dropGroup(this);
}

ObjectIndex::ObjectIndex(IEnum* notes) : notes(notes), nextSequence(0) {
    connection = notes->subscribe([this](ListChange code, BaseObject* object) { onChange(code, object); });
    rebuild();
}

ObjectIndex::~ObjectIndex() {
    connection = nullptr;
    clearEntries();
}

bool ObjectIndex::hasNotes(uint32_t objectId) const {
    auto found = byObject.lowerBound(uint64_t(objectId) << 32);
    return found != byObject.end() && found->value->objectId == objectId;
}

vector<Note*> ObjectIndex::getNotes(uint32_t objectId) const {
    vector<Note*> result;
    for (auto at = byObject.lowerBound(uint64_t(objectId) << 32);
         at != byObject.end() && at->value->objectId == objectId; ++at)
        result.push_back(at->value->note.get());
    return result;
}

RefPtr<NoteGroup> ObjectIndex::getGroup(AMap* mirror) {
    for (NoteGroup* group : groups)
        if (group->objects.get() == mirror)
            return group;
    NoteGroup* group = new NoteGroup(this, mirror);
    groups.push_back(group);
    for (auto at = byId.begin(); at != byId.end(); ++at) {
        Entry* entry = at->value;
        if (!entry->group && mirror->find(entry->objectId)) {
            entry->group = group;
            ++group->members;
        }
    }
    return group;
}

size_t ObjectIndex::ungroupedCount() const {
    size_t count = 0;
    for (auto at = byId.begin(); at != byId.end(); ++at)
        if (!at->value->group)
            ++count;
    return count;
}

void ObjectIndex::onChange(ListChange code, BaseObject* object) {
    switch (code) {
    case ListChange::added:
        if (object)
            addNote(static_cast<Note*>(object));
        break;
    case ListChange::changed: {
        if (!object)
            break;
        auto found = byId.find(object->id);
        if (found == byId.end()) {
            addNote(static_cast<Note*>(object));
            break;
        }
        Entry* entry = found->value;
        // A note moved to another object is indexed again under the new one.
        if (entry->objectId != static_cast<Note*>(object)->objID) {
            removeNote(object->id);
            addNote(static_cast<Note*>(object));
        } else {
            fireGroup(entry->group);
        }
        break;
    }
    case ListChange::removed:
        if (object)
            removeNote(object->id);
        break;
    case ListChange::reset:
        rebuild();
        break;
    default:
        break;
    }
}

void ObjectIndex::addNote(Note* note) {
    if (byId.contains(note->id)) {
        removeNote(note->id);
    }
    Entry* entry = new Entry;
    entry->noteId = note->id;
    entry->objectId = note->objID;
    entry->note = note;
    entry->orderKey = (uint64_t(note->objID) << 32) | nextSequence++;
    entry->group = groupFor(note->objID);
    byId.insert(entry->noteId, entry);
    byObject.insert(entry->orderKey, entry);
    if (entry->group) {
        ++entry->group->members;
        fireGroup(entry->group);
    }
}

void ObjectIndex::removeNote(uint32_t noteId) {
    auto found = byId.find(noteId);
    if (found == byId.end())
        return;
    Entry* entry = found->value;
    byObject.erase(entry->orderKey);
    byId.erase(found);
    // Hold the group across the event: a listener may let it go.
    RefPtr<NoteGroup> group(entry->group);
    if (group)
        --group->members;
    delete entry;
    fireGroup(group.get());
}

void ObjectIndex::rebuild() {
    clearEntries();
    for (BaseObject* item = notes->next(nullptr); item; item = notes->next(item))
        addNote(static_cast<Note*>(item));
}

void ObjectIndex::clearEntries() {
    for (auto at = byId.begin(); at != byId.end(); ++at)
        delete at->value;
    byId.clear();
    byObject.clear();
    for (NoteGroup* group : groups)
        group->members = 0;
}

NoteGroup* ObjectIndex::groupFor(uint32_t objectId) const {
    for (NoteGroup* group : groups)
        if (group->objects->find(objectId))
            return group;
    return nullptr;
}

void ObjectIndex::dropGroup(NoteGroup* group) {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i] == group) {
            groups.erase(groups.begin() + i);
            break;
        }
    for (auto at = byId.begin(); at != byId.end(); ++at)
        if (at->value->group == group)
            at->value->group = nullptr;
}

void ObjectIndex::fireGroup(NoteGroup* group) {
    if (!group)
        return;
    RefPtr<Dependee> source(group->changes);
    source->fire();
}
