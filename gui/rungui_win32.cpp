#include "gui/win32.h"

#include "gui/rungui.h"

#include "base/errortext.h"
#include "base/handlemanager.h"
#include "base/log.h"
#include "gui/mainwindow.h"
#include "gui/window.h"
#include "refptr.h"

#include <commctrl.h>
#include <ole2.h>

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
        result = getHandleManager().run();
        setMainWindow(nullptr);
    }
    window = nullptr;
    OleUninitialize();
    return result;
}
