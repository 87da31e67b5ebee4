// The service editor's "Time Up" and "Time Down" rows against the sample
// network of the test server: the editor opened by a double click in the
// service list, the rows following the service's status as the server
// pushes it (an age for the time in the present state, dates for the last
// changes) and the age growing while the window stays open.

#include "samplesession.h"
#include "../gui/recordingowner.h"

#include "base/clock.h"
#include "base/configview.h"
#include "base/timeconvertors.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/views/servicelist.h"
#include "client/views/servicewindow.h"
#include "gui/infoview.h"
#include "gui/table.h"
#include "gui/tablerow.h"
#include "gui/windowsettings.h"

#include <cstdio>
#include <string>

using namespace sample;

TEST_CASE("the service editor's Time Up and Time Down follow the status the server pushes") {
    SampleSession f;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(40, 40, 1040, 440));
    RefPtr<ServiceList> list = new ServiceList(f.session.get(), top, false);
    list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 1000, 400), 0);
    Table* rows = list->getTable()->getTable();
    rows->reloadIfNeeded();
    GuiTestSession::settleWindows();

    // A service whose row shows, in a known state: up for 2 hours, last up
    // before that a day ago, last down 3 hours ago.
    uint32_t now = getCurrentTime();
    const uint32_t since = now - 7200, prevUp = now - 86400, prevDown = now - 10800;
    uint32_t id = BaseObject::noId;
    int height = rows->getWindow()->getClientRect().height();
    for (BaseObject* at = f.services->next(nullptr); at && id == BaseObject::noId; at = f.services->next(at)) {
        TableRow* row = rows->findRow(at->id);
        if (row && rows->rowRect(row).top > 30 && rows->rowRect(row).bottom < height)
            id = at->id;
    }
    REQUIRE(id != BaseObject::noId);
    auto setStatus = [&](uint32_t status) {
        f.serverChange("Service", id, [&](Message& message) {
            message.setU32("status", status);
            message.setU32("timeSinceChanged", since);
            message.setU32("timePrevUp", prevUp);
            message.setU32("timePrevDown", prevDown);
        });
        REQUIRE(pumpUntil([&] { return static_cast<Service*>(f.services->find(id))->status == status; }));
    };
    setStatus(1);

    // A double click on the row opens its editor.
    rows->reloadIfNeeded();
    Rect rect = rows->rowRect(rows->findRow(id));
    clickAt(rows->getWindow()->clientToScreen(Point(60, (rect.top + rect.bottom) / 2)), MouseButton::left, true);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner("Service", int(id)) != nullptr; }));
    ServiceWindow* editor = static_cast<ServiceWindow*>(tracker->findOwner("Service", int(id)));
    GuiTestSession::settleWindows();
    REQUIRE(editor->getTimeUp());
    REQUIRE(editor->getTimeDown());

    RefPtr<ConfigView> config = createSessionConfigView(f.session.get());
    RefPtr<Convertor> date = createDateConvertor(config.get(), false);
    auto dateOf = [&](uint32_t time) { return std::string(date->toString(&time).c_str()); };
    auto shown = [](InfoView* view) { return std::string(view->getShownText().c_str()); };
    // An age of about two hours ("02:00:0s"; a second less when the server's
    // clock and the client's part on a second boundary).
    auto isAge = [](const std::string& text) {
        unsigned h = 0, m = 0, s = 0;
        if (sscanf(text.c_str(), "%u:%u:%u", &h, &m, &s) != 3)
            return false;
        long age = long(h) * 3600 + long(m) * 60 + long(s);
        return age >= 7200 - 5 && age <= 7200 + 60;
    };
    REQUIRE(dateOf(prevUp) != dateOf(prevDown));

    const struct {
        uint32_t status;
        bool upAge;
        bool downAge;
    } cases[] = {
        // up and unstable: up for an age, last down at a date
        {1, true, false},
        {4, true, false},
        // down and acked: the reverse
        {2, false, true},
        {3, false, true},
        // unknown: both last changes as dates
        {0, false, false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.status);
        setStatus(c.status);
        GuiTestSession::settleWindows();
        std::string up = shown(editor->getTimeUp());
        std::string down = shown(editor->getTimeDown());
        CAPTURE(up);
        CAPTURE(down);
        if (c.upAge)
            CHECK(isAge(up));
        else
            CHECK(up == dateOf(prevUp));
        if (c.downAge)
            CHECK(isAge(down));
        else
            CHECK(down == dateOf(prevDown));
    }

    // The age grows while the window is open, without a push.
    setStatus(2);
    std::string first = shown(editor->getTimeDown());
    CHECK(pumpUntil([&] { return shown(editor->getTimeDown()) != first; }, 3000));
    CHECK(isAge(shown(editor->getTimeDown())));
    CHECK(shown(editor->getTimeUp()) == dateOf(prevUp));

    list = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}
