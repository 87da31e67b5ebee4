#pragma once
// The rules of the notes that users attach to any object: server objects
// of type "Note" whose name is the note's text, with the id of the object
// they belong to ("objID") and the time they were added ("timeAdded"). The
// list of the notes of one object, or of all objects, the window that shows
// an object's notes and the note editor are built on these.

#include "base/enum.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class BaseObject;
class Convertor;
class Note;

// The object id of the list of all notes.
const uint32_t allNotes = 0xFFFFFFFFu;
// The longest note text the editor takes.
const uint32_t noteTextLimit = 5000;

// The list window's options: 12 for all notes, 14 for one object's.
uint32_t notesListOptions(uint32_t objectId);

// One column of a notes list, in order: "Object ID" (only in the list of
// all notes), "Time Added", "Note".
struct NoteColumn {
    enum Kind { objectId, timeAdded, text };
    Kind kind;
    const char* title;
    int width;
};
vector<NoteColumn> noteColumns(uint32_t objectId);

// The note's text on one line: every CR and LF shown as a blank.
string noteLine(const string& text);

// "<name> <type name> Notes": the title of an object's notes window.
string notesWindowTitle(BaseObject* object);

// The notes of the object as a live view of the notes (a field-equals
// filter on "objID" from the session's filter caches); all of them for
// allNotes.
RefPtr<IEnum> notesOf(IEnum* notes, uint32_t objectId);

// A new note from an object's list belongs to that object; one from the
// list of all notes keeps the owner it was given.
void prepareNewNote(Note* note, uint32_t objectId);

// The editor's convertor of the text: 0 to noteTextLimit characters (count
// 0).
RefPtr<Convertor> createNoteTextConvertor();
