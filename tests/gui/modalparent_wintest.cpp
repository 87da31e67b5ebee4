// Holds of modal boxes on their parent window.

#include "gui/win32.h"

#include "gui/modalparent.h"

#include "guiinput.h"
#include "widgettesting.h"

#include <doctest/doctest.h>

TEST_CASE("A parent under two boxes stays disabled until the last one lets go") {
    GuiTestSession session;
    TestFrame frame(Rect(50, 50, 250, 150));
    IWindow* parent = frame.window;
    holdModalParent(parent);
    CHECK_FALSE(parent->isEnabled());
    holdModalParent(parent);
    CHECK(modalParentHolds(parent) == 2);
    CHECK_FALSE(releaseModalParent(parent));
    CHECK_FALSE(parent->isEnabled());
    CHECK(releaseModalParent(parent));
    CHECK(parent->isEnabled());
    CHECK(modalParentHolds(parent) == 0);
    // Without a hold: enabled, as a box always did.
    parent->enable(false);
    CHECK(releaseModalParent(parent));
    CHECK(parent->isEnabled());
    // No parent: nothing to do.
    holdModalParent(nullptr);
    CHECK_FALSE(releaseModalParent(nullptr));
}
