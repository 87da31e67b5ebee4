#include "gui/win32.h"

#include "client/framework/objecttable.h"

#include "base/log.h"
#include "base/membercallback.h"
#include "base/numbertext.h"
#include "base/subscriptionlist.h"
#include "client/framework/commondialogs.h"
#include "client/framework/csvwriter.h"
#include "client/framework/cellprinter.h"
#include "client/framework/devicemenu.h"
#include "client/framework/dockarea.h"
#include "client/framework/exportformat.h"
#include "client/framework/findbar.h"
#include "client/framework/findstate.h"
#include "client/framework/fontmanager.h"
#include "client/framework/printdocument.h"
#include "client/framework/printtable.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/session/transferlist.h"
#include "common/filetools.h"
#include "gui/dragdrop.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/filteredenum.h"
#include "common/objectfilter.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/menu.h"
#include "gui/messagebox.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/table.h"
#include "gui/window.h"

#include <string.h>

namespace {

const int iconFind = 2110;
const int iconPrint = 2119;
const int iconExportCsv = 2134;
const int iconSelectColumns = 2116;

RefPtr<EventListener> listenerOf(ObjectTable* table, void (ObjectTable::*member)(IEvent*)) {
    return createMemberCallback<EventListener>(table, member);
}

// A column's renderer as the printed table asks for it.
class RendererPrinter : public ICellPrinter {
public:
    explicit RendererPrinter(ICellRenderer* renderer) : renderer(renderer) {}
    void print(cairo_t* cr, BaseObject* object, int rowIndex, const Rect& cell) override {
        renderer->print(cr, object, rowIndex, cell);
    }

private:
    RefPtr<ICellRenderer> renderer;
};

}  // namespace

// The table's drop handler: files dropped on a row go to the row's device.
class ObjectTable::Drops : public RefCounted, public IDropHandler {
public:
    explicit Drops(ObjectTable* owner) : owner(owner) {}
    void retain() override { RefCounted::retain(); }
    void release() override { RefCounted::release(); }
    IBase* getIface(uint32_t) override { return nullptr; }

    uint32_t dragOver(IBase*, IDataObject* data, const Point& point) override {
        if (!owner)
            return 0;
        owner->dropDevice = BaseObject::noId;
        if (!hasFormat(data, CF_HDROP))
            return 0;
        Table* table = owner->table.get();
        TableRow* row = table->rowAt(point);
        if (!row)
            return 0;
        owner->menuColumn = table->getHeader()->userColumnAt(point);
        owner->dropDevice = owner->findRowDevice(row->object, owner->menuColumn);
        // A copy, with the row lit.
        return owner->dropDevice == BaseObject::noId ? 0 : 0x41;
    }
    bool drop(IBase*, IDataObject* data, const Point&) override {
        if (!owner || owner->dropDevice == BaseObject::noId)
            return true;
        RefPtr<DroppedFileIterator> files = createDroppedFileIterator(data);
        vector<string> paths;
        for (string path = files->next(); !path.empty(); path = files->next())
            paths.push_back(path);
        owner->uploadFiles(owner->dropDevice, paths);
        return true;
    }
    void dragLeave(IBase*, IDataObject*) override {}

    ObjectTable* owner;
};

ObjectTable::ObjectTable(IBase* parent, ClientSession* session, IEnum* source, const char* name)
    : session(session),
      source(source ? source : getEmptyEnum()),
      name(name ? name : ""),
      changeEvent(new Dependee),
      subscriptions(createSubscriptionList()),
      exportRequest(CommonDialogs::noRequest) {
    body = createBorderPane(parent, 0, 0);
    persistence = createPersistentDependence(body.get(), this);
    table = createTable(body.get());
    body->setCenter(table->getWindow());
    subscriptions->subscribe(table->getWindow()->getDestroyEvent(),
                             createMemberCallback<EventListener>(this, &ObjectTable::onTableDestroyed));
    subscriptions->subscribe(table->getStateChangedEvent(),
                             createMemberCallback<EventListener>(this, &ObjectTable::onStateChanged));
    deviceMenu = new DeviceMenu(session, DeviceMenu::Commands{commandAddDevice, commandDeviceSettings,
                                                              commandShowOnMap, commandTools});
    drops = new Drops(this);
    table->setDropHandler(drops.get());
    subscriptions->subscribe(table->getContextMenuEvent(), listenerOf(this, &ObjectTable::onDeviceMenu));
    subscriptions->subscribe(table->getMenuCommandEvent(), listenerOf(this, &ObjectTable::onDeviceCommand));
    toolRow = createFlowPane(body.get(), 6, true);
    body->setTop(toolRow.get());
    mainBar = createButtonBar(toolRow.get(), false);
    mainBar->setMargins(Rect(2, 2, 2, 2));
    dock = createDockArea(body.get(), 1);
    addButton(mainBar.get(), commandFind, "Find", iconFind);
    RefPtr<EventListener> find = listenerOf(this, &ObjectTable::onFindButton);
    subscriptions->subscribe(mainBar->getClickEvent(commandFind), find.get());
    subscriptions->subscribe(table->getKeyEvent('F', commandFind), find.get());
    applyFilters();
}

ObjectTable::~ObjectTable() {
    findSubscription = nullptr;
    if (exportRequest != CommonDialogs::noRequest && getCommonDialogs())
        getCommonDialogs()->cancel(exportRequest);
    subscriptions = nullptr;
    persistence = nullptr;
}

IBase* ObjectTable::getIface(uint32_t number) {
    if (number == windowInterface)
        return body ? body->getWindow() : nullptr;
    if (number == tableInterface)
        return static_cast<IWindowOwner*>(table.get());
    return nullptr;
}

void ObjectTable::addButton(ButtonBar* bar, int id, const char* tooltip, int icon) {
    // Until the program carries the picture, the button shows its name.
    if (Icon* picture = getResourceCache()->getIcon(icon))
        bar->addIconItem(id, tooltip, picture, nullptr);
    else
        bar->addItem(id, tooltip, nullptr, nullptr, tooltip);
}

void ObjectTable::addColumn(ICellRenderer* renderer, const char* title, int width, bool visible, bool hideTitle) {
    Column column;
    column.id = uint32_t(columns.size() + 1);
    column.title = title ? title : "";
    column.renderer = renderer;
    column.width = width;
    column.visible = visible;
    columns.push_back(column);
    table->addColumn(renderer, hideTitle ? "" : column.title.c_str(), width, visible);
    if (columns.size() == 2) {
        columnBar = createButtonBar(toolRow.get(), false);
        columnBar->setMargins(Rect(0, 2, 2, 2));
        addButton(columnBar.get(), commandSelectColumns, "Select Columns", iconSelectColumns);
        columnBar->setItemDropDown(commandSelectColumns, true);
        subscriptions->subscribe(columnBar->getClickEvent(commandSelectColumns),
                                 listenerOf(this, &ObjectTable::onSelectColumns));
        layoutToolRow();
    }
}

void ObjectTable::layoutToolRow() {
    // Until the body has a size the row has none either, and the first size
    // lays it out with everything added by then.
    IWindow* window = body ? body->getWindow() : nullptr;
    if (window && !window->getRect().isEmpty())
        toolRow->layout();
}

void ObjectTable::addFilter(const char* caption, RelatedCounter* values) {
    Filter filter;
    filter.values = values;
    filter.caption = createLabel(toolRow.get(), string(caption) + ":", false);
    filter.choices = prependEnumItem(values, -1, "all");
    filter.box = createComboBox(toolRow.get(), filter.choices.get(), false, false, nullptr, 0, 0);
    filter.box->setValue(BaseObject::noId);
    subscriptions->subscribe(filter.box->getSelectEvent(), listenerOf(this, &ObjectTable::onFilterChosen));
    filters.push_back(filter);
    // The bars stay after the filters.
    if (IWindow* window = mainBar->getWindow())
        window->placeAfter(filter.box->getWindow());
    if (columnBar && columnBar->getWindow())
        columnBar->getWindow()->placeAfter(mainBar->getWindow());
    layoutToolRow();
}

void ObjectTable::addMemberFilter(const char* caption, size_t memberOffset, IEnum* values, bool listMember) {
    RefPtr<IEnum> rows = baseRows();
    RefPtr<RelatedCounter> counter = createRelatedCounter(rows.get(), memberOffset, values, listMember);
    addFilter(caption, counter.get());
}

RefPtr<IEnum> ObjectTable::baseRows() {
    return RefPtr<IEnum>(filterEnum(source.get(), baseFilter.get()));
}

void ObjectTable::setBaseFilter(ObjectFilter* filter) {
    baseFilter = filter;
    RefPtr<IEnum> rows = baseRows();
    for (Filter& entry : filters)
        entry.values->setObjects(rows.get());
    applyFilters();
}

void ObjectTable::applyFilters() {
    RefPtr<ObjectFilter> combined = baseFilter;
    for (Filter& entry : filters) {
        uint32_t value = BaseObject::noId;
        if (!entry.box->getValue(&value) || value == BaseObject::noId)
            continue;
        entry.values->select(value);
        combined = andFilter(combined.get(), entry.values->getFilter());
    }
    // A new choice changes the view the table shows: the rows it lets in
    // arrive, those it keeps out leave, the selection and the scroll
    // position of the rest stay.
    if (shown) {
        shown->setFilter(combined.get());
        return;
    }
    shown = new FilteredEnum(source.get(), combined.get());
    table->setSource(shown.get());
}

void ObjectTable::addPrintButtons() {
    if (!session)
        return;
    addButton(mainBar.get(), commandPrint, "Print", iconPrint);
    RefPtr<EventListener> printAction = listenerOf(this, &ObjectTable::onPrint);
    subscriptions->subscribe(mainBar->getClickEvent(commandPrint), printAction.get());
    subscriptions->subscribe(table->getKeyEvent('P', commandPrint), printAction.get());
    addButton(mainBar.get(), commandExportCsv, "Export CSV", iconExportCsv);
    subscriptions->subscribe(mainBar->getClickEvent(commandExportCsv), listenerOf(this, &ObjectTable::onExportCsv));
    layoutToolRow();
}

void ObjectTable::addAddressMember(size_t memberOffset) {
    members.push_back(Member{false, memberOffset});
}

void ObjectTable::addDeviceMember(size_t memberOffset) {
    members.push_back(Member{true, memberOffset});
}

bool ObjectTable::findRowTarget(BaseObject* object, int column, DeviceTarget& target) {
    if (!object || members.empty())
        return false;
    // With several members: the one whose column is nearest to the column
    // clicked (the first on a tie).
    const Member* chosen = &members[0];
    if (members.size() > 1) {
        int best = 1000;
        for (const Member& member : members) {
            for (const Column& entry : columns) {
                if (entry.renderer->getMemberOffset() != member.offset)
                    continue;
                int distance = int(entry.id) - 1 - column;
                distance = distance < 0 ? -distance : distance;
                if (distance < best) {
                    best = distance;
                    chosen = &member;
                }
            }
        }
    }
    target.byId = chosen->device;
    memcpy(&target.value, reinterpret_cast<const char*>(object) + chosen->offset, sizeof target.value);
    return true;
}

uint32_t ObjectTable::findRowDevice(BaseObject* object, int column) {
    DeviceTarget target{false, 0};
    if (!findRowTarget(object, column, target))
        return BaseObject::noId;
    if (target.byId)
        return target.value;
    RefPtr<Device> device = deviceMenu->findDevice(target);
    return device ? device->id : BaseObject::noId;
}

unsigned ObjectTable::uploadFiles(uint32_t device, const vector<string>& paths) {
    TransferList* transfers = session ? session->transferList() : nullptr;
    if (!transfers || device == BaseObject::noId || paths.empty())
        return 0;
    // A fresh folder, so that copies of equal names never meet.
    string base = getTempDirectory();
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    string folder;
    for (uint32_t attempt = 0; attempt < 1000; ++attempt) {
        folder = base + "tablepastedata" + u64ToString(attempt);
        if (!fileExists(folder) && createDirectory(folder))
            break;
        folder.clear();
    }
    if (folder.empty()) {
        debugLog() << "no temporary folder for the dropped files" << endl;
        return 0;
    }
    unsigned queued = 0;
    for (const string& path : paths) {
        size_t slash = path.find_last_of("\\/");
        string copy = folder + "\\" + (slash == string::npos ? path : path.substr(slash + 1));
        if (!copyNode(path, copy))
            debugLog() << "could not copy " << path << endl;
        transfers->upload(device, true, copy, BaseObject::noId, true);
        ++queued;
    }
    if (isDirectoryEmpty(folder))
        deleteDirectory(folder);
    return queued;
}

void ObjectTable::onDeviceMenu(IEvent* event) {
    MenuEvent* menuEvent = static_cast<MenuEvent*>(event);
    menuObject = menuEvent->getObject();
    menuColumn = menuEvent->getColumn();
    DeviceTarget target{false, 0};
    if (!findRowTarget(menuObject.get(), menuColumn, target))
        return;
    IMenu* menu = menuEvent->getMenu();
    if (!deviceMenu->addDeviceItems(menu, target))
        return;
    RefPtr<Device> device = deviceMenu->findDevice(target);
    deviceMenu->addTools(menu, device);
}

bool ObjectTable::isDeviceCommand(const MenuChoice& choice) const {
    int id = choice.getId();
    return deviceMenu->isTool(choice.getCommand()) || id == commandAddDevice || id == commandDeviceSettings ||
           id == commandShowOnMap;
}

void ObjectTable::onDeviceCommand(IEvent* event) {
    MenuChoice* choice = static_cast<MenuChoice*>(event);
    DeviceTarget target{false, 0};
    if (!isDeviceCommand(*choice) || !findRowTarget(menuObject.get(), menuColumn, target))
        return;
    RefPtr<ObjectTable> keep(this);
    deviceMenu->run(*choice, target, body.get());
}

ComboBox* ObjectTable::getFilterBox(size_t index) const {
    return index < filters.size() ? filters[index].box.get() : nullptr;
}

RelatedCounter* ObjectTable::getFilterValues(size_t index) const {
    return index < filters.size() ? filters[index].values.get() : nullptr;
}

void ObjectTable::selectFilterValue(size_t filter, uint32_t value) {
    if (filter >= filters.size())
        return;
    filters[filter].box->setValue(value);
    onFilterChosen(nullptr);
}

void ObjectTable::onFilterChosen(IEvent*) {
    applyFilters();
    fireChange();
}

void ObjectTable::setColumnVisible(uint32_t id, bool visible) {
    if (id == 0 || id > columns.size())
        return;
    columns[id - 1].visible = visible;
    table->setColumnVisible(int(id - 1), visible);
    fireChange();
}

bool ObjectTable::isColumnVisible(uint32_t id) const {
    return id >= 1 && id <= columns.size() && columns[id - 1].visible;
}

void ObjectTable::onSelectColumns(IEvent*) {
    RefPtr<IMenu> menu = createPopupMenu();
    for (const Column& column : columns)
        menu->addItem(int(column.id), column.title.c_str(), column.visible);
    pendingMenu = showPopupMenu(menu.get(), listenerOf(this, &ObjectTable::onColumnChosen).get(), Point(), 0);
}

void ObjectTable::onColumnChosen(IEvent* event) {
    pendingMenu = nullptr;
    MenuChoice* choice = static_cast<MenuChoice*>(event);
    uint32_t id = uint32_t(choice->getId());
    if (id >= 1 && id <= columns.size())
        setColumnVisible(id, !columns[id - 1].visible);
}

void ObjectTable::onFindButton(IEvent*) {
    toggleFind();
}

void ObjectTable::toggleFind() {
    RefPtr<ObjectTable> self(this);
    if (findBar) {
        closeFind();
        return;
    }
    findBar = createFindBar(dock->getPane(), false);
    findSubscription = subscribe(findBar.get(), listenerOf(this, &ObjectTable::onFind).get());
    dock->add(findBar.get());
}

void ObjectTable::closeFind() {
    RefPtr<FindBar> bar = findBar;
    findBar = nullptr;
    findSubscription = nullptr;
    if (bar)
        dock->remove(bar.get());
}

void ObjectTable::onFind(IEvent* event) {
    RefPtr<ObjectTable> self(this);
    FindState* state = static_cast<FindEvent*>(event)->getState();
    if (state->closed)
        closeFind();
    else
        find(*state);
}

void ObjectTable::find(FindState& state) {
    // The rows as shown, also when no paint has loaded them since a reset.
    table->reloadIfNeeded();
    vector<uint32_t> selection;
    table->getSelection(selection);
    uint32_t start = selection.empty() ? BaseObject::noId : selection[0];
    bool backwards = state.backwards;
    uint32_t first = table->getAdjacentId(start, backwards);
    if (first == BaseObject::noId)
        first = table->getAdjacentId(BaseObject::noId, backwards);
    uint32_t candidate = first;
    while (candidate != BaseObject::noId) {
        BaseObject* object = shown->get(candidate);
        if (!object)
            break;
        for (const Column& column : columns) {
            if (matches(state, column.renderer->getText(object))) {
                table->selectItem(candidate);
                table->showItem(candidate);
                state.status = FindState::statusNone;
                return;
            }
        }
        candidate = table->getAdjacentId(candidate, backwards);
        if (candidate == BaseObject::noId)
            candidate = table->getAdjacentId(BaseObject::noId, backwards);
        if (candidate == first)
            break;
    }
    table->selectItem(BaseObject::noId);
    state.status = FindState::statusNotFound;
}

bool ObjectTable::exportCsv(const string& path) {
    RefPtr<CsvWriter> writer = createCsvWriter(path, shown.get());
    for (const Column& column : columns) {
        if (!column.visible)
            continue;
        RefPtr<ICellRenderer> renderer = column.renderer;
        writer->addColumn([renderer](BaseObject* object) { return renderer->getText(object); }, column.title);
    }
    return writer->finish();
}

RefPtr<DrawContext> ObjectTable::makePrintDocument() {
    // The fonts the program knows; the report font of the server's
    // configuration picks one of them.
    RefPtr<FontManager> fonts = new FontManager;
    Config* config = session ? session->getConfig() : nullptr;
    RefPtr<PrintDocument> document = new PrintDocument(fonts.get(), config, name, false);
    RefPtr<PrintTable> printed = new PrintTable(shown.get());
    for (const Column& column : columns) {
        if (column.visible)
            printed->addColumn(RefPtr<ICellPrinter>(new RendererPrinter(column.renderer.get())), column.title,
                               column.width);
    }
    document->addElement(printed.get());
    return RefPtr<DrawContext>(document.get());
}

bool ObjectTable::printTo(const string& path) {
    RefPtr<DrawContext> document = makePrintDocument();
    Point page = static_cast<PrintDocument*>(document.get())->getPageSize();
    return document->exportTo(exportPdf, path, page);
}

void ObjectTable::print() {
    // A new Print replaces a document whose dialog is still open.
    printing = makePrintDocument();
    printing->exportAs(exportPdf, name, static_cast<PrintDocument*>(printing.get())->getPageSize());
}

void ObjectTable::onPrint(IEvent*) {
    if (session)
        print();
}

void ObjectTable::onExportCsv(IEvent*) {
    CommonDialogs* dialogs = getCommonDialogs();
    if (!dialogs)
        return;
    if (exportRequest != CommonDialogs::noRequest)
        dialogs->cancel(exportRequest);
    exportListener = listenerOf(this, &ObjectTable::onExportPath);
    exportRequest = dialogs->save("Comma Separated Values", "csv", name, exportListener.get());
}

void ObjectTable::onExportPath(IEvent* event) {
    exportRequest = CommonDialogs::noRequest;
    DialogResult* result = static_cast<DialogResult*>(event);
    if (!result || !result->isOk())
        return;
    if (!exportCsv(result->getPath()))
        showMessageBox(body.get(), "Export CSV", "The file " + result->getPath() + " could not be written.", nullptr);
}

void ObjectTable::onTableDestroyed(IEvent*) {
    table->setDropHandler(nullptr);
    if (drops)
        drops->owner = nullptr;
    table->setDragSource(nullptr);
}

void ObjectTable::onStateChanged(IEvent*) {
    fireChange();
}

void ObjectTable::fireChange() {
    RefPtr<Dependee> event = changeEvent;
    event->fire();
}

void ObjectTable::saveState(Message& state) {
    vector<uint32_t> filterIds;
    for (Filter& entry : filters) {
        uint32_t value = BaseObject::noId;
        if (!entry.box->getValue(&value))
            value = BaseObject::noId;
        filterIds.push_back(value);
    }
    state.setU32Array("filterIDs", filterIds);
    vector<uint32_t> visibility;
    for (const Column& column : columns)
        visibility.push_back(column.visible ? 1 : 0);
    state.setU32Array("columnVisibility", visibility);
    table->saveState(state);
}

void ObjectTable::loadState(const Message& state) {
    table->loadState(state);
    vector<uint32_t> filterIds = state.getU32Array("filterIDs");
    if (filterIds.size() == filters.size() && !filters.empty()) {
        for (size_t index = 0; index < filters.size(); ++index)
            filters[index].box->setValue(filterIds[index]);
        applyFilters();
    }
    vector<uint32_t> visibility = state.getU32Array("columnVisibility");
    if (visibility.size() == columns.size() && !columns.empty()) {
        for (size_t index = 0; index < columns.size(); ++index) {
            columns[index].visible = visibility[index] != 0;
            table->setColumnVisible(int(index), columns[index].visible);
        }
    }
}
