#include "gui/win32.h"

#include "client/views/typepanel.h"

#include "base/callbacklist.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/panelwindow.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/serversettingswindow.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/table.h"
#include "gui/window.h"
#include "core/map.h"
#include "core/vector.h"

namespace {

enum : int {
    iconUndo = 2001,
    iconRedo = 2002,
    iconUndoGrey = 2025,
    iconRedoGrey = 2026,
    iconFiles = 2046,
    iconLog = 2047,
    iconService = 2049,
    iconOtherEntry = 2116
};

// Never listed, whatever their kind.
bool isHiddenId(uint32_t id) {
    return id >= 74 && id <= 77;
}

// The picture of a root-list entry by the type of its objects.
int entryPicture(const string& type) {
    if (type == "Log Entry")
        return iconLog;
    if (type == "File")
        return iconFiles;
    if (type == "Service")
        return iconService;
    return iconOtherEntry;
}

// One row: the object it stands for and the row of its kind's entry; a
// root-list entry has its picture.
class ContentsRow : public BaseObject {
public:
    const char* getTypeName() const override { return "Contents Row"; }
    RefPtr<BaseObject> source;
    uint32_t parent = noId;
    int picture = 0;
};

// One kind of object listed: its mirror and the type of its root entry.
struct ContentsKind {
    RefPtr<AMirror> mirror;
    const char* type;
};

// The root list's entries, then the panels, maps, address lists and charts,
// seen through the listed filter as one tree. Rows of the root list keep
// their type number as id; the others get ids from 0x40000000 on, kept per
// object, so that no two rows share one.
class ContentsList : public IEnum {
public:
    ContentsList(MirrorRegistry* registry, const vector<ContentsKind>& kinds) : registry(registry), kinds(kinds) {
        CallbackList::create(listeners);
        if (AMirror* root = registry->rootList())
            watch.push_back(root->enumeration()->subscribe([this](ListChange, BaseObject*) { rebuild(); }));
        for (const ContentsKind& kind : kinds)
            if (kind.mirror)
                watch.push_back(kind.mirror->enumeration()->subscribe([this](ListChange, BaseObject*) { rebuild(); }));
        rebuild();
    }

    BaseObject* get(uint32_t id) override {
        auto found = rows.find(id);
        return found != rows.end() ? found->value.get() : nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        if (order.empty())
            return nullptr;
        if (!item)
            return get(order[0]);
        for (size_t at = 0; at + 1 < order.size(); ++at)
            if (order[at] == item->id)
                return get(order[at + 1]);
        return nullptr;
    }
    uint32_t getParentId(BaseObject* item) override { return static_cast<ContentsRow*>(item)->parent; }
    // The resource cache keeps the pictures for the life of the process.
    Icon* getIcon(BaseObject* item) override {
        int picture = static_cast<ContentsRow*>(item)->picture;
        return picture ? getResourceCache()->getIcon(picture) : nullptr;
    }
    Bitmap* getBitmap(BaseObject* item) override {
        int picture = static_cast<ContentsRow*>(item)->picture;
        return picture ? getResourceCache()->getMenuBitmap(picture) : nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return listeners->connect(callback); }

private:
    string typeOf(BaseObject* object, bool rootEntry) {
        if (rootEntry)
            return registry->entryAccess() ? registry->entryAccess()->typeOf(object) : string();
        return static_cast<ObjectList*>(object)->type;
    }

    bool listed(BaseObject* object, const string& type) {
        return !isHiddenId(object->id) && getContentTypeRegistry()->isListed(type);
    }

    void add(BaseObject* source, uint32_t id, uint32_t parent, int picture) {
        RefPtr<ContentsRow> row = new ContentsRow;
        row->id = id;
        row->name = source->name;
        row->source = source;
        row->parent = parent;
        row->picture = picture;
        fresh[id] = row;
        freshOrder.push_back(id);
    }

    void rebuild() {
        fresh.clear();
        freshOrder.clear();
        // The kind entries by their type name, for the parents.
        map<string, uint32_t> entryOf;
        if (AMirror* root = registry->rootList())
            for (BaseObject* entry = root->next(nullptr); entry; entry = root->next(entry)) {
                string type = typeOf(entry, true);
                if (!listed(entry, type))
                    continue;
                entryOf[type] = entry->id;
                add(entry, entry->id, BaseObject::noId, entryPicture(type));
            }
        for (size_t kind = 0; kind < kinds.size(); ++kind) {
            AMirror* mirror = kinds[kind].mirror.get();
            if (!mirror)
                continue;
            for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object)) {
                string type = typeOf(object, false);
                if (!listed(object, type))
                    continue;
                uint64_t key = uint64_t(kind) << 32 | object->id;
                auto known = ids.find(key);
                uint32_t id = known != ids.end() ? known->value : nextId++;
                ids[key] = id;
                add(object, id, kindParent(kinds[kind], entryOf), 0);
            }
        }
        rows.swap(fresh);
        fresh.clear();
        order = freshOrder;
        listeners->emit(ListChange::reset, nullptr);
    }

    // The root entry of the kind's own type ("Panel" for a panel...).
    uint32_t kindParent(const ContentsKind& kind, const map<string, uint32_t>& entryOf) {
        auto parent = entryOf.find(string(kind.type));
        return parent != entryOf.end() ? parent->value : BaseObject::noId;
    }

    RefPtr<MirrorRegistry> registry;
    vector<ContentsKind> kinds;
    vector<RefPtr<Subscription>> watch;
    RefPtr<CallbackList> listeners;
    map<uint32_t, RefPtr<ContentsRow>> rows;
    vector<uint32_t> order;
    map<uint32_t, RefPtr<ContentsRow>> fresh;
    vector<uint32_t> freshOrder;
    map<uint64_t, uint32_t> ids;
    uint32_t nextId = 0x40000000;
};

}  // namespace

BaseObject* contentsSource(BaseObject* row) {
    if (!row || string(row->getTypeName()) != "Contents Row")
        return nullptr;
    return static_cast<ContentsRow*>(row)->source.get();
}

TypePanel::TypePanel(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, nullptr, session ? session->confirmer() : nullptr,
                     session && session->registry() ? session->registry()->rootView() : nullptr,
                     getObjectOpener(session), "Contents", ClipboardReader(), session),
      session(session), panelSubscriptions(createSubscriptionList()) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    addToolbar();
    if (registry) {
        vector<ContentsKind> kinds;
        kinds.push_back({getMirror<Panel>(registry), "Panel"});
        kinds.push_back({getMirror<NetworkMap>(registry), "Network Map"});
        kinds.push_back({getMirror<AddressList>(registry), "Address List"});
        kinds.push_back({getMirror<Chart>(registry), "Chart"});
        contentsList = new ContentsList(registry, kinds);
        getTable()->setSource(contentsList.get());
        getTable()->applyFilters();
    }

    ButtonBar* bar = getTable()->getMainBar();
    ResourceCache* pictures = getResourceCache();
    bar->addIconItem(buttonUndo, "Nothing to undo", pictures->getIcon(iconUndo), pictures->getIcon(iconUndoGrey));
    bar->addIconItem(buttonRedo, "Nothing to redo", pictures->getIcon(iconRedo), pictures->getIcon(iconRedoGrey));
    bar->addSpacer(502);
    bar->addItem(buttonSettings, "Settings", nullptr, nullptr, "Server settings");
    bar->addSpacer(504);
    panelSubscriptions->subscribe(bar->getClickEvent(buttonUndo), this, &TypePanel::onUndoButton);
    panelSubscriptions->subscribe(bar->getClickEvent(buttonRedo), this, &TypePanel::onRedoButton);
    panelSubscriptions->subscribe(bar->getClickEvent(buttonSettings), this, &TypePanel::onSettings);

    getTable()->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Contents",
                          ColumnArgs(150).takesFreeWidth());
    Table* rows = getTable()->getTable();
    panelSubscriptions->subscribe(rows->getClickEvent(), this, &TypePanel::onClick);
    panelSubscriptions->subscribe(rows->getActivateEvent(), this, &TypePanel::onActivate);
    panelSubscriptions->subscribe(rows->getDragEvent(), this, &TypePanel::onDrag);
    panelSubscriptions->subscribe(rows->getContextMenuEvent(), this, &TypePanel::onRowMenu);
    panelSubscriptions->subscribe(rows->getMenuCommandEvent(), this, &TypePanel::onRowCommand);
    applyButtons();
    bar->setItemEnabled(buttonSettings, false);

    if (!registry)
        return;
    configMirror = getMirror<Config>(registry);
    historyMirror = getMirror<HistoryAction>(registry);
    addNotesColumn();
    refresher = new MirrorRefresher;
    if (configMirror)
        refresher->add(configMirror.get(), EnumCallback());
    if (historyMirror)
        refresher->add(historyMirror.get(), [this](ListChange code, BaseObject* action) {
            onHistoryChanged(code, action);
        });
    refresher->start(listenerOf(this, &TypePanel::onLoaded).get());
}

TypePanel::~TypePanel() {
    panelSubscriptions = nullptr;
    refresher = nullptr;
}

uint32_t TypePanel::behaviour() {
    Config* config = findSessionConfig(session.get());
    return config ? config->contentsPaneBehavior : uint32_t(ConfigContentsPaneBehavior::singleClickOpen);
}

void TypePanel::applyButtons() {
    ButtonBar* bar = getTable()->getMainBar();
    bar->setItemEnabled(buttonUndo, history.undoEnabled);
    bar->setItemEnabled(buttonRedo, history.redoEnabled);
    if (!history.undoTip.empty())
        bar->setItemTooltip(buttonUndo, history.undoTip);
    if (!history.redoTip.empty())
        bar->setItemTooltip(buttonRedo, history.redoTip);
}

void TypePanel::onLoaded(IEvent*) {
    loaded = true;
    history.update(historyMirror.get());
    applyButtons();
    getTable()->getMainBar()->setItemEnabled(buttonSettings, true);
}

void TypePanel::onHistoryChanged(ListChange code, BaseObject* action) {
    if (!loaded)
        return;
    history.change(historyMirror.get(), code, action);
    applyButtons();
}

void TypePanel::onUndoButton(IEvent*) {
    if (Confirmer* confirmer = session ? session->confirmer() : nullptr)
        confirmer->undo();
}

void TypePanel::onRedoButton(IEvent*) {
    if (Confirmer* confirmer = session ? session->confirmer() : nullptr)
        confirmer->redo();
}

void TypePanel::onSettings(IEvent*) {
    if (!configMirror || !configMirror->next(nullptr)) {
        debugLog() << "contents: no server configuration to open" << endl;
        return;
    }
    // One settings window per session: an open one comes forward.
    openServerSettings(session.get(), window());
}

void TypePanel::onClick(RowEvent* event) {
    BaseObject* source = contentsSource(event->getObject());
    if (source && behaviour() == ConfigContentsPaneBehavior::singleClickOpen)
        callOpen(source);
}

void TypePanel::onActivate(RowEvent* event) {
    BaseObject* source = contentsSource(event->getObject());
    if (source && behaviour() != ConfigContentsPaneBehavior::singleClickOpen)
        callOpen(source);
}

void TypePanel::onDrag(RowEvent* event) {
    if (BaseObject* source = contentsSource(event->getObject()))
        callDrag(source);
}

void TypePanel::onRowMenu(MenuEvent* menu) {
    if (contentsSource(menu->getObject()))
        menu->getMenu()->addItem(commandOpenSeparately, "Open Separately", false);
}

void TypePanel::onRowCommand(MenuChoice* choice) {
    if (choice->getId() != commandOpenSeparately || getTable()->isDeviceCommand(*choice))
        return;
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    if (ids.size() != 1 || !contentsList)
        return;
    BaseObject* source = contentsSource(contentsList->get(ids[0]));
    if (source && session)
        openPanelWindow(session.get(), session->windowSettings(), window(), source->id);
}

RefPtr<IPaneContent> createTypePanel(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!session || !list)
        return nullptr;
    return new TypePanel(session, parent);
}
