// The OID field and its chooser over the sample network's small MIB, by
// real input: the popup opens at the pointer over the condensed tree, keys
// walk and open it, Enter puts the node's OID into the field (with the
// instance 0 when asked), and a click elsewhere closes it and changes
// nothing.

#include "samplesession.h"
#include "../gui/viewform.h"

#include "client/framework/oidchooser.h"
#include "common/basetypes.h"
#include "gui/buttonbar.h"
#include "gui/editcontrol.h"
#include "gui/panes.h"
#include "gui/table.h"
#include "gui/window.h"

using namespace sample;

namespace {

AMirror* loadedMib(SampleSession& f) {
    AMirror* nodes = getMirror<MibNode>(f.registry);
    REQUIRE(nodes);
    REQUIRE(pumpUntil([&] { return nodes->isLoaded() && nodes->size() >= 12; }, 10000));
    return nodes;
}

struct OidForm {
    // Wide enough for the field's 40 characters and its button.
    OidForm(SampleSession& f, bool appendZero) : form("Oid", holder.get(), Rect(60, 60, 760, 360)) {
        loadedMib(f);
        forgetOidChooserBranches();
        field = createOidField("Oid", &arcs, f.session.get(), appendZero);
        widget = form.add(field.get());
        form.show();
    }
    ITextControl* edit() { return static_cast<ITextControl*>(field->getIface(textControlInterface)); }

    RefPtr<BaseObject> holder = new BaseObject;
    vector<uint32_t> arcs;
    ViewForm form;
    RefPtr<View> field;
    IBase* widget = nullptr;
};

// Clicks the field's "Select Oid" button where its bar placed it.
void clickSelect(OidForm& form) {
    // The field's row: the text in the middle, the bar of its one button on
    // the right.
    IWindow* bar = static_cast<BorderPane*>(form.widget)->getRight();
    REQUIRE(bar);
    Rect button = bar->getClientRect();
    REQUIRE(button.width() > 0);
    clickWindow(bar, Point((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    REQUIRE(pumpUntil([] { return OidChooser::current() != nullptr; }));
    GuiTestSession::settleWindows();
}

}  // namespace

TEST_CASE("the chooser opens at the pointer; keys open the tree and Enter puts the node's OID with instance 0") {
    SampleSession f;
    OidForm form(f, true);
    clickSelect(form);
    OidChooser* chooser = OidChooser::current();
    IWindow* popup = chooser->getWindow();
    REQUIRE(popup);
    POINT cursor;
    GetCursorPos(&cursor);
    RECT placed;
    GetWindowRect(popup->getHandle(), &placed);
    CHECK(placed.left <= cursor.x);
    CHECK(placed.top <= cursor.y);
    CHECK(placed.right <= GetSystemMetrics(SM_CXSCREEN));
    CHECK(placed.bottom <= GetSystemMetrics(SM_CYSCREEN));
    // iso, open; mib-2, open; system, open; sysDescr.
    for (WORD key : {WORD(VK_HOME), WORD(VK_RIGHT), WORD(VK_DOWN), WORD(VK_RIGHT), WORD(VK_DOWN), WORD(VK_RIGHT),
                     WORD(VK_DOWN)})
        pressKey(key);
    GuiTestSession::settleWindows();
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([] { return OidChooser::current() == nullptr; }));
    CHECK(std::string(form.edit()->getText().c_str()) == "iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0");
    CHECK(form.field->isChanged());
    form.form.group->store();
    CHECK(std::vector<uint32_t>(form.arcs.begin(), form.arcs.end()) ==
          std::vector<uint32_t>{1, 3, 6, 1, 2, 1, 1, 1, 0});
}

TEST_CASE("without the instance flag the OID is the node's own; the tree opens as it was left") {
    SampleSession f;
    OidForm form(f, false);
    clickSelect(form);
    for (WORD key : {WORD(VK_HOME), WORD(VK_RIGHT), WORD(VK_DOWN), WORD(VK_RIGHT), WORD(VK_DOWN)})
        pressKey(key);
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([] { return OidChooser::current() == nullptr; }));
    CHECK(std::string(form.edit()->getText().c_str()) == "iso.org.dod.internet.mgmt.mib-2.system");
    // Opened again: iso and mib-2 are still open, so system is the third row.
    clickSelect(form);
    for (WORD key : {WORD(VK_HOME), WORD(VK_DOWN), WORD(VK_DOWN), WORD(VK_DOWN)})
        pressKey(key);
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([] { return OidChooser::current() == nullptr; }));
    CHECK(std::string(form.edit()->getText().c_str()) == "iso.org.dod.internet.mgmt.mib-2.interfaces");
}

TEST_CASE("a click elsewhere closes the chooser and leaves the field as it was") {
    SampleSession f;
    OidForm form(f, true);
    std::string before = form.edit()->getText().c_str();
    clickSelect(form);
    // The field's own window, away from the popup.
    IWindow* frame = form.form.frame->getWindow();
    SetForegroundWindow(frame->getHandle());
    clickWindow(frame, Point(5, 5));
    REQUIRE(pumpUntil([] { return OidChooser::current() == nullptr; }));
    CHECK(std::string(form.edit()->getText().c_str()) == before);
    CHECK(!form.field->isChanged());
}
