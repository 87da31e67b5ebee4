// The chart objects' lists and editors on the sample network, driven by
// real input: a data source's storage rows and their estimate (the server's
// defaults counted for unset keep times), what Apply and Ok send, a new
// function source, a chart's lines in "Elements" and a new line's colour,
// the "Charts" panel, and the charts handed to the list's owner.

#include "samplesession.h"
#include "drawncharts.h"
#include "../gui/screenshot.h"
#include "../gui/viewform.h"

#include "base/functionlistener.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/framework/panecontent.h"
#include "client/views/chartslots.h"
#include "client/views/chartviews.h"
#include "client/views/storagesettings.h"
#include "client/views/viewcharts.h"
#include "common/config.h"
#include "gui/buttonbar.h"
#include "gui/checkbox.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/optionalfieldview.h"
#include "gui/tabbedpane.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

using namespace sample;

namespace {

AMirror* loadedMirror(SampleSession& f, AMirror* mirror) {
    REQUIRE(mirror);
    REQUIRE(f.harness.runUntil([&] { return mirror->isLoaded(); }));
    return mirror;
}

// Clicks the button once the editor's poll of the rows' errors (every
// 250 ms) has enabled it.
void clickButton(ButtonBar* bar, int id) {
    REQUIRE(pumpUntil([&] { return bar->isItemEnabled(id); }, 2000));
    clickWindow(bar->getWindow(), centre(bar->getItemRect(id)));
    parkMouse();
    GuiTestSession::settleWindows();
}

// Types into the field of the row that edits the member.
void typeIntoRow(ObjectWindow* editor, size_t member, const std::u16string& text) {
    View* view = editor->memberView(member);
    REQUIRE(view);
    ITextControl* edit = static_cast<FieldView*>(view)->getEdit();
    REQUIRE(edit);
    IWindow* window = windowOfObject(edit);
    REQUIRE(window);
    clickWindow(window, Point(4, 4));
    typeInto(window, text);
}

// Ticks a keep time's box (the field becomes editable) and types into it.
void typeKeepTime(StorageSettings* storage, int level, const std::u16string& text) {
    auto* row = static_cast<OptionalFieldView*>(storage->keepTimeView(level));
    IWindow* box = row->getCheckBox()->getWindow();
    Rect area = box->getClientRect();
    clickWindow(box, Point(6, (area.top + area.bottom) / 2));
    REQUIRE(row->getCheckBox()->isChecked());
    typeInto(windowOfObject(row->getInner()->getEdit()), text);
}

// The adds that reach the server within 10 s (the first may take a while
// on a loaded machine), and none more soon after.
std::vector<std::string> awaitAdd(SampleSession& f) {
    std::vector<std::string> found;
    pumpUntil([&] {
        for (const std::string& line : f.requests(3))
            found.push_back(line);
        return !found.empty();
    }, 10000);
    pumpFor(100);
    for (const std::string& line : f.requests(3))
        found.push_back(line);
    return found;
}

std::vector<std::string> names(IEnum* rows) {
    std::vector<std::string> found;
    for (BaseObject* at = rows->next(nullptr); at; at = rows->next(at))
        found.push_back(at->name.c_str());
    return found;
}

}  // namespace

TEST_CASE("a builtin source's editor counts the server's default keep times; a typed one counts and goes alone") {
    DrawnCharts drawn;
    SampleSession f;
    AMirror* configs = loadedMirror(f, getMirror<Config>(f.registry));
    // The server keeps raw values a day unless a source says otherwise.
    f.serverChange("Server Configuration", configs->next(nullptr)->getId(),
                   [](Message& m) { m.setU32("chartValueKeepTimeRaw", 86400); });
    REQUIRE(f.session->getConfig()->chartValueKeepTimeRaw == 86400);
    AMirror* sources = loadedMirror(f, getMirror<DataSource>(f.registry));
    BaseObject* source = named(sources, "gw-office ping");
    RefPtr<ObjectArray> objects = new ObjectArray(source);
    RefPtr<DataSourceEditor> editor = openEditor<DataSourceEditor>(f, sources, objects.get());
    StorageSettings* storage = editor->getStorage();
    REQUIRE(storage);
    // 8640 raw + 288 + 360 + 365 records of 25 bytes.
    CHECK(storage->estimatedSize() == 241325);
    // The server names and measures its own sources: no fields for them.
    CHECK_FALSE(editor->memberView(memberOffset(&BaseObject::name))->isEnabled());
    CHECK_FALSE(editor->memberView(memberOffset(&DataSource::unit))->isEnabled());
    REQUIRE(editor->getChart());
    CHECK(editor->getForm()->getTabbedPane()->getTabCount() == 2);

    // A week of raw values: 60480 + 288 + 360 + 365 records.
    typeKeepTime(storage, 0, u"7d 00:00:00");
    CHECK(storage->estimatedSize() == 1537325);
    REQUIRE(pumpUntil([&] { return editor->getButtons()->isItemEnabled(ObjectWindow::buttonApply); }, 2000));
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "datasource-builtin");
    f.skipRequests();
    clickButton(editor->getButtons(), ObjectWindow::buttonApply);
    std::vector<std::string> sent = f.awaitRequests(4, 1);
    REQUIRE(sent.size() == 1);
    Fields fields = requestFields(sent[0]);
    // An editor sends every setting of the object it edits.
    CHECK(sentProperties(sent[0]) == "enabled functionCode functionDevice functionInterval keepTime10min keepTime1day "
                                     "keepTime2hour keepTimeRaw type unit");
    CHECK(fields["keepTimeRaw"] == u32Hex(604800));
    CHECK(fields["sys-id"] == u32Hex(source->getId()));
    CHECK(pumpUntil([&] { return static_cast<DataSource*>(sources->find(source->getId()))->keepTimeRaw == 604800; }));

    // Unticked again, the keep time is the server's default once more.
    auto* raw = static_cast<OptionalFieldView*>(storage->keepTimeView(0));
    IWindow* box = raw->getCheckBox()->getWindow();
    clickWindow(box, Point(6, box->getClientRect().height() / 2));
    CHECK_FALSE(raw->getCheckBox()->isChecked());
    CHECK(storage->estimatedSize() == 241325);
    clickButton(editor->getButtons(), ObjectWindow::buttonApply);
    sent = f.awaitRequests(4, 1);
    REQUIRE(sent.size() == 1);
    CHECK(requestFields(sent[0])["keepTimeRaw"] == u32Hex(0));
    closeEditor(editor.get());
}

TEST_CASE("a new function source: its rows take what is typed and Ok adds it; the interval stays within 1 to 600 s") {
    DrawnCharts drawn;
    SampleSession f;
    AMirror* sources = loadedMirror(f, getMirror<DataSource>(f.registry));
    RefPtr<DataSource> made = static_cast<DataSource*>(sources->createObject().get());
    RefPtr<ObjectArray> objects = new ObjectArray(made.get());
    RefPtr<DataSourceEditor> editor = openEditor<DataSourceEditor>(f, sources, objects.get());
    // Nothing stored yet: no chart.
    CHECK(editor->getChart() == nullptr);
    CHECK(editor->getForm()->getTabbedPane()->getTabCount() == 1);
    // The client's own defaults until the server says otherwise: 720 + 288
    // + 360 + 365 records.
    CHECK(editor->getStorage()->estimatedSize() == 43325);
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "datasource-new");

    typeIntoRow(editor.get(), memberOffset(&BaseObject::name), u"uplink load");
    typeIntoRow(editor.get(), memberOffset(&DataSource::unit), u"%");
    typeIntoRow(editor.get(), memberOffset(&DataSource::functionCode), u"cpu()");
    typeIntoRow(editor.get(), memberOffset(&DataSource::functionInterval), u"00:10:01");
    f.skipRequests();
    // Beyond 600 s: refused, Ok disabled and nothing sent.
    ButtonBar* buttons = editor->getButtons();
    REQUIRE(pumpUntil([&] { return !buttons->isItemEnabled(ObjectWindow::buttonOk); }, 2000));
    std::string status = editor->getStatusText().c_str();
    CHECK(status.find("Interval") != std::string::npos);
    clickWindow(buttons->getWindow(), centre(buttons->getItemRect(ObjectWindow::buttonOk)));
    pumpFor(300);
    CHECK_FALSE(editor->isClosed());
    CHECK(f.requests(3).empty());
    typeIntoRow(editor.get(), memberOffset(&DataSource::functionInterval), u"00:01:00");
    typeKeepTime(editor->getStorage(), 1, u"2d 00:00:00");
    clickButton(editor->getButtons(), ObjectWindow::buttonOk);
    std::vector<std::string> sent = awaitAdd(f);
    REQUIRE(sent.size() == 1);
    Fields fields = requestFields(sent[0]);
    CHECK(fields["sys-name"] == textHex("uplink load"));
    CHECK(fields["unit"] == textHex("%"));
    CHECK(fields["functionCode"] == textHex("cpu()"));
    CHECK(fields["functionInterval"] == u32Hex(60));
    CHECK(sentProperties(sent[0]) == "enabled functionCode functionDevice functionInterval keepTime10min keepTime1day "
                                     "keepTime2hour keepTimeRaw type unit");
    CHECK(fields["keepTime10min"] == u32Hex(172800));
    // Left unset: the server's default.
    CHECK(fields["keepTimeRaw"] == u32Hex(0));
    CHECK(fields["type"] == u32Hex(2));
    CHECK(fields["functionDevice"] == u32Hex(0xFFFFFFFFu));
    REQUIRE(pumpUntil([&] { return editor->isClosed(); }));
    CHECK(named(sources, "uplink load") != nullptr);
}

TEST_CASE("several sources edited at once show no chart; a chart's editor lists its lines in their order") {
    DrawnCharts drawn;
    SampleSession f;
    AMirror* sources = loadedMirror(f, getMirror<DataSource>(f.registry));
    RefPtr<ObjectArray> both = new ObjectArray(named(sources, "gw-office ping"));
    both->add(named(sources, "gw-servers ping"));
    RefPtr<DataSourceEditor> several = openEditor<DataSourceEditor>(f, sources, both.get());
    CHECK(several->getChart() == nullptr);
    CHECK(several->getForm()->getTabbedPane()->getTabCount() == 1);
    closeEditor(several.get());

    AMirror* charts = loadedMirror(f, getMirror<Chart>(f.registry));
    loadedMirror(f, getMirror<ChartLine>(f.registry));
    RefPtr<ObjectArray> chart = new ObjectArray(named(charts, "Router ping"));
    RefPtr<ChartEditor> editor = openEditor<ChartEditor>(f, charts, chart.get());
    ChartLineList* lines = editor->getLines();
    REQUIRE(lines);
    TabbedPane* tabs = editor->getForm()->getTabbedPane();
    REQUIRE(tabs->getTabCount() == 2);
    clickWindow(tabs->getWindow(), centre(tabs->getStrip().rects[1]));
    REQUIRE(tabs->getActive() == 1);
    parkMouse();
    GuiTestSession::settleWindows();
    CHECK(lines->getTable()->getTable()->isStrictOrder());
    IEnum* shown = lines->getTable()->getShownRows();
    int count = 0;
    for (BaseObject* at = shown->next(nullptr); at; at = shown->next(at))
        ++count;
    CHECK(count == 4);
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "chart-elements");
    closeEditor(editor.get());
}

TEST_CASE("Add in a chart's lines opens a line of that chart in the next line colour, and Ok adds it") {
    DrawnCharts drawn;
    SampleSession f;
    AMirror* charts = loadedMirror(f, getMirror<Chart>(f.registry));
    AMirror* lineMirror = loadedMirror(f, getMirror<ChartLine>(f.registry));
    loadedMirror(f, getMirror<DataSource>(f.registry));
    BaseObject* routerPing = named(charts, "Router ping");
    RefPtr<ObjectArray> chart = new ObjectArray(routerPing);
    RefPtr<ChartEditor> editor = openEditor<ChartEditor>(f, charts, chart.get());
    ChartLineList* lines = editor->getLines();
    REQUIRE(lines);
    TabbedPane* tabs = editor->getForm()->getTabbedPane();
    clickWindow(tabs->getWindow(), centre(tabs->getStrip().rects[1]));
    GuiTestSession::settleWindows();
    WindowSettings* tracker = f.session->windowSettings();
    // New objects' editors are filed under the keys below this one.
    int key = nextNewObjectKey();
    ChartLineEditor* line = nullptr;
    clickButton(lines->getTable()->getMainBar(), TypeListWindow::commandAdd);
    pumpUntil([&] {
        for (int below = 1; below <= 4 && !line; ++below)
            line = static_cast<ChartLineEditor*>(tracker->findOwner("Chart Line", key - below));
        return line != nullptr;
    });
    REQUIRE(line);
    auto* working = static_cast<ChartLine*>(line->getEdit()->getWorkingCopy());
    // The fifth line takes the fifth of the server's line colours.
    CHECK(working->lineColor == 0xC0C000u);
    CHECK(working->fillColor == 0xC0C000u);
    CHECK(working->chartID == routerPing->getId());
    SetForegroundWindow(line->getTopWindow()->getWindow()->getHandle());
    GuiTestSession::settleWindows();
    parkMouse();
    CHECK_SCREENSHOT_WITHOUT_CARET(line->getTopWindow()->getWindow(), "chartline-new");
    f.skipRequests();
    clickButton(line->getButtons(), ObjectWindow::buttonOk);
    std::vector<std::string> sent = awaitAdd(f);
    REQUIRE(sent.size() == 1);
    Fields fields = requestFields(sent[0]);
    CHECK(fields["chartID"] == u32Hex(routerPing->getId()));
    CHECK(fields["lineColor"] == u32Hex(0xC0C000u));
    CHECK(fields["fillColor"] == u32Hex(0xC0C000u));
    CHECK(pumpUntil([&] { return lineMirror->size() == 5; }));
    closeEditor(editor.get());
}

TEST_CASE("the Charts panel holds the charts and the data sources; Data Source lists unlisted") {
    SampleSession f;
    loadedMirror(f, getMirror<Chart>(f.registry));
    AMirror* sources = loadedMirror(f, getMirror<DataSource>(f.registry));
    ContentTypeRegistry* contents = getContentTypeRegistry();
    CHECK(contents->isListed("Chart"));
    CHECK(contents->isRegistered("Data Source"));
    CHECK_FALSE(contents->isListed("Data Source"));
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "Charts", nullptr, 0, 0, true, Point());
    RefPtr<ChartsPanel> panel = new ChartsPanel(f.session.get(), frame->getWindow());
    REQUIRE(panel->tabCount() == 2);
    string title;
    panel->getTitle(title);
    CHECK(title == "Charts");
    auto* list = static_cast<DataSourceList*>(panel->tab(1));
    list->getTitle(title);
    CHECK(title == "Data Sources");
    CHECK(list->getFlags() == 238);
    CHECK(names(list->getTable()->getShownRows()).size() == sources->size());
    vector<uint32_t> order;
    list->getTable()->getTable()->getSortOrder(order);
    CHECK(order == vector<uint32_t>{2, 1});
    frame->getWindow()->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("the Charts list hands a dragged or activated chart to its owner's listeners; unset, Enter edits it") {
    SampleSession f;
    AMirror* charts = loadedMirror(f, getMirror<Chart>(f.registry));
    BaseObject* chart = named(charts, "Router ping");
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "Charts", nullptr, 0, 0, true, Point(400, 300));
    RefPtr<ChartList> list = new ChartList(f.session.get(), frame->getWindow());
    frame->setCenter(list.get());
    frame->getWindow()->setRect(nullptr, Rect(Point(40, 40), frame->getWindow()->adjustRect(Point(400, 300))), 0);
    frame->getWindow()->show(true);
    SetForegroundWindow(frame->getWindow()->getHandle());
    GuiTestSession::settleWindows();
    Table* table = list->getTable()->getTable();
    REQUIRE(pumpUntil([&] { return table->findRow(chart->getId()) != nullptr; }));
    Rect rect = table->rowRect(table->findRow(chart->getId()));
    Point row = table->getWindow()->clientToScreen(Point(rect.left + 60, (rect.top + rect.bottom) / 2));

    std::vector<std::string> dragged;
    std::vector<std::string> opened;
    RefPtr<EventListener> onDrag = eventFunction<ContentEvent>([&](ContentEvent* event) {
        dragged.push_back(event->object ? event->object->name.c_str() : "(none)");
    });
    RefPtr<EventListener> onOpen = eventFunction<ContentEvent>([&](ContentEvent* event) {
        opened.push_back(event->object ? event->object->name.c_str() : "(none)");
    });
    list->setDragCallback(onDrag.get());
    list->setOpenCallback(onOpen.get());
    WindowSettings* windows = f.session->windowSettings();
    clickAt(row, MouseButton::left, true);
    GuiTestSession::settleWindows();
    CHECK(opened == std::vector<std::string>{"Router ping"});
    dragMouse(row, row + Point(40, 0), 4);
    GuiTestSession::settleWindows();
    CHECK(dragged == std::vector<std::string>{"Router ping"});
    // The owner shows the chart: no editor of it opened.
    CHECK(windows->findOwner("Chart", int(chart->getId())) == nullptr);

    // Without an owner's listener a chart activated opens its editor.
    list->setOpenCallback(nullptr);
    list->setDragCallback(nullptr);
    table->getWindow()->setFocus();
    pressKey(VK_RETURN);
    CHECK(pumpUntil([&] { return windows->findOwner("Chart", int(chart->getId())) != nullptr; }, 5000));
    CHECK(opened.size() == 1);
    frame->getWindow()->destroy();
    GuiTestSession::settleWindows();
}
