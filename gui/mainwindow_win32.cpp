#include "gui/win32.h"

#include "gui/mainwindow.h"

#include "gui/window.h"

namespace {

IWindow* mainWindow;

}  // namespace

IWindow* getMainWindow() {
    return mainWindow;
}

void setMainWindow(IWindow* window) {
    if (window)
        window->retain();
    if (mainWindow)
        mainWindow->release();
    mainWindow = window;
}
