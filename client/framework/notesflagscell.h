#pragma once
// The flag column of list windows whose objects can have notes: each row's
// own flags followed by the "info" icon when notes are attached to the
// object. The tooltip names each flag, the info flag by the notes
// themselves (the time each was added, in the server's local time, " - "
// and its text, one note a line); the exported text is the flags'
// descriptions. The column redraws when notes of the mirror's objects
// change.

#include "gui/cellrenderer.h"
#include "core/refptr.h"

class AMirror;
class ConfigView;
class ObjectIndex;

// A new renderer (count 0) of the mirror's objects with the session's note
// index; the configuration view gives the server's time zone (null: UTC).
RefPtr<ICellRenderer> createNotesFlagsCell(AMirror* mirror, ObjectIndex* notes, ConfigView* config);
