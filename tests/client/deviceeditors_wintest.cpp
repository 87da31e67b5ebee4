// The device type and device group editors against the sample network of
// the test server, by real input: a name typed into the form and applied
// reaches the server as one change of that object alone.

#include "samplesession.h"
#include "../gui/viewform.h"

#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objectwindow.h"
#include "client/framework/sessionopener.h"
#include "client/views/deviceeditors.h"
#include "gui/buttonbar.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

using namespace sample;

TEST_CASE("the device type and group editors: a typed name, applied, is one change of that object") {
    const struct {
        const char* typeName;
        AMirror* (*mirrorOf)(MirrorRegistry* registry);
        // General, the three service lists and Tools; a group has one page.
        int tabs;
    } editors[] = {{"Device Type", [](MirrorRegistry* registry) { return getMirror<DeviceType>(registry); }, 5},
                   {"Device Group", [](MirrorRegistry* registry) { return getMirror<DeviceGroup>(registry); }, 0}};
    for (const auto& editor : editors) {
        CAPTURE(std::string(editor.typeName));
        SampleSession f;
        BaseObject* entry = f.registry->findType(editor.typeName);
        REQUIRE(entry);
        AMirror* mirror = editor.mirrorOf(f.registry);
        REQUIRE(mirror);
        REQUIRE(pumpUntil([&] { return mirror->next(nullptr) != nullptr; }, 10000));
        BaseObject* edited = mirror->next(nullptr);
        REQUIRE(edited);
        uint32_t id = edited->getId();
        getObjectOpener(f.session.get())->openByIds(mirror, vector<uint32_t>{id}, nullptr);
        WindowSettings* tracker = f.session->windowSettings();
        REQUIRE(pumpUntil([&] { return tracker->findOwner(editor.typeName, int(id)) != nullptr; }));
        ObjectWindow* window = static_cast<ObjectWindow*>(tracker->findOwner(editor.typeName, int(id)));
        IWindow* top = window->getTopWindow()->getWindow();
        top->setRect(nullptr, Rect(10, 10, 700, 500), 0);
        top->layout();
        GuiTestSession::settleWindows();
        TabbedPane* tabs = window->getForm()->getTabbedPane();
        CHECK((tabs ? tabs->getTabCount() : 0) == editor.tabs);

        FieldView* name = static_cast<FieldView*>(window->memberView(memberOffset(&BaseObject::name)));
        REQUIRE(name);
        IWindow* edit = windowOfObject(name->getEdit());
        REQUIRE(edit);
        clickWindow(edit, Point(5, 5));
        name->getEdit()->setSelection(0, -1);
        typeText(u"Renamed 1");
        GuiTestSession::settleWindows();
        f.skipRequests();
        clickItem(window->getButtons(), ObjectWindow::buttonApply);
        std::vector<std::string> changes = f.awaitRequests(4, 1);
        REQUIRE(changes.size() == 1);
        Fields fields = requestFields(changes[0]);
        CHECK(fields["sys-id"] == u32Hex(id));
        CHECK(fields["sys-type"] == u32Hex(entry->id));
        CHECK(fields["sys-name"] == textHex("Renamed 1"));
        REQUIRE(pumpUntil([&] { return mirror->find(id) && mirror->find(id)->name == "Renamed 1"; }));
    }
}
