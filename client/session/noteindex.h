#pragma once
// The notes indexed by the object they belong to (their objID), so that
// lists can tell whether an object has notes, list them, and hear when the
// notes of any object of one map change. The index follows the enumeration
// of the "Note" map. A group serves one map of objects: it owns the notes
// whose objID names an object of that map and fires its event when one of
// them is added, changed or removed. Groups are shared while in use; a
// group let go of hands its notes back.

#include "base/event.h"
#include "base/enum.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class ObjectIndex;

class NoteGroup : public RefCounted {
public:
    ~NoteGroup() override;

    AMap* mirror() const { return objects; }
    Dependee* changeEvent() const { return changes; }
    // Notes of this group.
    size_t size() const { return members; }

private:
    friend class ObjectIndex;
    NoteGroup(ObjectIndex* index, AMap* objects);

    RefPtr<ObjectIndex> index;
    RefPtr<AMap> objects;
    RefPtr<Dependee> changes;
    size_t members;
};

class ObjectIndex : public RefCounted {
public:
    // The enumeration holds Note objects.
    explicit ObjectIndex(IEnum* notes);
    ~ObjectIndex() override;

    bool hasNotes(uint32_t objectId) const;
    // The notes of the object, in the order they were indexed; the index
    // keeps them alive.
    vector<Note*> getNotes(uint32_t objectId) const;
    // The group of the map, made and filled on first use (count 0 when
    // new: the caller keeps it in a RefPtr).
    RefPtr<NoteGroup> getGroup(AMap* mirror);

    size_t size() const { return byId.size(); }
    // Notes that belong to no group.
    size_t ungroupedCount() const;

private:
    friend class NoteGroup;
    struct Entry {
        uint32_t noteId;
        uint32_t objectId;
        RefPtr<Note> note;
        NoteGroup* group;
        // Key in the order by objID.
        uint64_t orderKey;
    };

    void onChange(ListChange code, BaseObject* object);
    void addNote(Note* note);
    void removeNote(uint32_t noteId);
    void rebuild();
    void clearEntries();
    NoteGroup* groupFor(uint32_t objectId) const;
    void dropGroup(NoteGroup* group);
    static void fireGroup(NoteGroup* group);

    RefPtr<IEnum> notes;
    RefPtr<Subscription> connection;
    map<uint32_t, Entry*> byId;
    // objID in the high half, an insertion number in the low half: entries
    // of one object stay in the order they came.
    map<uint64_t, Entry*> byObject;
    uint32_t nextSequence;
    // Not counted: a group leaves this list when it is destroyed. In the
    // order they were made; the first that holds an object wins.
    vector<NoteGroup*> groups;
};
