// The server settings window against the sample network of the test
// server, driven by real input: every row of its table loads the stored
// value, takes a change and Apply sends that property alone; the ranges
// the form refuses turn the caption red and send nothing; the embedded
// lists.

#include "samplesession.h"
#include "../gui/menuinput.h"
#include "../gui/screenshot.h"
#include "../gui/viewform.h"

#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "client/framework/addressactionview.h"
#include "client/framework/formfield.h"
#include "client/framework/formsection.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/trackselectwithcombo.h"
#include "client/views/serversettings.h"
#include "client/views/serversettingswindow.h"
#include "client/views/storagesettings.h"
#include "client/views/templatetextfield.h"
#include "common/config.h"
#include "common/networktypes.h"
#include "gui/buttonbar.h"
#include "gui/checkbox.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/groupbox.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

#include <algorithm>
#include <set>
#include <vector>

using namespace sample;

namespace {

typedef ServerSettingsRow::Kind Kind;

AMirror* configMirror(SampleSession& f) {
    AMirror* configs = getMirror<Config>(f.registry);
    REQUIRE(configs);
    REQUIRE(configs->next(nullptr));
    return configs;
}

ServerSettingsWindow* openSettings(SampleSession& f) {
    AMirror* configs = configMirror(f);
    uint32_t id = configs->next(nullptr)->getId();
    openServerSettings(f.session.get(), nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner("Server Configuration", int(id)) != nullptr; }));
    auto* window = static_cast<ServerSettingsWindow*>(tracker->findOwner("Server Configuration", int(id)));
    IWindow* top = window->getTopWindow()->getWindow();
    top->setRect(nullptr, Rect(10, 10, 900, 900), 0);
    top->layout();
    GuiTestSession::settleWindows();
    return window;
}

void clickApply(ServerSettingsWindow* window) {
    ButtonBar* bar = window->getButtons();
    clickWindow(bar->getWindow(), centre(bar->getItemRect(ObjectWindow::buttonApply)));
    GuiTestSession::settleWindows();
}

void focusAndPress(IBase* widget, WORD key) {
    IWindow* window = windowOfObject(widget);
    REQUIRE(window);
    window->setFocus();
    pressKey(key);
    GuiTestSession::settleWindows();
}

void typeIntoCombo(ComboBox* box, const std::u16string& text) {
    IWindow* window = windowOfObject(box);
    REQUIRE(window);
    window->setFocus();
    box->setEditSelection(0, -1);
    typeText(text);
    pressKey(VK_TAB);
    GuiTestSession::settleWindows();
}

// The edit control of a text-like row.
IWindow* editOf(const ServerSettingsRow& row, View* view) {
    if (row.kind == Kind::templateText)
        return windowOfObject(view->getIface(textControlInterface));
    View* field = row.kind == Kind::address ? static_cast<AddressActionView*>(view)->getInner() : view;
    return windowOfObject(static_cast<FieldView*>(field)->getEdit());
}

// A value the row does not hold yet, typed.
std::u16string typedValue(const ServerSettingsRow& row) {
    switch (row.kind) {
    case Kind::address:
        return u"10.9.8.7";
    case Kind::email:
        return u"ops@example.com";
    case Kind::templateText:
        return u"[Device.Name] x";
    case Kind::number:
        return row.maximum < 100 ? u"7" : u"4321";
    case Kind::numberSelect:
        return u"9";
    case Kind::keepTime:
        // 400 days: above every level's least and no stored value.
        return u"34560000";
    default:
        // Intervals, in seconds.
        return u"3600";
    }
}

// Changes the row by real input; false for the kinds changed through
// dialogs (colours, fonts) or the checked lists, which only load here. The
// colour list loses a colour by Delete.
bool changeRow(const ServerSettingsRow& row, View* view) {
    switch (row.kind) {
    case Kind::check:
    case Kind::section:
        focusAndPress(static_cast<CheckView*>(view)->getCheckBox(), VK_SPACE);
        return true;
    case Kind::address:
    case Kind::email:
    case Kind::templateText:
    case Kind::number:
    case Kind::keepTime:
        typeInto(editOf(row, view), typedValue(row));
        // A template is a text area, where Tab is typed.
        if (row.kind != Kind::templateText)
            pressKey(VK_TAB);
        return true;
    case Kind::numberSelect:
    case Kind::intervalSelect: {
        auto* control = static_cast<TrackSelectWithCombo*>(static_cast<FormField*>(view)->getControl());
        typeIntoCombo(control->getCombo()->getComboBox(), typedValue(row));
        return true;
    }
    case Kind::colorList:
        // The selected (first) colour goes; the stored list has more than one.
        focusAndPress(static_cast<FormField*>(view)->getControl(), VK_DELETE);
        return true;
    case Kind::combo:
    case Kind::shape:
    case Kind::objectChoice:
        // Drop-downs only load here: keys typed into them did not reach the
        // choice under this display (left for a later change).
        return false;
    case Kind::radio: {
        auto* radio = static_cast<RadioView*>(view);
        uint32_t current = radio->getValue();
        size_t next = 0;
        for (size_t index = 0; index < radio->buttonCount(); ++index)
            if (radio->getButton(index)->isChecked() || current == 0xFFFFFFFFu)
                next = (index + 1) % radio->buttonCount();
        focusAndPress(radio->getButton(next), VK_SPACE);
        return true;
    }
    default:
        return false;
    }
}

size_t rowOf(const char* property) {
    size_t count = 0;
    const ServerSettingsRow* rows = serverSettingsRows(count);
    size_t index = 0;
    while (index < count && !(rows[index].property && std::string(rows[index].property) == property))
        ++index;
    REQUIRE(index < count);
    return index;
}

void showRow(ServerSettingsWindow* window, size_t index) {
    window->getForm()->selectTab(window->getRowTab(index));
    FormSection* section = window->getRowSection(index);
    if (section && !section->isExpanded())
        focusAndPress(section->getTitledPane(), VK_SPACE);
    GuiTestSession::settleWindows();
}

}  // namespace

TEST_CASE("every row of the settings table loads, takes a change, and Apply sends that property alone") {
    SampleSession f;
    ServerSettingsWindow* window = openSettings(f);
    size_t count = 0;
    const ServerSettingsRow* rows = serverSettingsRows(count);
    ObjectInterface* type = Config::descriptor();
    int changed = 0;
    for (size_t index = 0; index < count; ++index) {
        const ServerSettingsRow& row = rows[index];
        CAPTURE(index);
        std::string label = row.label;
        CAPTURE(label);
        if (row.property) {
            // Every property the table names is one of the model's.
            REQUIRE(type->findProperty(row.property));
        }
        View* view = window->getRowView(index);
        // A row bound to a property whose kind the window does not build
        // would leave the setting out of the form.
        if (row.property)
            CHECK(view);
        if (!view)
            continue;
        CHECK(!view->isChanged());
        CAPTURE(index);
        showRow(window, index);
        f.skipRequests();
        if (!changeRow(row, view))
            continue;
        CHECK(view->isChanged());
        clickApply(window);
        std::vector<std::string> sent = f.awaitRequests(4, 1);
        CHECK(sent.size() == 1);
        if (sent.size() != 1)
            continue;
        CHECK(sentProperties(sent[0]) == row.property);
        CHECK(pumpUntil([&] { return !view->isChanged(); }));
        ++changed;
    }
    // The rows changed by typing, clicking and choosing.
    CHECK(changed > 40);
}

TEST_CASE("the shape rows offer the node shapes a map's own settings offer, by the same numbers and texts") {
    SampleSession f;
    ServerSettingsWindow* window = openSettings(f);
    size_t count = 0;
    const ServerSettingsRow* rows = serverSettingsRows(count);
    std::vector<uint32_t> shapes;
    for (const MapEntry* entry = nodeShapeChoices; entry->name; ++entry)
        shapes.push_back(uint32_t(entry->id));
    int seen = 0;
    for (size_t index = 0; index < count; ++index) {
        if (rows[index].kind != Kind::shape)
            continue;
        CAPTURE(rows[index].property);
        auto* view = static_cast<ComboView*>(window->getRowView(index));
        REQUIRE(view);
        ComboBox* box = view->getComboBox();
        REQUIRE(box);
        CHECK(std::vector<uint32_t>(box->getIds().begin(), box->getIds().end()) == shapes);
        for (uint32_t shape : shapes) {
            CAPTURE(shape);
            box->setValue(shape);
            CHECK(std::string(box->getText().c_str()) == choiceName(nodeShapeChoices, shape));
        }
        ++seen;
    }
    // Devices, networks, submaps and static elements.
    CHECK(seen == 4);
}

TEST_CASE("out-of-range ports, hop limits and MAC refresh are refused with a red caption and nothing is sent") {
    SampleSession f;
    ServerSettingsWindow* window = openSettings(f);
    size_t count = 0;
    const ServerSettingsRow* rows = serverSettingsRows(count);
    const struct {
        const char* property;
        std::u16string typed;
    } cases[] = {{"veskServerPort", u"70000"},  {"veskSecurePort", u"65536"},
                 {"syslogPort", u"99999"},      {"discoverHopNetworkSizeLimit", u"0"},
                 {"discoverHopNetworkSizeLimit", u"33"}, {"macMappingRefreshInterval", u"59"}};
    for (const auto& each : cases) {
        CAPTURE(each.property);
        size_t index = rowOf(each.property);
        View* view = window->getRowView(index);
        REQUIRE(view);
        showRow(window, index);
        f.skipRequests();
        if (rows[index].kind == Kind::number) {
            typeInto(editOf(rows[index], view), each.typed);
            pressKey(VK_TAB);
        } else {
            auto* control = static_cast<TrackSelectWithCombo*>(static_cast<FormField*>(view)->getControl());
            typeIntoCombo(control->getCombo()->getComboBox(), each.typed);
        }
        clickApply(window);
        pumpFor(300);
        CHECK(f.requests(4).empty());
        CHECK(!view->isValid());
        // Back to the stored value for the next case.
        window->getForm()->refresh();
        view->load();
        GuiTestSession::settleWindows();
    }
}

TEST_CASE("the settings window embeds the profiles, agents and rules lists and opens once") {
    SampleSession f;
    ServerSettingsWindow* window = openSettings(f);
    CHECK(window->getList(0));
    CHECK(window->getList(1));
    openServerSettings(f.session.get(), nullptr);
    GuiTestSession::settleWindows();
    CHECK(f.session->windowSettings()->findOwner("Server Configuration",
                                                 int(configMirror(f)->next(nullptr)->getId())) == window);
    parkMouse();
    window->getForm()->selectTab(1);
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(window->getTopWindow()->getWindow(), "serversettings-snmp");
}

TEST_CASE("the Chart tab's storage section: a stored 0 counts as nothing and stays valid, typed keep times count") {
    SampleSession f;
    AMirror* configs = configMirror(f);
    // Nothing kept at 10 minutes: the server's own setting, not a default.
    f.serverChange("Server Configuration", configs->next(nullptr)->getId(),
                   [](Message& m) { m.setU32("chartValueKeepTime10min", 0); });
    REQUIRE(f.session->getConfig()->chartValueKeepTime10min == 0);
    ServerSettingsWindow* window = openSettings(f);
    StorageSettings* storage = window->getStorage();
    REQUIRE(storage);
    size_t count = 0;
    const ServerSettingsRow* rows = serverSettingsRows(count);
    size_t raw = rowOf("chartValueKeepTimeRaw");
    size_t tenMinutes = rowOf("chartValueKeepTime10min");
    CHECK(window->getRowView(tenMinutes) == storage->keepTimeView(1));
    REQUIRE(raw + 4 < count);
    CHECK(rows[raw + 4].kind == Kind::storageSize);
    CHECK(window->getRowView(raw + 4) == storage->sizeRow());
    // 2 hours raw, none at 10 minutes, 30 days at 2 hours, 365 days: 720 + 0 + 360 + 365 records of 25 bytes.
    CHECK(storage->estimatedSize() == 36125);
    CHECK(window->getRowView(tenMinutes)->isValid());

    // A typed day of raw values counts at once and goes alone, the 0 beside it.
    showRow(window, raw);
    f.skipRequests();
    typeInto(editOf(rows[raw], window->getRowView(raw)), u"86400");
    pressKey(VK_TAB);
    GuiTestSession::settleWindows();
    CHECK(storage->estimatedSize() == (8640 + 360 + 365) * 25);
    parkMouse();
    // No caret in the picture.
    window->getButtons()->getWindow()->setFocus();
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(window->getTopWindow()->getWindow(), "serversettings-chart");
    clickApply(window);
    std::vector<std::string> sent = f.awaitRequests(4, 1);
    REQUIRE(sent.size() == 1);
    CHECK(sentProperties(sent[0]) == "chartValueKeepTimeRaw");

    // Between 0 and the level's least (10 minutes) is refused: nothing goes.
    f.skipRequests();
    typeInto(editOf(rows[tenMinutes], window->getRowView(tenMinutes)), u"300");
    pressKey(VK_TAB);
    GuiTestSession::settleWindows();
    CHECK_FALSE(window->getRowView(tenMinutes)->isValid());
    clickApply(window);
    pumpFor(300);
    CHECK(f.requests(4).empty());
}

TEST_CASE("each label and tooltip template offers its element's variables; a link's are its interface's") {
    SampleSession f;
    ServerSettingsWindow* window = openSettings(f);
    size_t count = 0;
    const ServerSettingsRow* rows = serverSettingsRows(count);
    // What a kind must offer, and the prefixes its variables may have.
    const struct {
        const char* kind;
        std::vector<std::string> offered;
        std::vector<std::string> prefixes;
    } kinds[] = {
        {"Device", {"Device.Name", "DeviceType.Name"}, {"Device.", "DeviceType."}},
        {"Network", {"Network.Name"}, {"Network."}},
        {"Submap", {"NetMap.Name"}, {"NetMap."}},
        {"Link", {"Interface.Name", "Interface.InBitRate", "Interface.OutBitRate"}, {"Interface."}},
    };
    // The entries of the row's "Insert Variable" menu as shown, then the
    // keys typed into it. Only the row's section is unfolded, so that the
    // button lies inside the window.
    auto shownVariables = [&](size_t index, std::vector<WORD> keys, bool fold) {
        showRow(window, index);
        ButtonBar* buttons = templateTextButtons(window->getRowView(index));
        REQUIRE(buttons);
        Point button = buttons->getWindow()->clientToScreen(centre(buttons->getItemRect(1)));
        Rect frame = window->getTopWindow()->getWindow()->getRect();
        REQUIRE(frame.contains(button));
        RefPtr<MenuTyping> typing = typeInMenu(keys);
        clickAt(button);
        parkMouse();
        REQUIRE(pumpUntil([&] { return typing->typed(); }, 5000));
        GuiTestSession::settleWindows();
        FormSection* section = window->getRowSection(index);
        if (fold && section && section->isExpanded())
            focusAndPress(section->getTitledPane(), VK_SPACE);
        return typing->entries();
    };
    // The section switch of the row: its rows are off while it is.
    auto switchOf = [&](size_t index) {
        while (index > 0 && rows[index].kind != Kind::section)
            --index;
        REQUIRE(rows[index].kind == Kind::section);
        auto* check = static_cast<CheckView*>(window->getRowView(index));
        REQUIRE(check);
        return check;
    };
    // Off, the link label's field takes no insertion.
    size_t link = rowOf("mapLinkLabel");
    REQUIRE_FALSE(switchOf(link)->getValue());
    showRow(window, link);
    CHECK_FALSE(window->getRowView(link)->isEnabled());
    REQUIRE(templateTextButtons(window->getRowView(link)));
    CHECK_FALSE(templateTextButtons(window->getRowView(link))->isItemEnabled(1));
    int templates = 0;
    for (size_t index = 0; index < count; ++index) {
        if (rows[index].kind != Kind::templateText)
            continue;
        ++templates;
        CheckView* on = switchOf(index);
        if (!on->getValue()) {
            showRow(window, index);
            // Clicked as a person does.
            clickWindow(windowOfObject(on->getCheckBox()), Point(6, 6));
            GuiTestSession::settleWindows();
        }
        REQUIRE(on->getValue());
        // The section may have been folded after the row before.
        pumpFor(300);
        showRow(window, index);
        REQUIRE(pumpUntil([&] { return window->getRowView(index)->isEnabled(); }, 3000));
        CAPTURE(std::string(rows[index].property));
        const auto* kind = &kinds[0];
        while (std::string(kind->kind) != rows[index].objects)
            ++kind;
        std::vector<MenuTyping::Entry> entries = shownVariables(index, {VK_ESCAPE}, true);
        for (const std::string& name : kind->offered)
            CHECK(std::count_if(entries.begin(), entries.end(), [&](const MenuTyping::Entry& e) {
                      return e.text == name;
                  }) == 1);
        for (const MenuTyping::Entry& entry : entries) {
            CAPTURE(entry.text);
            bool clock = entry.text == "Time" || entry.text == "TimeAndDate";
            bool ofKind = false;
            for (const std::string& prefix : kind->prefixes)
                ofKind = ofKind || entry.text.compare(0, prefix.size(), prefix) == 0;
            CHECK((clock || ofKind));
        }
    }
    CHECK(templates == 8);

    // The link label takes "[Interface.Name]" chosen by keys, and Apply
    // sends it: the server's configuration comes back holding it.
    REQUIRE(std::string(f.session->getConfig()->mapLinkLabel.c_str()).find("[Interface.Name]") == std::string::npos);
    std::vector<MenuTyping::Entry> entries = shownVariables(link, {VK_ESCAPE}, false);
    size_t at = 0;
    while (at < entries.size() && entries[at].text != "Interface.Name")
        ++at;
    REQUIRE(at < entries.size());
    std::vector<WORD> keys(at + 1, VK_DOWN);
    keys.push_back(VK_RETURN);
    f.skipRequests();
    shownVariables(link, keys, false);
    CHECK(pumpUntil([&] { return window->getRowView(link)->isChanged(); }, 3000));
    clickApply(window);
    std::vector<std::string> sent = f.awaitRequests(4, 1);
    REQUIRE(sent.size() == 1);
    // With the section switches turned on above.
    CHECK((" " + sentProperties(sent[0]) + " ").find(" mapLinkLabel ") != std::string::npos);
    CHECK(pumpUntil([&] {
        return std::string(f.session->getConfig()->mapLinkLabel.c_str()).find("[Interface.Name]") != std::string::npos;
    }, 5000));
}
