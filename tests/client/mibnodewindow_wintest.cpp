// The view of one MIB node, opened through the session's opener as the MIB
// list opens it: every row shows the node's values by their names, nothing
// can be copied, removed or noted.

#include "samplesession.h"

#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/views/mibnodewindow.h"
#include "common/basetypes.h"
#include "gui/buttonbar.h"
#include "gui/infoview.h"

#include <algorithm>

using namespace sample;

TEST_CASE("a MIB node opens read-only, its values by name") {
    SampleSession f;
    AMirror* nodes = getMirror<MibNode>(f.registry);
    REQUIRE(nodes);
    REQUIRE(pumpUntil([&] { return nodes->isLoaded() && nodes->size() >= 12; }, 10000));
    const uint32_t sysUpTime = 900009;
    ObjectOpener* opener = getObjectOpener(f.session.get());
    REQUIRE(opener);
    opener->openById(nodes, sysUpTime, nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    IBase* opened = tracker->findOwner("Mib Node", int(sysUpTime));
    REQUIRE(opened);
    MibNodeWindow* window = static_cast<MibNodeWindow*>(opened);
    REQUIRE(window);

    auto shown = [&](size_t offset) {
        InfoView* view = static_cast<InfoView*>(window->memberView(offset));
        REQUIRE(view);
        return std::string(view->getShownText().c_str());
    };
    CHECK(shown(memberOffset(&BaseObject::name)) == "sysUpTime");
    CHECK(shown(memberOffset(&MibNode::parentID)) == "system");
    CHECK(shown(memberOffset(&MibNode::oid)) == "3");
    CHECK(shown(memberOffset(&MibNode::type)) == "timeticks");
    CHECK(shown(memberOffset(&MibNode::access)) == "read only");
    // No entry augmented: a blank, not a number.
    CHECK(shown(memberOffset(&MibNode::augments)) == "");
    CHECK(shown(memberOffset(&MibNode::indexes)) == "");

    ButtonBar* buttons = window->getButtons();
    std::vector<int> ids;
    for (size_t i = 0; i < buttons->itemCount(); ++i)
        ids.push_back(buttons->itemIdAt(i));
    CHECK(std::count(ids.begin(), ids.end(), int(ObjectWindow::buttonOk)) == 1);
    for (int absent : {ObjectWindow::buttonCopy, ObjectWindow::buttonRemove, ObjectWindow::buttonNotes}) {
        CAPTURE(absent);
        CHECK(std::count(ids.begin(), ids.end(), absent) == 0);
    }
}
