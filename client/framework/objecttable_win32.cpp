#include "gui/win32.h"

#include "client/framework/objecttable.h"

#include "base/log.h"
#include "base/membercallback.h"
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
#include "client/framework/objecttabledrops.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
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

ObjectTable::ObjectTable(IBase* parent, ClientSession* session, IEnum* source, const char* name)
    : session(session),
      source(source ? source : getEmptyEnum()),
      name(name ? name : ""),
      changeEvent(new Dependee),
      subscriptions(createSubscriptionList()),
      exportRequest(CommonDialogs::noRequest) {
    body = createBorderPane(parent);
    persistence = createPersistentDependence(body.get(), this);
    table = createTable(body.get());
    body->setCenter(table->getWindow());
    subscriptions->subscribe(table->getWindow()->getDestroyEvent(), this, &ObjectTable::onTableDestroyed);
    subscriptions->subscribe(table->getStateChangedEvent(), this, &ObjectTable::onStateChanged);
    wireDevices();
    toolRow = createFlowPane(body.get(), FlowPaneArgs().spacing(6).noStretch());
    body->setTop(toolRow.get());
    mainBar = createButtonBar(toolRow.get());
    mainBar->setMargins(Rect(2, 2, 2, 2));
    dock = createDockArea(body.get(), 1);
    addButton(mainBar.get(), commandFind, "Find", iconFind);
    RefPtr<EventListener> find = listenerOf(this, &ObjectTable::onFindButton);
    subscriptions->subscribe(mainBar->getClickEvent(commandFind), find);
    subscriptions->subscribe(table->getKeyEvent('F', commandFind), find);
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

void ObjectTable::addColumn(const RefPtr<ICellRenderer>& renderer, const char* title, const ColumnArgs& args) {
    Column column;
    column.id = uint32_t(columns.size() + 1);
    column.title = title ? title : "";
    column.renderer = renderer;
    column.width = args.width;
    column.visible = args.visible;
    columns.push_back(column);
    table->addColumn(renderer, column.title.c_str(), args);
    if (columns.size() == 2) {
        columnBar = createButtonBar(toolRow.get());
        columnBar->setMargins(Rect(0, 2, 2, 2));
        addButton(columnBar.get(), commandSelectColumns, "Select Columns", iconSelectColumns);
        columnBar->setItemDropDown(commandSelectColumns, true);
        subscriptions->subscribe(columnBar->getClickEvent(commandSelectColumns), this, &ObjectTable::onSelectColumns);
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

void ObjectTable::addPrintButtons() {
    if (!session)
        return;
    addButton(mainBar.get(), commandPrint, "Print", iconPrint);
    RefPtr<EventListener> printAction = listenerOf(this, &ObjectTable::onPrint);
    subscriptions->subscribe(mainBar->getClickEvent(commandPrint), printAction);
    subscriptions->subscribe(table->getKeyEvent('P', commandPrint), printAction);
    addButton(mainBar.get(), commandExportCsv, "Export CSV", iconExportCsv);
    subscriptions->subscribe(mainBar->getClickEvent(commandExportCsv), this, &ObjectTable::onExportCsv);
    layoutToolRow();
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

void ObjectTable::onColumnChosen(MenuChoice* choice) {
    pendingMenu = nullptr;
    uint32_t id = uint32_t(choice->getId());
    if (id >= 1 && id <= columns.size())
        setColumnVisible(id, !columns[id - 1].visible);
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

void ObjectTable::onExportPath(DialogResult* result) {
    exportRequest = CommonDialogs::noRequest;
    if (!result || !result->isOk())
        return;
    if (!exportCsv(result->getPath()))
        showMessageBox(body.get(), "Export CSV", "The file " + result->getPath() + " could not be written.", nullptr);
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
