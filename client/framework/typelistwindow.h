#pragma once
// The standard list window of one object type, a pane content: every object
// of a mirror in an ObjectTable, with the actions the type allows (a flag mask) on buttons,
// keys and the context menu: add, remove, copy, paste, enable, disable,
// settings (the editor of the selected objects) and moving rows of ordered
// types. Per-type list windows add their columns and filters and may supply
// their own editor. Changes of the table's layout and filters reach the
// owner through the state callback.

#include "base/event.h"
#include "base/function.h"
#include "client/framework/panecontent.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class ButtonBarClick;
class ClientSession;
class Confirmer;
class IEnum;
class KeyEvent;
class MenuChoice;
class MenuEvent;
class ObjectArray;
class ObjectListActions;
class ObjectOpener;
class ObjectTable;
class RowEvent;
class SubscriptionList;
class WindowSettings;

class TypeListWindow : public PaneContent {
public:
    enum : unsigned {
        flagStrictOrder = 0x001,
        flagAdd = 0x002,
        flagSettings = 0x004,
        flagRemove = 0x008,
        flagMove = 0x010,
        flagEnable = 0x020,
        flagNotes = 0x040,
        flagSettingsAll = 0x080,
        flagNoCopy = 0x400,
        flagNoFlagColumn = 0x800,
    };
    enum : int {
        commandAdd = 100,
        commandRemove = 101,
        commandCopy = 102,
        commandPaste = 103,
        commandEnable = 105,
        commandDisable = 106,
        commandSettings = 108,
        commandNotes = 109,
    };
    // The clipboard's text (an object document, or anything else).
    typedef function<string()> ClipboardReader;

    // typeList: the server's types; clipboard: how Paste reads the
    // clipboard (empty: no Paste); session: the table's Print and Export
    // CSV, its device menu and the notes of its objects (null: none).
    TypeListWindow(IWindow* parent, AMirror* mirror, Confirmer* confirmer, IEnum* typeList, ObjectOpener* opener,
                   const char* title, const ClipboardReader& clipboard = ClipboardReader(),
                   ClientSession* session = nullptr);
    ~TypeListWindow() override;

    // The title the list was made with.
    void getTitle(string& out) override { out = title; }

    virtual void addObject();
    // The per-type editor of the objects; null lets the opener open the
    // standard one.
    virtual RefPtr<IBase> createEditor(ObjectArray* objects) { return nullptr; }
    virtual void onSelectionChanged() {}
    virtual unsigned getFlags() { return 0xCE; }

    // The flag column and the buttons the flags allow.
    void addToolbar();
    // "Notes": the texts of each object's notes, one line each, joined by
    // ", " (with the Notes flag, a mirror and a session).
    void addNotesColumn();
    void openObjects(ObjectArray* objects);
    // Paste is enabled while the clipboard holds objects of this type (by
    // the type name without blanks).
    void setClipboardType(const string& strippedTypeName);
    // The actions on the selected ids (the buttons, keys and menu lead here).
    void run(int command);

    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    ObjectTable* getTable() const { return table.get(); }
    BorderPane* getBody() const { return bodyPane.get(); }
    // The notes windows opened from the list (tests).
    WindowSettings* getNotesWindows() const { return notesWindows.get(); }

protected:
    // A row activated (a double click, Enter): the editor of its object
    // when the flags allow settings.
    virtual void activateObject(BaseObject* object);
    // The list's own entries of the row menu: `addItems` hears the menu
    // open, `run` every choice that is not one of the table's device
    // entries. The subscriptions go to the list's own `subscriptions`.
    void addRowMenu(SubscriptionList* subscriptions, const RefPtr<EventListener>& addItems,
                    const RefPtr<EventListener>& run);

private:
    void addAction(int id, const char* tooltip, uint32_t key1, uint32_t key2);
    void onButton(ButtonBarClick* click);
    void onKey(KeyEvent* event);
    void onSelection(IEvent* event);
    void onActivate(RowEvent* event);
    void onMove(RowEvent* row);
    void onTableChanged(IEvent* event);
    void onContextMenu(MenuEvent* menuEvent);
    void onMenuCommand(MenuChoice* choice);
    vector<uint32_t> selection();
    bool hasCopy();
    void openNotes(const vector<uint32_t>& ids);

    RefPtr<AMirror> mirror;
    RefPtr<ObjectOpener> opener;
    RefPtr<ObjectListActions> actions;
    ClipboardReader clipboard;
    string title;
    RefPtr<ObjectTable> table;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<ClientSession> session;
    RefPtr<WindowSettings> notesWindows;
    vector<int> buttons;
    bool pasteAllowed = false;
};

class ObjectList;

// The content factory of the types whose list window is the standard one:
// the list of every object of the list's element type ("type") over the
// session's mirror of it, titled by the list's name. Null when the session
// has no mirror of that type yet (the cell stays empty).
RefPtr<IPaneContent> createTypeListContent(ClientSession* session, IWindow* parent, ObjectList* list);
