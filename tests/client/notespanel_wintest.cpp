// The notes lists over the "Note" mirror of a session on the protocol test
// server: an object's list shows its notes only and follows the server's
// pushes, the list of all notes carries the owner column, the notes window
// of a device is titled after it, a new note from it belongs to it, and the
// window lets go of its panel when the user closes it.
#include "gui/win32.h"

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"

#include "client/framework/notespanel.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include <string>
#include <vector>

namespace {

// "Note" is type 50: notes 1 and 3 belong to device 10, note 2 to device 11.
// A request "step" 1 makes the server push a new note of device 10 and one
// of device 11.
std::string scenario() {
    return "{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": [" +
           loginHandlers("", ", [\"Note\", 50]") +
           ","
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 50}, \"actions\": [{\"pages\": {\"objects\": ["
           "{\"sys-id\": 1, \"sys-name\": \"replaced the fan\\r\\nsee ticket 7\", \"objID\": 10, \"timeAdded\": 1700000000},"
           "{\"sys-id\": 2, \"sys-name\": \"other\", \"objID\": 11, \"timeAdded\": 1700000100},"
           "{\"sys-id\": 3, \"sys-name\": \"firmware 7.1\", \"objID\": 10, \"timeAdded\": 1700000200}]}}]},"
           "{\"match\": {\"sys-cmd\": 65537, \"step\": 1}, \"actions\": [{\"reply\": {}},"
           "{\"push\": {\"sys-cmd\": 3, \"sys-type\": 50, \"sys-id\": 4, \"sys-name\": \"new one\", \"objID\": 10,"
           " \"timeAdded\": 1700000300}},"
           "{\"push\": {\"sys-cmd\": 3, \"sys-type\": 50, \"sys-id\": 5, \"sys-name\": \"elsewhere\", \"objID\": 11,"
           " \"timeAdded\": 1700000400}}]}"
           "]}";
}

std::vector<uint32_t> idsOf(IEnum* notes) {
    std::vector<uint32_t> ids;
    if (!notes)
        return ids;
    for (BaseObject* item = notes->next(nullptr); item; item = notes->next(item))
        ids.push_back(item->id);
    return ids;
}

std::vector<uint32_t> widthsOf(Table* table) {
    vector<uint32_t> widths;
    table->getColumnWidths(widths);
    return std::vector<uint32_t>(widths.begin(), widths.end());
}

}  // namespace

TEST_CASE("notes: a device's notes window lists its notes, follows pushes and opens them") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(scenario());
    RefPtr<Session> session = connectSession(harness, server.port);

    RefPtr<Device> gateway = new Device;
    gateway->id = 10;
    gateway->name = "gateway";
    RefPtr<NotesWindow> window = new NotesWindow(nullptr, session, gateway);
    IWindow* frame = window->getFrame()->getWindow();
    REQUIRE(frame);
    CHECK(std::string(frame->getText().c_str()) == "gateway Device Notes");
    frame->setRect(nullptr, Rect(Point(40, 40), window->getFrame()->getPreferredSize(-1, -1)), 0);
    frame->show(true);
    NotesPanel* panel = window->getPanel();
    CHECK(panel->getObjectId() == 10);
    CHECK(panel->getOptions() == 14);
    CHECK(widthsOf(panel->getTable()) == std::vector<uint32_t>{110, 400});

    REQUIRE(harness.runUntil([&] { return idsOf(panel->getNotes()) == std::vector<uint32_t>{1, 3}; }));
    GuiTestSession::settleWindows();
    CHECK(panel->getTable()->getRowCount() == 2);

    // The server's new notes: the device's arrives, the other does not.
    Message step;
    step.setU32("sys-cmd", 65537);
    step.setU32("sys-type", 50);
    step.setU32("step", 1);
    bool replied = false;
    RefPtr<PendingReply> request = session->request(step, [&](const Message&) { replied = true; });
    REQUIRE(harness.runUntil([&] { return replied && idsOf(panel->getNotes()).size() == 3; }));
    CHECK(idsOf(panel->getNotes()) == std::vector<uint32_t>{1, 3, 4});

    // Opening: the selected notes, and a new note that belongs to the device.
    std::vector<std::vector<uint32_t>> opened;
    std::vector<uint32_t> owners;
    IWindow* openedOver = nullptr;
    panel->setOpenCallback([&](const vector<Note*>& notes, IWindow* owner) {
        std::vector<uint32_t> ids;
        for (Note* note : notes) {
            ids.push_back(note->id);
            owners.push_back(note->objID);
        }
        opened.push_back(ids);
        openedOver = owner;
    });
    GuiTestSession::settleWindows();
    panel->getTable()->selectItem(3);
    panel->openSelected();
    REQUIRE(opened.size() == 1);
    CHECK(opened[0] == std::vector<uint32_t>{3});
    CHECK(openedOver == frame);
    panel->openNew();
    REQUIRE(opened.size() == 2);
    CHECK(owners.back() == 10);

    // Closed by the user, the window lets go of its panel.
    RefPtr<NotesPanel> held = panel;
    frame->send(WM_CLOSE, 0, 0);
    GuiTestSession::settleWindows();
    CHECK(window->getPanel() == nullptr);
}

TEST_CASE("notes: the list of all notes shows every note with its owner's id") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(scenario());
    RefPtr<Session> session = connectSession(harness, server.port);
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "All notes", nullptr, 4, 4, true, Point(700, 300));
    RefPtr<NotesPanel> panel = new NotesPanel(session, frame, allNotes);
    frame->setCenter(panel);
    CHECK(panel->getTitle() == "Notes");
    CHECK(panel->getOptions() == 12);
    CHECK(widthsOf(panel->getTable()) == std::vector<uint32_t>{80, 110, 400});
    REQUIRE(harness.runUntil([&] { return idsOf(panel->getNotes()) == std::vector<uint32_t>{1, 2, 3}; }));
    frame->getWindow()->destroy();
}
