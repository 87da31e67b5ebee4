#include "gui/win32.h"

#include "client/views/chartviews.h"

#include "base/event.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "client/charts/chartlook.h"
#include "client/framework/clientcells.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/convertorviews.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/panecontent.h"
#include "client/framework/sessionopener.h"
#include "client/views/chartslots.h"
#include "client/views/rowcells.h"
#include "client/views/sessionlists.h"
#include "client/views/settingschoices.h"
#include "client/views/storagesettings.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/objectfilter.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/table.h"
#include "gui/tabbedpane.h"

namespace {

// The lists that start sorted by their second column, ascending.
void sortBySecondColumn(ObjectTable* objects) {
    objects->getTable()->setSortOrder(vector<uint32_t>{2, 1});
}

bool isSingleStored(ObjectArray* objects) {
    return objects && !objects->isMultiple() && objects->at(0)->getId() != BaseObject::noId;
}

RefPtr<IPaneContent> chartsContent(ClientSession* session, IWindow* parent, ObjectList*) {
    return session ? new ChartsPanel(session, parent) : nullptr;
}

RefPtr<IPaneContent> dataSourcesContent(ClientSession* session, IWindow* parent, ObjectList*) {
    return sessionMirror<DataSource>(session) ? new DataSourceList(session, parent) : nullptr;
}

RefPtr<IBase> chartEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new ChartEditor(session, parent, mirror, objects);
}

RefPtr<IBase> chartLineEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new ChartLineEditor(session, parent, mirror, objects);
}

RefPtr<IBase> dataSourceEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new DataSourceEditor(session, parent, mirror, objects);
}

}  // namespace

ChartList::ChartList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<Chart>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Charts", TypeListWindow::ClipboardReader(), session) {
    addToolbar();
    getTable()->addColumn(nameCell(), "Name", ColumnArgs(250).takesFreeWidth());
    addNotesColumn();
    dragSubscription = subscribe(getTable()->getTable()->getDragEvent(), this, &ChartList::onDrag);
}

ChartList::~ChartList() {
    dragSubscription = nullptr;
}

void ChartList::activateObject(BaseObject* object) {
    if (openCallback)
        callOpen(object);
    else
        TypeListWindow::activateObject(object);
}

void ChartList::onDrag(RowEvent* event) {
    if (BaseObject* object = event->getObject())
        callDrag(object);
}

DataSourceList::DataSourceList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<DataSource>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Data Sources", TypeListWindow::ClipboardReader(), session) {
    ObjectTable* objects = getTable();
    objects->addMemberFilter("Type", memberOffset(&DataSource::type), getEnum(dataSourceTypeChoices), false);
    addToolbar();
    objects->addColumn(nameCell(), "Name", ColumnArgs(250).takesFreeWidth());
    RefPtr<Convertor> typeNames = createSelectionConvertor(getEnum(dataSourceTypeChoices));
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&DataSource::type)), typeNames.get()),
                       "Type", ColumnArgs(80));
    objects->addColumn(createTextCell(uint32_t(memberOffset(&DataSource::lastValue))), "Last Value", ColumnArgs(100));
    addNotesColumn();
    sortBySecondColumn(objects);
}

ChartLineList::ChartLineList(ClientSession* session, IWindow* parent, uint32_t chartId)
    : TypeListWindow(parent, sessionMirror<ChartLine>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Chart Lines", TypeListWindow::ClipboardReader(), session),
      session(session),
      chartId(chartId) {
    ObjectTable* objects = getTable();
    objects->setBaseFilter(fieldEqualsFilter(memberOffset(&ChartLine::chartID), chartId).get());
    // The lines keep the chart's order (the flags turn the order mode on).
    addToolbar();
    IEnum* sources = mirrorRows(sessionMirror<DataSource>(session));
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&ChartLine::sourceID)), sources), "Source",
                       ColumnArgs(200).takesFreeWidth());
    addNotesColumn();
    Table* rows = objects->getTable();
    rows->setPreferredWidth(350);
    rows->setPreferredRows(6);
    sortBySecondColumn(objects);
}

void ChartLineList::addObject() {
    AMirror* mirror = sessionMirror<ChartLine>(session.get());
    ObjectOpener* opener = getObjectOpener(session.get());
    if (!mirror || !opener)
        return;
    RefPtr<ChartLine> made = static_cast<ChartLine*>(mirror->createObject().get());
    made->chartID = chartId;
    opener->openObject(mirror, made.get(), getBody());
}

ChartsPanel::ChartsPanel(ClientSession* session, IWindow* parent) : TabbedPanel(parent) {
    if (!tabs())
        return;
    IWindow* page = tabs()->getWindow();
    if (sessionMirror<Chart>(session))
        addTab("Charts", new ChartList(session, page));
    if (sessionMirror<DataSource>(session))
        addTab("Data Sources", new DataSourceList(session, page));
}

ChartEditor::ChartEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(mirror, session->confirmer(), objects)
                               .tabbed(isSingleStored(objects))
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    BaseObject* working = getEdit()->getWorkingCopy();
    ObjectForm* form = getForm();
    bool single = isSingleStored(objects);
    if (single)
        form->addPage("General", 1);
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    // A chart the server does not know yet has no lines to show.
    if (single && sessionMirror<ChartLine>(session)) {
        TabbedPane* pages = form->getTabbedPane();
        lines = new ChartLineList(session, pages->getWindow(), objects->at(0)->getId());
        pages->addTab("Elements", contentWindow(lines.get()));
    }
    load();
}

ChartEditor::~ChartEditor() {
    lines = nullptr;
}

ChartLineEditor::ChartLineEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(mirror, session->confirmer(), objects)
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    ChartLine* working = static_cast<ChartLine*>(getEdit()->getWorkingCopy());
    if (working->id == BaseObject::noId) {
        // A new line takes the next of the server's line colours.
        Config* config = session->getConfig();
        Config fallback;
        uint32_t color = chartLineColor((config ? config : &fallback)->chartLineColors, mirror ? mirror->size() : 0);
        working->lineColor = color;
        working->fillColor = color;
    }
    AMirror* sources = sessionMirror<DataSource>(session);
    addMemberView(createObjectChoiceView("Source", &working->sourceID, session, sources, mirrorRows(sources)),
                  memberOffset(&ChartLine::sourceID));
    addMemberView(createComboView("Line Style", &working->lineStyle, getEnum(chartLineLineStyleChoices)),
                  memberOffset(&ChartLine::lineStyle));
    addMemberView(createColorField("Line Color", &working->lineColor, session), memberOffset(&ChartLine::lineColor));
    addMemberView(createNumberFieldView("Line Opacity", &working->lineOpacity, 10, 0, 100),
                  memberOffset(&ChartLine::lineOpacity), "%");
    addMemberView(createColorField("Fill Color", &working->fillColor, session), memberOffset(&ChartLine::fillColor));
    addMemberView(createNumberFieldView("Fill Opacity", &working->fillOpacity, 10, 0, 100),
                  memberOffset(&ChartLine::fillOpacity), "%");
    load();
}

DataSourceEditor::DataSourceEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(mirror, session->confirmer(), objects)
                               .tabbed()
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    DataSource* working = static_cast<DataSource*>(getEdit()->getWorkingCopy());
    ObjectForm* form = getForm();
    form->addPage("General", 1);
    addMemberView(createCheckView("Enabled", &working->enabled), memberOffset(&DataSource::enabled));
    if (working->type == DataSourceType::builtin) {
        // The server names and measures its own sources.
        addMemberView(createTextInfoView("Name", &working->name), memberOffset(&BaseObject::name));
        addMemberView(createTextInfoView("Unit", &working->unit), memberOffset(&DataSource::unit));
    } else {
        addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
        addMemberView(createTextFieldView("Unit", &working->unit, 0, 255), memberOffset(&DataSource::unit));
        RefPtr<IEnum> devices = createMirrorChoices(sessionMirror<Device>(session), "none");
        addMemberView(createComboView("Device", &working->functionDevice, devices.get()),
                      memberOffset(&DataSource::functionDevice));
        RefPtr<Convertor> text = createTextConvertor();
        addMemberView(createFieldView("Code", &working->functionCode, text.get(), 20, 4, false, nullptr),
                      memberOffset(&DataSource::functionCode));
        RefPtr<Convertor> interval = createTimeIntervalConvertor(1, 600, 1);
        addMemberView(createFieldView("Interval", &working->functionInterval, interval.get(), 14, 1, false, nullptr),
                      memberOffset(&DataSource::functionInterval));
    }
    addMemberView(createOptionalDateInfoView("Last Value Time", &working->lastValueTime, session),
                  memberOffset(&DataSource::lastValueTime));
    addMemberView(createTextInfoView("Last Value", &working->lastValue), memberOffset(&DataSource::lastValue));
    uint32_t* kept[4] = {&working->keepTimeRaw, &working->keepTime10min, &working->keepTime2hour,
                         &working->keepTime1day};
    const size_t keptOffsets[4] = {memberOffset(&DataSource::keepTimeRaw), memberOffset(&DataSource::keepTime10min),
                                   memberOffset(&DataSource::keepTime2hour), memberOffset(&DataSource::keepTime1day)};
    storage = new StorageSettings(session, form, kept, true);
    for (int level = 0; level < 4; ++level)
        addMemberOffset(storage->keepTimeView(level), keptOffsets[level]);
    if (isSingleStored(objects)) {
        TabbedPane* pages = form->getTabbedPane();
        chart = getViewCharts()->createSourceChart(session, pages->getWindow(), objects->at(0)->getId());
        if (chart)
            pages->addTab("Chart", contentWindow(chart.get()));
    }
    load();
}

DataSourceEditor::~DataSourceEditor() {
    // The chart's binder goes with its pane, before the rows it sits
    // beside.
    chart = nullptr;
    storage = nullptr;
}

void registerChartViews() {
    ContentTypeRegistry* contents = getContentTypeRegistry();
    contents->registerType("Data Source", &dataSourcesContent, false);
    contents->registerType("Chart", &chartsContent, true);
    registerObjectEditor("Chart", &chartEditor);
    registerObjectEditor("Chart Line", &chartLineEditor);
    registerObjectEditor("Data Source", &dataSourceEditor);
}

void unregisterChartViews() {
    ContentTypeRegistry* contents = getContentTypeRegistry();
    contents->unregisterType("Data Source");
    contents->unregisterType("Chart");
    for (const char* type : {"Chart", "Chart Line", "Data Source"})
        registerObjectEditor(type, nullptr);
}
