#include "client/framework/notes.h"

#include "base/object.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "common/basetypes.h"
#include "common/filteredenum.h"
#include "common/objectfilter.h"
#include "gui/displaytext.h"

uint32_t notesListOptions(uint32_t objectId) {
    return objectId == allNotes ? 12 : 14;
}

vector<NoteColumn> noteColumns(uint32_t objectId) {
    vector<NoteColumn> columns;
    if (objectId == allNotes)
        columns.push_back({NoteColumn::objectId, "Object ID", 80});
    columns.push_back({NoteColumn::timeAdded, "Time Added", 110});
    columns.push_back({NoteColumn::text, "Note", 400});
    return columns;
}

string noteLine(const string& text) {
    string line = text;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '\r' || line[i] == '\n')
            line[i] = ' ';
    return line;
}

string notesWindowTitle(BaseObject* object) {
    string title;
    if (!object)
        return "Notes";
    title = isolatedName(object->name);
    title += " ";
    title += object->getTypeName();
    title += " Notes";
    return title;
}

RefPtr<IEnum> notesOf(IEnum* notes, uint32_t objectId) {
    if (objectId == allNotes || !notes)
        return notes;
    RefPtr<ObjectFilter> filter = fieldEqualsFilter(memberOffset(&Note::objID), objectId);
    return RefPtr<IEnum>(filterEnum(notes, filter));
}

void prepareNewNote(Note* note, uint32_t objectId) {
    if (note && objectId != allNotes)
        note->objID = objectId;
}

RefPtr<Convertor> createNoteTextConvertor() {
    return createTextConvertor(0, noteTextLimit);
}
