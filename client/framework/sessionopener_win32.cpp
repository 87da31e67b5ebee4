#include "gui/win32.h"

#include "client/framework/sessionopener.h"

#include "base/object.h"
#include "base/objectinterface.h"
#include "client/framework/noteeditor.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectopener.h"
#include "client/framework/objectwindow.h"
#include "client/session/clientsession.h"
#include "gui/fieldview.h"
#include "gui/mainwindow.h"
#include "gui/window.h"
#include "core/map.h"
#include "core/text.h"

#include <string.h>

ObjectOpener* getObjectOpener(ClientSession* session) {
    return session ? session->objectOpener() : nullptr;
}

RefPtr<IBase> createStandardEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    // Handed over with a count of 0: the opener's tracker takes it. It lives
    // no longer than the session, whose tracker closes it at the disconnect.
    ObjectWindow* editor =
        new ObjectWindow(parent, ObjectWindowArgs(mirror, session->confirmer(), objects)
                                     .copies([session](AMirror* copyMirror, BaseObject* copy, IBase* copyParent) {
                                         if (ObjectOpener* opener = getObjectOpener(session))
                                             opener->openObject(copyMirror, copy, copyParent);
                                     })
                                     .removable()
                                     .notes(session));
    editor->setTracker(session->windowSettings());
    BaseObject* working = editor->getEdit()->getWorkingCopy();
    ObjectInterface* type = working->getObjectInterface();
    ObjectProperty* name = type ? type->findProperty("sys-name") : nullptr;
    if (name)
        editor->addMemberView(createTextFieldView("Name", &working->name, 0, 255), name->offset);
    editor->load();
    return editor;
}

namespace {

map<string, EditorFactory>& registeredEditors() {
    static map<string, EditorFactory> editors;
    return editors;
}

}  // namespace

void registerObjectEditor(const char* typeName, EditorFactory factory) {
    if (!typeName)
        return;
    if (factory)
        registeredEditors()[string(typeName)] = factory;
    else
        registeredEditors().erase(string(typeName));
}

EditorFactory findObjectEditor(const char* typeName) {
    if (!typeName)
        return nullptr;
    map<string, EditorFactory>& editors = registeredEditors();
    auto found = editors.find(string(typeName));
    return found == editors.end() ? nullptr : found->value;
}

namespace {

IBase* createSessionNoteEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    NoteEditor* editor = new NoteEditor(parent, mirror, session->confirmer(), objects, session,
                                        [session](AMirror* copyMirror, BaseObject* copy, IBase* copyParent) {
                                            if (ObjectOpener* opener = getObjectOpener(session))
                                                opener->openObject(copyMirror, copy, copyParent);
                                        });
    editor->setTracker(session->windowSettings());
    return editor;
}

}  // namespace

RefPtr<ObjectOpener> createSessionObjectOpener(ClientSession* session) {
    return new EditorOpener(session->windowSettings(),
                            [session](const char* typeName, IBase* parent, AMirror* mirror,
                                      ObjectArray* objects) -> RefPtr<IBase> {
                                if (!hasObjectEditor(typeName))
                                    return nullptr;
                                if (EditorFactory editor = findObjectEditor(typeName))
                                    return editor(session, parent, mirror, objects);
                                if (strcmp(typeName, "Note") == 0)
                                    return createSessionNoteEditor(session, parent, mirror, objects);
                                return createStandardEditor(session, parent, mirror, objects);
                            },
                            nullptr);
}
