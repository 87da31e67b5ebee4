#pragma once
// One deferred-positioning batch (HDWP): the children of one layout pass are
// moved together when the last reference to the batch goes.

#include "gui/win32.h"
#include "core/refcounted.h"
#include "core/refptr.h"

class WindowPosBatch : public RefCounted {
public:
    // Ends the batch: every deferred window moves at once.
    ~WindowPosBatch() override;

    // Null when BeginDeferWindowPos or a DeferWindowPos failed; setRect then
    // moves windows directly.
    HDWP getHandle() const { return handle; }
    void setHandle(HDWP newHandle) { handle = newHandle; }
    // Moves what is deferred so far and opens a new batch.
    void flush();

private:
    friend RefPtr<WindowPosBatch> createWindowPosBatch();
    WindowPosBatch();

    HDWP handle;
};

// A new batch for 10 windows.
RefPtr<WindowPosBatch> createWindowPosBatch();
