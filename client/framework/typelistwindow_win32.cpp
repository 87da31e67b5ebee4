#include "gui/win32.h"

#include "client/framework/typelistwindow.h"

#include "base/configview.h"
#include "base/functionlistener.h"
#include "common/mapperconvertors.h"
#include "base/membercallback.h"
#include "base/textconvertors.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/notesflagscell.h"
#include "client/framework/notespanel.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectlistactions.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/interfacenumbers.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/table.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

namespace {

struct ActionEntry {
    int id;
    const char* tooltip;
    int icon;
    unsigned flag;
    uint32_t keys[2];
};

const ActionEntry actionTable[] = {
    {TypeListWindow::commandAdd, "Add", 2003, TypeListWindow::flagAdd, {VK_INSERT, 'A'}},
    {TypeListWindow::commandRemove, "Remove", 2004, TypeListWindow::flagRemove, {VK_DELETE, 'R'}},
    {TypeListWindow::commandCopy, "Copy", 2121, 0, {'C', 0}},
    {TypeListWindow::commandPaste, "Paste", 2122, 0, {'V', 0}},
    {TypeListWindow::commandEnable, "Enable", 2005, TypeListWindow::flagEnable, {VK_ADD, 'E'}},
    {TypeListWindow::commandDisable, "Disable", 2006, TypeListWindow::flagEnable, {VK_SUBTRACT, 'D'}},
    {TypeListWindow::commandNotes, "Notes", 2007, TypeListWindow::flagNotes, {'N', 0}},
};

int iconOf(int id) {
    for (const ActionEntry& entry : actionTable) {
        if (entry.id == id)
            return entry.icon;
    }
    return 0;
}

}  // namespace

TypeListWindow::TypeListWindow(IWindow* parent, AMirror* mirror, Confirmer* confirmer, IEnum* typeList,
                               ObjectOpener* opener, const char* title, const ClipboardReader& clipboard,
                               ClientSession* session)
    : PaneContent(parent),
      mirror(mirror),
      opener(opener),
      clipboard(clipboard),
      title(title ? title : ""),
      subscriptions(createSubscriptionList()) {
    this->session = session;
    if (mirror)
        actions = new ObjectListActions(mirror, confirmer, typeList);
    table = new ObjectTable(bodyPane.get(), session, mirror ? mirror->enumeration() : nullptr, title);
    bodyPane->setCenter(table->getBody());
    subscriptions->subscribe(table->getChangeEvent(), this, &TypeListWindow::onTableChanged);
}

TypeListWindow::~TypeListWindow() {
    subscriptions = nullptr;
}

void TypeListWindow::onTableChanged(IEvent*) {
    callState();
}

bool TypeListWindow::hasCopy() {
    unsigned flags = getFlags();
    return mirror && (flags & flagAdd) && (flags & flagRemove) && !(flags & flagNoCopy);
}

void TypeListWindow::addAction(int id, const char* tooltip, uint32_t key1, uint32_t key2) {
    ButtonBar* bar = table->getMainBar();
    if (Icon* picture = getResourceCache()->getIcon(iconOf(id)))
        bar->addIconItem(id, tooltip, picture, nullptr);
    else
        bar->addItem(id, tooltip, nullptr, nullptr, tooltip);
    buttons.push_back(id);
    RefPtr<EventListener> press = listenerOf(this, &TypeListWindow::onButton);
    subscriptions->subscribe(bar->getClickEvent(id), press);
    RefPtr<EventListener> key = listenerOf(this, &TypeListWindow::onKey);
    Table* rows = table->getTable();
    for (uint32_t each : {key1, key2}) {
        if (each)
            subscriptions->subscribe(rows->getKeyEvent(each, id), key);
    }
}

void TypeListWindow::addToolbar() {
    unsigned flags = getFlags();
    Table* rows = table->getTable();
    subscriptions->subscribe(rows->getContextMenuEvent(), this, &TypeListWindow::onContextMenu);
    subscriptions->subscribe(rows->getMenuCommandEvent(), this, &TypeListWindow::onMenuCommand);
    rows->setStrictOrder((flags & flagStrictOrder) != 0);
    subscriptions->subscribe(rows->getSelectionEvent(), this, &TypeListWindow::onSelection);
    subscriptions->subscribe(rows->getActivateEvent(), this, &TypeListWindow::onActivate);
    subscriptions->subscribe(rows->getMoveEvent(), this, &TypeListWindow::onMove);
    if (!(flags & flagNoFlagColumn) && mirror) {
        ObjectIndex* notes = session ? session->noteIndex() : nullptr;
        if ((flags & flagNotes) && notes) {
            RefPtr<ConfigView> config = createSessionConfigView(session.get());
            table->addColumn(createNotesFlagsCell(mirror.get(), notes, config.get()), "Flag",
                             ColumnArgs(32).untitled());
        } else {
            table->addColumn(createFlagsCell(mirror->enumeration()), "Flag", ColumnArgs(32).untitled());
        }
    }
    for (const ActionEntry& entry : actionTable) {
        bool shown = entry.flag ? (flags & entry.flag) != 0 : hasCopy();
        if (entry.id == commandPaste)
            shown = shown && clipboard;
        if (shown)
            addAction(entry.id, entry.tooltip, entry.keys[0], entry.keys[1]);
    }
    table->addPrintButtons();
    ButtonBar* bar = table->getMainBar();
    for (int id : {int(commandRemove), int(commandCopy), int(commandEnable), int(commandDisable), int(commandNotes)})
        bar->setItemEnabled(id, false);
    bar->setItemEnabled(commandPaste, pasteAllowed);
}

void TypeListWindow::addNotesColumn() {
    AMirror* notes = session ? getMirror<Note>(session->registry()) : nullptr;
    if (!(getFlags() & flagNotes) || !mirror || !notes)
        return;
    RefPtr<Convertor> texts = createMultiMapperConvertor(nullptr, notes->enumeration(), memberOffset(&Note::objID),
                                                         memberOffset(&Note::name), createOneLineConvertor());
    table->addColumn(createMemberCell(uint32_t(memberOffset(&BaseObject::id)), texts), "Notes",
                     ColumnArgs(250));
}

void TypeListWindow::setClipboardType(const string& strippedTypeName) {
    pasteAllowed = actions && strippedTypeName == actions->strippedTypeName();
    table->getMainBar()->setItemEnabled(commandPaste, pasteAllowed);
}

vector<uint32_t> TypeListWindow::selection() {
    vector<uint32_t> ids;
    table->getTable()->getSelection(ids);
    return ids;
}

void TypeListWindow::onSelection(IEvent*) {
    bool any = !selection().empty();
    ButtonBar* bar = table->getMainBar();
    for (int id : {int(commandRemove), int(commandCopy), int(commandEnable), int(commandDisable), int(commandNotes)})
        bar->setItemEnabled(id, any);
    onSelectionChanged();
}

void TypeListWindow::onButton(ButtonBarClick* event) {
    run(event->getId());
}

void TypeListWindow::onKey(KeyEvent* event) {
    run(event->getValue());
}

void TypeListWindow::run(int command) {
    RefPtr<TypeListWindow> self(this);
    unsigned flags = getFlags();
    vector<uint32_t> ids = selection();
    switch (command) {
    case commandAdd:
        if (flags & flagAdd)
            addObject();
        break;
    case commandRemove:
        if ((flags & flagRemove) && actions && !ids.empty())
            actions->remove(ids, bodyPane.get());
        break;
    case commandCopy:
        if (hasCopy() && !ids.empty())
            actions->copy(ids);
        break;
    case commandPaste:
        if (hasCopy() && clipboard)
            actions->paste(clipboard());
        break;
    case commandEnable:
    case commandDisable:
        if ((flags & flagEnable) && actions && !ids.empty())
            actions->setEnabled(ids, command == commandEnable, bodyPane.get());
        break;
    case commandSettings:
        if ((flags & flagSettings) && actions) {
            vector<RefPtr<BaseObject>> copies = actions->copies(ids, (flags & flagSettingsAll) != 0);
            if (copies.empty())
                break;
            RefPtr<ObjectArray> objects = new ObjectArray;
            for (RefPtr<BaseObject>& copy : copies)
                objects->add(copy.get());
            openObjects(objects.get());
        }
        break;
    case commandNotes:
        if ((flags & flagNotes) && !ids.empty())
            openNotes(ids);
        break;
    default:
        break;
    }
}

void TypeListWindow::openNotes(const vector<uint32_t>& ids) {
    BaseObject* object = mirror && session ? mirror->find(ids[0]) : nullptr;
    if (!object)
        return;
    if (!notesWindows)
        notesWindows = createWindowSettings();
    openNotesWindow(notesWindows.get(), bodyPane->getWindow(), session.get(), object);
}

void TypeListWindow::addObject() {
    if (!mirror)
        return;
    RefPtr<ObjectArray> objects = new ObjectArray(mirror->createObject());
    openObjects(objects.get());
}

void TypeListWindow::openObjects(ObjectArray* objects) {
    RefPtr<ObjectArray> held(objects);
    RefPtr<IBase> editor = createEditor(objects);
    if (editor || !opener)
        return;
    opener->open(mirror.get(), objects, bodyPane.get());
}

void TypeListWindow::onActivate(RowEvent* event) {
    if (BaseObject* object = event->getObject())
        activateObject(object);
}

void TypeListWindow::activateObject(BaseObject* object) {
    if (!object || !(getFlags() & flagSettings) || !actions)
        return;
    vector<RefPtr<BaseObject>> copies = actions->copies(vector<uint32_t>{object->getId()}, false);
    if (copies.empty())
        return;
    RefPtr<ObjectArray> objects = new ObjectArray(copies[0].get());
    openObjects(objects.get());
}

void TypeListWindow::onMove(RowEvent* row) {
    if (!(getFlags() & flagMove) || !actions)
        return;
    actions->move(selection(), uint32_t(row->getExtra()), bodyPane.get());
}

void TypeListWindow::onContextMenu(MenuEvent* menuEvent) {
    IMenu* menu = menuEvent->getMenu();
    BaseObject* object = menuEvent->getObject();
    unsigned flags = getFlags();
    if (object && (flags & flagNotes))
        menu->addItem(commandNotes, "Notes", false);
    if (flags & flagAdd)
        menu->addItem(commandAdd, "Add", false);
    if (!object)
        return;
    if (flags & flagSettings)
        menu->addItem(commandSettings, "Settings", false);
    if (flags & flagRemove)
        menu->addItem(commandRemove, "Remove", false);
    if (flags & flagEnable) {
        if (object->isEnabled())
            menu->addItem(commandDisable, "Disable", false);
        else
            menu->addItem(commandEnable, "Enable", false);
    }
}

void TypeListWindow::addRowMenu(SubscriptionList* subscriptions, const RefPtr<EventListener>& addItems,
                                const RefPtr<EventListener>& run) {
    table->addRowMenu(subscriptions, addItems, run);
}

void TypeListWindow::onMenuCommand(MenuChoice* choice) {
    // The table's device entries (a tool's id may equal one of ours) are
    // the table's own.
    if (table->isDeviceCommand(*choice))
        return;
    run(choice->getId());
}

void TypeListWindow::loadState(const Message& state) {
    table->loadState(state);
}

void TypeListWindow::saveState(Message& state) {
    table->saveState(state);
}

RefPtr<IPaneContent> createTypeListContent(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!session || !list)
        return nullptr;
    MirrorRegistry* registry = session->registry();
    BaseObject* entry = registry ? registry->findType(list->type) : nullptr;
    AMirror* mirror = entry ? registry->find(entry->id) : nullptr;
    if (!mirror)
        return nullptr;
    string title = list->getName();
    if (title.empty())
        title = list->type;
    // Count 0, as factories answer: nothing here may hold and drop it.
    TypeListWindow* content =
        new TypeListWindow(parent, mirror, session->confirmer(), registry->rootView(), getObjectOpener(session),
                           title.c_str(), TypeListWindow::ClipboardReader(), session);
    content->getTable()->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                                   ColumnArgs(200).takesFreeWidth());
    content->addToolbar();
    content->addNotesColumn();
    return content;
}

namespace {

// The object lists whose types have no list window of their own yet; a
// type that gets one registers it instead and leaves this table.
const char* const standardListTypes[] = {
    "Network", "Link", "Service", "Notification", "Address List Entry", "Address List", "Log Entry", "Function",
    "Probe", "Device", "Object List", "Tool", "History Action", "Agent", "Mib Node", "File", "Network Map", "Panel",
    "Chart",
};
const char* const unlistedStandardListTypes[] = {
    "Link Type", "Device Group", "Device Type", "Snmp Profile", "Syslog Rule", "Snmp Trap Rule", "Mib Module",
};

struct StandardListRegistrations {
    StandardListRegistrations() {
        for (const char* name : standardListTypes)
            getContentTypeRegistry()->registerType(name, &createTypeListContent, true);
        for (const char* name : unlistedStandardListTypes)
            getContentTypeRegistry()->registerType(name, &createTypeListContent, false);
    }
};
StandardListRegistrations standardListRegistrations;

}  // namespace
