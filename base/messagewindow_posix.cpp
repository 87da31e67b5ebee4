// The native build has no windows: a message window there is its routing
// alone, and tests deliver messages to it directly.

#include "base/messagewindow.h"

bool MessageWindow::openPlatformWindow() {
    handle = nullptr;
    return true;
}

void MessageWindow::closePlatformWindow() {}

unsigned messageWindowError() {
    return 0;
}
