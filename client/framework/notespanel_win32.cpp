// The toolkit's system headers first: the sockets' header must come before the C library's.
#include "gui/win32.h"

#include "client/framework/notespanel.h"

#include "base/configview.h"
#include "base/functionlistener.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/noteeditor.h"
#include "client/framework/objectedit.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "gui/cellfactories.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

namespace {

AMirror* noteMirror(ClientSession* session) {
    return session ? getMirror<Note>(session->registry()) : nullptr;
}

}  // namespace

NotesPanel::NotesPanel(ClientSession* session, IWindow* parent, uint32_t objectId, ConfigView* config)
    : TypeListWindow(parent, noteMirror(session), session ? session->confirmer() : nullptr,
                     session ? session->registry()->rootView() : nullptr, nullptr, "Notes"),
      session(session),
      objectId(objectId),
      editors(createWindowSettings()) {
    RefPtr<ConfigView> times = config ? RefPtr<ConfigView>(config) : createSessionConfigView(session);
    ObjectTable* objects = getTable();
    addToolbar();
    for (const NoteColumn& column : noteColumns(objectId)) {
        RefPtr<ICellRenderer> cell;
        switch (column.kind) {
        case NoteColumn::objectId:
            cell = createNumberCell(uint32_t(memberOffset(&Note::objID)), 10);
            break;
        case NoteColumn::timeAdded:
            cell = createMemberCell(uint32_t(memberOffset(&Note::timeAdded)),
                                    times ? createDateConvertor(times, false) : createPlainDateConvertor());
            break;
        case NoteColumn::text:
            // The whole text in the tooltip.
            cell = createMemberCell(uint32_t(memberOffset(&Note::name)), createOneLineConvertor(),
                                    MemberCellArgs().tooltip(createTextConvertor()));
            break;
        }
        objects->addColumn(cell, column.title,
                           ColumnArgs(column.width).takesFreeWidth(column.kind == NoteColumn::text));
    }
    if (objectId != allNotes)
        objects->setBaseFilter(fieldEqualsFilter(memberOffset(&Note::objID), objectId).get());
}

NotesPanel::~NotesPanel() {
    // The editors are owned by the list's window and go with it.
    newest = nullptr;
    editors = nullptr;
}

IEnum* NotesPanel::getNotes() const {
    return getTable()->getShownRows();
}

RefPtr<IBase> NotesPanel::createEditor(ObjectArray* objects) {
    if (!objects || objects->size() == 0 || !noteMirror(session))
        return nullptr;
    BaseObject* first = objects->at(0);
    bool isNew = first->getId() == BaseObject::noId;
    if (isNew)
        prepareNewNote(static_cast<Note*>(first), objectId);
    else if (editors->activate("Note", int(first->getId()), true))
        // Its editor is open: brought forward.
        return nullptr;
    return openEditor(objects, getParentWindow(bodyPane.get()));
}

RefPtr<NoteEditor> NotesPanel::openEditor(ObjectArray* objects, IBase* owner) {
    RefPtr<ObjectArray> held(objects);
    RefPtr<NoteEditor> editor = new NoteEditor(
        owner, noteMirror(session), session->confirmer(), objects, session,
        [this](AMirror*, BaseObject* copy, IBase* parent) {
            RefPtr<ObjectArray> one = new ObjectArray(copy);
            openEditor(one.get(), parent);
        });
    editor->setTracker(editors.get());
    editors->addWindow(editor.get(), "Note", editor->getEdit()->getKey(), 0);
    newest = editor;
    return editor;
}

NotesWindow::NotesWindow(IBase* parent, ClientSession* session, BaseObject* object, ConfigView* config) {
    frame = createTopWindow(parent, notesWindowTitle(object), nullptr, 4, 4, true, Point(640, 300));
    panel = new NotesPanel(session, frame->getWindow(), object ? object->id : allNotes, config);
    frame->setCenter(static_cast<IPaneContent*>(panel.get()));
    if (IWindow* window = frame->getWindow()) {
        RefPtr<EventListener> listener = new FunctionListener([this](IEvent* event) { onClosed(event); });
        closing = subscribe(window->getDestroyEvent(), listener);
    }
}

NotesWindow::~NotesWindow() {
    closing = nullptr;
    panel = nullptr;
    if (frame)
        if (IWindow* window = frame->getWindow())
            window->destroy();
}

IBase* NotesWindow::getIface(uint32_t number) {
    return frame ? frame->getIface(number) : nullptr;
}

void openNotesWindow(WindowSettings* windows, IBase* parent, ClientSession* session, BaseObject* object) {
    if (!windows || !session || !object)
        return;
    int key = int(object->getId());
    if (windows->activate("notes", key, true))
        return;
    RefPtr<NotesWindow> window = new NotesWindow(parent, session, object);
    windows->addWindow(window.get(), "notes", key, 0);
}

void NotesWindow::onClosed(IEvent*) {
    RefPtr<NotesWindow> hold = this;
    closing = nullptr;
    panel = nullptr;
}

RefPtr<IPaneContent> createNotesContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!noteMirror(session))
        return nullptr;
    // Count 0, as factories answer.
    return new NotesPanel(session, parent, allNotes);
}

namespace {

// Not in the contents list: notes are reached from the objects they
// belong to.
ContentTypeRegistration notesRegistration("Note", &createNotesContent, false);

}  // namespace
