#pragma once
// The notes list as a pane content: a table of the "Note" mirror, of all
// notes or of one object's, and the window that shows the notes of one
// object. Opening notes (a double click, Enter, or a new note) goes to the
// open callback, where the note editor comes in; a new note from an
// object's list already belongs to that object.
//
// The content-type registry takes the panel as it is: its window through
// getIface(windowInterface), its title, its options, visibility and saved
// state (the table's columns). A registry entry for "Note" makes
// NotesPanel(session, parent, allNotes) and hands its window to the cell.

#include "base/function.h"
#include "base/message.h"
#include "client/framework/notes.h"
#include "refcounted.h"
#include "refptr.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class BaseObject;
class BorderPane;
class ConfigView;
class IEvent;
class IWindow;
class Note;
class Session;
class Subscription;
class Table;
class TopWindow;

class NotesPanel : public RefCounted {
public:
    // The notes to open (the new one alone for a new note) and the top
    // window that owns the editor.
    typedef function<void(const vector<Note*>& notes, IWindow* owner)> OpenCallback;

    // The notes of the object (allNotes: of every object) from the
    // session's "Note" mirror; the times in the server's local time when a
    // configuration view is given, else in UTC.
    NotesPanel(Session* session, IBase* parent, uint32_t objectId, ConfigView* config = nullptr);
    ~NotesPanel() override;

    // windowInterface: the panel's window.
    IBase* getIface(uint32_t number) override;
    string getTitle() const { return "Notes"; }
    uint32_t getOptions() const { return notesListOptions(objectId); }
    uint32_t getObjectId() const { return objectId; }

    void setOpenCallback(const OpenCallback& callback) { openCallback = callback; }
    // The selected notes to the open callback.
    void openSelected();
    // A new note, for the panel's object when it has one.
    void openNew();

    void setVisible(bool visible);
    void loadState(const Message& state);
    void saveState(Message& state);

    Table* getTable() const { return table; }
    // The view the table shows (tests).
    IEnum* getNotes() const { return notes; }

private:
    void onActivate(IEvent* event);

    RefPtr<Session> session;
    uint32_t objectId;
    RefPtr<IEnum> notes;
    RefPtr<BorderPane> body;
    RefPtr<Table> table;
    RefPtr<Subscription> activateSubscription;
    OpenCallback openCallback;
};

// The notes of one object in a frame of their own, titled "<name> <type>
// Notes"; it lives until the user closes it, then lets go of the panel.
class NotesWindow : public RefCounted {
public:
    NotesWindow(IBase* parent, Session* session, BaseObject* object, ConfigView* config = nullptr);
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
