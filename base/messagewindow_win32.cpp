// The hidden windows of the class "vesk_null" and their window procedure.

#include <winsock2.h>
#include <windows.h>

#include "base/log.h"
#include "base/messagewindow.h"

namespace {

const WCHAR className[] = L"vesk_null";
unsigned lastError = 0;

LRESULT CALLBACK messageWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // None during creation, nor after the object has let go of its window.
    MessageWindow* object = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (object && object->deliver(message, uintptr_t(wParam), intptr_t(lParam)))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool MessageWindow::openPlatformWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = messageWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    // Registered every time; all but the first registration fail, which is
    // what is wanted.
    RegisterClassW(&windowClass);
    // The class's registration above leaves its error behind.
    SetLastError(0);
    HWND window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window) {
        lastError = unsigned(GetLastError());
        debugLog() << "ERROR: createWindow failed error=" << lastError << endl;
        return false;
    }
    handle = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(this));
    return true;
}

void MessageWindow::closePlatformWindow() {
    HWND window = HWND(handle);
    handle = nullptr;
    if (!window)
        return;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

unsigned messageWindowError() {
    return lastError;
}
