#include "gui/win32.h"

#include "gui/rungui.h"

#include "base/errortext.h"
#include "base/handlemanager.h"
#include "base/log.h"
#include "core/platform/platform.h"
#include "gui/dialogkeys.h"
#include "gui/mainwindow.h"
#include "gui/menu.h"
#include "gui/tooltip.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "core/refptr.h"

#include <commctrl.h>
#include <stdlib.h>
#include <ole2.h>

void installGuiFilters() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    getHandleManager().addFilter(dialogKeyFilter);
    getHandleManager().addFilter(tooltipMessageFilter);
}

int runGui(const function<IWindow*()>& openMainWindow) {
    HRESULT ole = OleInitialize(nullptr);
    if (FAILED(ole)) {
        debugLog() << "ERROR: OleInitialize failed error=" << getLastErrorText(unsigned(ole)) << endl;
        return 1;
    }
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int result = 1;
    RefPtr<IWindow> window = openMainWindow();
    if (window) {
        setMainWindow(window);
        installGuiFilters();
        result = getHandleManager().run();
        setMainWindow(nullptr);
    } else {
        // Without a window there is nothing to run (no display, most
        // likely): said where it can be read, and the program ends.
        const char* display = getenv("DISPLAY");
        string text = string("the main window cannot be made: is the display ") + (display ? display : "(not set)") +
                      " reachable?\n";
        debugLog() << "ERROR: " << text;
        platform::consoleWrite(platform::consoleHandle(platform::standardError), text.c_str(), text.size());
    }
    window = nullptr;
    resetTooltipState();
    cancelPendingPopupMenu();
    releaseDefaultFrameIcon();
    OleUninitialize();
    return result;
}
