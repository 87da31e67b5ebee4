// The toolkit's system headers first: the sockets' header must come before the C library's.
#include "gui/win32.h"

#include "client/framework/notespanel.h"

#include "base/functionlistener.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "common/basetypes.h"
#include "common/mirrorregistry.h"
#include "common/session.h"
#include "gui/cellfactories.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"

NotesPanel::NotesPanel(Session* session, IBase* parent, uint32_t objectId, ConfigView* config)
    : session(session), objectId(objectId) {
    AMirror* mirror = session ? getMirror<Note>(session->registry()) : nullptr;
    if (mirror)
        notes = notesOf(mirror->enumeration(), objectId);
    body = createBorderPane(parent, 0, 0);
    table = createTable(body);
    if (!table)
        return;
    for (const NoteColumn& column : noteColumns(objectId)) {
        ICellRenderer* cell = nullptr;
        switch (column.kind) {
        case NoteColumn::objectId:
            cell = createNumberCell(uint32_t(memberOffset(&Note::objID)), 10);
            break;
        case NoteColumn::timeAdded:
            cell = createMemberCell(uint32_t(memberOffset(&Note::timeAdded)),
                                    config ? createDateConvertor(config, false) : createPlainDateConvertor(), nullptr,
                                    true);
            break;
        case NoteColumn::text:
            // The whole text in the tooltip.
            cell = createMemberCell(uint32_t(memberOffset(&Note::name)), createOneLineConvertor(),
                                    createTextConvertor(), true);
            break;
        }
        table->addColumn(cell, column.title, column.width, true);
    }
    body->setCenter(table->getWindow());
    if (notes)
        table->setSource(notes);
    RefPtr<EventListener> listener = new FunctionListener([this](IEvent* event) { onActivate(event); });
    activateSubscription = subscribe(table->getActivateEvent(), listener);
}

NotesPanel::~NotesPanel() {
    activateSubscription = nullptr;
    if (table)
        table->setSource(nullptr);
}

IBase* NotesPanel::getIface(uint32_t number) {
    return body ? body->getIface(number) : nullptr;
}

void NotesPanel::openSelected() {
    if (!table || !notes || !openCallback)
        return;
    vector<uint32_t> ids;
    table->getSelection(ids);
    vector<Note*> selected;
    for (uint32_t id : ids)
        if (BaseObject* note = notes->get(id))
            selected.push_back(static_cast<Note*>(note));
    if (selected.empty())
        return;
    openCallback(selected, getParentWindow(body));
}

void NotesPanel::openNew() {
    if (!openCallback)
        return;
    RefPtr<Note> note = new Note;
    prepareNewNote(note, objectId);
    vector<Note*> created;
    created.push_back(note);
    openCallback(created, body ? getParentWindow(body) : nullptr);
}

void NotesPanel::setVisible(bool visible) {
    if (IWindow* window = body ? static_cast<IWindow*>(body->getIface(windowInterface)) : nullptr)
        window->show(visible);
}

void NotesPanel::loadState(const Message& state) {
    if (table)
        table->loadState(state);
}

void NotesPanel::saveState(Message& state) {
    if (table)
        table->saveState(state);
}

void NotesPanel::onActivate(IEvent*) {
    RefPtr<NotesPanel> hold = this;
    openSelected();
}

NotesWindow::NotesWindow(IBase* parent, Session* session, BaseObject* object, ConfigView* config) {
    frame = createTopWindow(parent, notesWindowTitle(object), nullptr, 4, 4, true, Point(640, 300));
    panel = new NotesPanel(session, frame, object ? object->id : allNotes, config);
    frame->setCenter(panel);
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

void NotesWindow::onClosed(IEvent*) {
    RefPtr<NotesWindow> hold = this;
    closing = nullptr;
    panel = nullptr;
}
