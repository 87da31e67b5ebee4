#include "gui/win32.h"

#include "gui/windowposbatch.h"

#include "base/errortext.h"
#include "base/log.h"

namespace {

const int batchWindows = 10;

HDWP beginBatch() {
    HDWP handle = BeginDeferWindowPos(batchWindows);
    if (!handle)
        debugLog() << "ERROR: BeginDeferWindowPos failed err=" << getLastErrorText() << endl;
    return handle;
}

void endBatch(HDWP handle) {
    if (handle && !EndDeferWindowPos(handle))
        debugLog() << "ERROR: EndDeferWindowPos failed err=" << getLastErrorText() << endl;
}

}  // namespace

WindowPosBatch::WindowPosBatch() : handle(beginBatch()) {}

WindowPosBatch::~WindowPosBatch() {
    endBatch(handle);
}

void WindowPosBatch::flush() {
    endBatch(handle);
    handle = beginBatch();
}

RefPtr<WindowPosBatch> createWindowPosBatch() {
    return new WindowPosBatch;
}
