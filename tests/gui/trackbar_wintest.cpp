// The platform's trackbar as the toolkit's widget: a key moves the thumb
// and fires once the position is reported; a position set from code moves
// the thumb and fires nothing.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "gui/trackbar.h"
#include "gui/window.h"

#include <commctrl.h>

#include "controlboard.h"

#include <doctest/doctest.h>

TEST_CASE("Trackbar: a key moves the thumb and fires once the position is reported; setting the same does not") {
    GuiTestSession session;
    ControlBoard board("Trackbar");
    RefPtr<Trackbar> trackbar(createTrackbar(board.board, TrackbarArgs().range(0, 200)));
    REQUIRE(trackbar->getWindow());
    board.place(trackbar, Rect(10, 10, 310, 32));
    int fired = 0;
    RefPtr<Subscription> counting =
        subscribe(trackbar->getChangeEvent(), new FunctionListener([&fired](IEvent*) { ++fired; }));
    trackbar->setPosition(100);
    board.show();
    CHECK(fired == 0);
    CHECK(trackbar->getWindow()->send(TBM_GETPOS, 0, 0) == 100);
    trackbar->getWindow()->setFocus();
    pressKey(VK_RIGHT);
    CHECK(pumpUntil([&] { return trackbar->getPosition() == 101; }));
    CHECK(fired == 1);
    // The same position again: no move, no event.
    trackbar->setPosition(101);
    trackbar->getWindow()->invalidate(false);
    GuiTestSession::settleWindows();
    CHECK(fired == 1);
    trackbar->setPosition(150);
    GuiTestSession::settleWindows();
    CHECK(trackbar->getWindow()->send(TBM_GETPOS, 0, 0) == 150);
    CHECK(trackbar->getPosition() == 150);
    CHECK(fired == 1);
}
