#pragma once
// The notes list as a pane content: the standard list window over the
// session's "Note" mirror, of all notes or of one object's, and the window
// that shows the notes of one object. Opening notes (Settings, a double
// click, or Add for a new note) opens the note editor, owned by the list's
// top window; a new note from an object's list already belongs to that
// object. The editors opened from a panel are tracked by it: a note whose
// editor is open is brought forward, not opened twice.
//
// The content-type registry makes the list of all notes for "Note".

#include "client/framework/notes.h"
#include "client/framework/typelistwindow.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class BaseObject;
class ClientSession;
class ConfigView;
class IEnum;
class IEvent;
class IWindow;
class NoteEditor;
class Subscription;
class TopWindow;
class WindowSettings;

class NotesPanel : public TypeListWindow {
public:
    // The notes of the object (allNotes: of every object) from the
    // session's "Note" mirror; the times in the server's local time (the
    // session's configuration unless a view of another is given).
    NotesPanel(ClientSession* session, IWindow* parent, uint32_t objectId, ConfigView* config = nullptr);
    ~NotesPanel() override;

    // 12 for all notes (Settings, Remove), 14 for one object's (and Add).
    unsigned getFlags() override { return notesListOptions(objectId); }
    // The note editor of the objects: a new note first gets the panel's
    // object as its owner.
    RefPtr<IBase> createEditor(ObjectArray* objects) override;

    uint32_t getObjectId() const { return objectId; }
    // The notes the list shows now (tests).
    IEnum* getNotes() const;
    // The editors opened from this list, and the one opened last (tests).
    WindowSettings* getEditors() const { return editors.get(); }
    NoteEditor* getNewestEditor() const { return newest.get(); }

private:
    RefPtr<NoteEditor> openEditor(ObjectArray* objects, IBase* owner);

    RefPtr<ClientSession> session;
    uint32_t objectId;
    RefPtr<WindowSettings> editors;
    RefPtr<NoteEditor> newest;
};

// The notes of one object in a frame of their own, titled "<name> <type>
// Notes"; it lives until the user closes it, then lets go of the panel.
class NotesWindow : public RefCounted {
public:
    NotesWindow(IBase* parent, ClientSession* session, BaseObject* object, ConfigView* config = nullptr);
    ~NotesWindow() override;

    IBase* getIface(uint32_t number) override;
    NotesPanel* getPanel() const { return panel; }
    TopWindow* getFrame() const { return frame; }

private:
    void onClosed(IEvent* event);

    RefPtr<TopWindow> frame;
    RefPtr<Subscription> closing;
    RefPtr<NotesPanel> panel;
};

// Brings forward the notes window of the object tracked by `windows` under
// "notes" and the object's id, or opens one under the parent and tracks it.
void openNotesWindow(WindowSettings* windows, IBase* parent, ClientSession* session, BaseObject* object);

class ObjectList;

// The content factory of "Note": the list of all notes.
RefPtr<IPaneContent> createNotesContent(ClientSession* session, IWindow* parent, ObjectList* list);
