// The find bar on its own: what its listeners are told for Next, Prev and
// Close, the status shown while they search and after, and the single
// option of a bar without label options.
#include "gui/win32.h"

#include "base/functionlistener.h"
#include "client/framework/findbar.h"
#include "gui/buttonbar.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/window.h"

#include "gui/guiharness.h"
#include "gui/recordingowner.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

TEST_CASE("FindBar: Next, Prev and Close tell the listeners; the status shows what they left") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(Rect(40, 40, 640, 140));
    RefPtr<FindBar> bar = createFindBar(top, false);
    REQUIRE(bar->getIface(windowInterface));
    std::vector<std::string> heard;
    RefPtr<EventListener> listener = eventFunction<FindEvent>([&](FindEvent* event) {
        FindState* state = event->getState();
        heard.push_back(std::string(state->what.c_str()) + (state->backwards ? " back" : " forward") +
                        (state->closed ? " closed" : "") + " during " + bar->getStatusText().c_str());
        state->status = uint32_t(state->what == "hit" ? FindStatus::none : FindStatus::notFound);
    });
    RefPtr<Subscription> subscription = subscribe(bar.get(), listener);

    bar->getWhatView()->getEdit()->setText("miss");
    bar->getButtons()->click(FindBar::buttonNext);
    CHECK(bar->getStatusText() == "not found");
    bar->getWhatView()->getEdit()->setText("hit");
    bar->getButtons()->click(FindBar::buttonPrev);
    CHECK(bar->getStatusText() == "               ");
    bar->getButtons()->click(FindBar::buttonNext);
    bar->getButtons()->click(FindBar::buttonClose);
    CHECK(heard == std::vector<std::string>{"miss forward during searching...", "hit back during searching...",
                                            "hit forward during searching...",
                                            "hit forward closed during " + std::string(15, ' ')});
    CHECK(bar->getState()->closed);
    top->destroy();
}
