#pragma once
// The generic editor of one object, or of several objects of one type at
// once, and the base of the per-type editors: a top-level window with an
// ObjectForm over the working copy of an ObjectEdit, a vertical button bar
// ("Ok", "Cancel", "Apply", and "Notes", "Copy", "Remove" as the type
// allows) and a status line. While one object is edited the form's errors
// show in the status line as the user types. Ok and Apply send the changes;
// changes pushed by the server show in the rows the user has not changed;
// the removal of the edited object on the server closes the window. The
// window's state (the tab and row states of its form) is persisted through
// the tracker that places it, under the editor's name.

#include "base/event.h"
#include "base/function.h"
#include "base/timerslot.h"
#include "client/framework/objectedit.h"
#include "gui/persistent.h"
#include "gui/view.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <initializer_list>
#include <stdint.h>

class AMirror;
class ButtonBar;
class ButtonBarClick;
class ClientSession;
class CommitEvent;
class Confirmer;
class LabelChangeEvent;
class ObjectForm;
class StatusBar;
class SubscriptionList;
class TopWindow;
class WindowSettings;

// What an editor shows and offers besides Ok, Cancel and Apply:
//
//     ObjectWindow(parent, ObjectWindowArgs(mirror, confirmer, objects).tabbed().removable().notes(session))
struct ObjectWindowArgs {
    // How a copy is opened (the object opener).
    typedef function<void(AMirror* mirror, BaseObject* object, IBase* parent)> CopyOpener;

    ObjectWindowArgs(AMirror* mirror, Confirmer* confirmer, ObjectArray* objects)
        : mirror(mirror), confirmer(confirmer), objects(objects) {}
    // The form's pages as tabs.
    ObjectWindowArgs& tabbed(bool pages = true) {
        tabs = pages;
        return *this;
    }
    // "Copy" while one object is edited, the copy opened through the opener
    // (none with a null opener).
    ObjectWindowArgs& copies(const CopyOpener& copyOpener) {
        opener = copyOpener;
        return *this;
    }
    // "Remove".
    ObjectWindowArgs& removable() {
        remove = true;
        return *this;
    }
    // One existing object's editor has "Notes", which shows the object's
    // notes window, tracked by the session's window tracker.
    ObjectWindowArgs& notes(ClientSession* session) {
        notesSession = session;
        return *this;
    }

    AMirror* mirror;
    Confirmer* confirmer;
    ObjectArray* objects;
    bool tabs = false;
    CopyOpener opener;
    bool remove = false;
    ClientSession* notesSession = nullptr;
};

class ObjectWindow : public RefCounted, public IPersistent {
public:
    enum : int {
        buttonOk = 1,
        buttonCancel = 2,
        buttonApply = 3,
        buttonSpacer = 4,
        buttonNotes = 5,
        buttonCopy = 6,
        buttonRemove = 7,
    };
    typedef ObjectWindowArgs::CopyOpener CopyOpener;

    ObjectWindow(IBase* owner, const ObjectWindowArgs& args);
    ~ObjectWindow() override;

    // Answers through the top window.
    IBase* getIface(uint32_t number) override;

    // A row whose view edits the member at that byte offset of the working
    // copy: a multi-object edit sends the member to every object when the
    // user changed the row, whatever the value.
    void addMemberView(const RefPtr<View>& view, size_t memberOffset, const char* note = "");
    // One row of a window's table of rows: what addMemberView takes.
    struct MemberViewRow {
        RefPtr<View> view;
        size_t offset;
        const char* note = "";
    };
    // The rows in their order, each as addMemberView adds it.
    void addMemberViews(std::initializer_list<MemberViewRow> rows);
    // One more member a view writes (an optional value's flag and value, a
    // section's flag and the flags of its optional values), for a view
    // added to the form in another way.
    void addMemberOffset(View* view, size_t memberOffset);
    // An optional row: the view, active while the check box of the flag is
    // set; a change of the row sends the flag and the members the view
    // writes. Answers the row.
    View* addOptionalMemberView(bool* flag, size_t flagOffset, const RefPtr<View>& view,
                                std::initializer_list<size_t> valueOffsets, const char* note = "");
    // A window that only shows its object: Apply is off and Ok closes
    // without sending anything.
    void setReadOnly();
    bool isReadOnly() const { return readOnly; }
    // Called by the per-type editors after their rows are added.
    void load();
    // The view of the row that writes the member (null for none).
    View* memberView(size_t memberOffset) const;
    // The tracker the window is registered with: a new object's editor is
    // filed under the object's id once the server gave it one.
    void setTracker(WindowSettings* tracker);

    // The buttons' actions.
    void ok();
    void apply();
    void cancel();
    void removeObjects();
    void copyObject();
    void openNotes();

    // Hook after an edited object was updated from the mirror.
    virtual void objectChanged(BaseObject* object) {}
    // Hooks around Ok and Apply: before the form stores the user's rows
    // (each view still tells whether the user changed it), and once the
    // working copy holds them, just before the changes are sent. A send
    // that fails validation comes between the two and sends nothing.
    virtual void beforeStore() {}
    virtual void beforeSend() {}
    // The state of the form's window (its tab and row states).
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    ObjectForm* getForm() const { return form.get(); }
    ObjectEdit* getEdit() const { return edit.get(); }
    TopWindow* getTopWindow() const { return top.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }
    StatusBar* getStatusBar() const { return status.get(); }
    const string& getStatusText() const { return statusText; }
    bool isClosed() const { return closing; }
    // Re-reads the form's errors now (each change of a row does, and the
    // poll every 250 ms).
    void pollErrors();
    // The status line's text: an error in red, else in black.
    void setStatus(const string& text, bool error);

private:
    // Several objects: the rows whose values differ between them show as
    // mixed, not as errors.
    void markMixedRows();
    // A page made when first shown may want more room than the window
    // gave the pages made with it: the window grows (within its screen).
    void growToContent();
    void send(bool closeAfter);
    void onReply(const Message& reply, bool closeAfter);
    void onEditChange(ObjectEdit::Change change, BaseObject* object);
    void onRemoved(CommitEvent* event);
    void onLabelChange(LabelChangeEvent* event);
    void onDestroyed(IEvent* event);
    void onButton(ButtonBarClick* click);
    void setButtons(bool enabled);
    void schedulePoll();
    void tearDown();
    void close();

    RefPtr<ObjectEdit> edit;
    RefPtr<Confirmer> confirmer;
    CopyOpener opener;
    RefPtr<TopWindow> top;
    RefPtr<ObjectForm> form;
    RefPtr<ButtonBar> buttons;
    RefPtr<StatusBar> status;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<EventListener> removalListener;
    TimerSlot poll;
    RefPtr<WindowSettings> tracker;
    // Not retained: the session's tracker closes its editors at the
    // disconnect, before the session goes.
    ClientSession* notesSession = nullptr;
    RefPtr<PersistentDependence> persistence;
    struct MemberRow {
        RefPtr<View> view;
        size_t offset;
    };
    vector<MemberRow> memberRows;
    string lastError;
    string statusText;
    bool closing = false;
    bool tornDown = false;
    bool readOnly = false;
};
