// The message windows as real hidden windows: routed messages are answered
// 0, everything else gets the default processing (a routing window must not
// veto a shutdown by answering 0), and the window goes with its object.

#include <winsock2.h>
#include <windows.h>

#include "base/messagewindow.h"

#include "base/functionlistener.h"
#include "base/msgevent.h"

#include <doctest/doctest.h>

#include <vector>

TEST_CASE("A message window is a hidden top-level window of the class vesk_null") {
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    REQUIRE(window);
    HWND handle = HWND(window->getHandle());
    REQUIRE(IsWindow(handle));
    WCHAR name[32] = {};
    GetClassNameW(handle, name, 32);
    CHECK(std::vector<WCHAR>(name, name + 9) == std::vector<WCHAR>{'v', 'e', 's', 'k', '_', 'n', 'u', 'l', 'l'});
    CHECK_FALSE(IsWindowVisible(handle));
    CHECK(GetParent(handle) == nullptr);
    window = nullptr;
    CHECK_FALSE(IsWindow(handle));
}

TEST_CASE("The routing window answers routed messages with 0 and passes the rest to DefWindowProcW") {
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    HWND handle = HWND(window->getHandle());
    std::vector<uintptr_t> seen;
    int32_t number =
        window->allocMessage(eventFunction<IMsgEvent>([&](IMsgEvent* event) { seen.push_back(event->wParam); }));
    CHECK(SendMessageW(handle, UINT(number), WPARAM(0x1122334455667788ull), 0) == 0);
    CHECK(seen == std::vector<uintptr_t>{uintptr_t(0x1122334455667788ull)});
    // The default answer to the shutdown query is yes.
    CHECK(SendMessageW(handle, WM_QUERYENDSESSION, 0, 0) == TRUE);
    // Routed, a fixed number is answered 0 even for such a message.
    window->listen(WM_QUERYENDSESSION, new FunctionListener([](IEvent*) {}));
    CHECK(SendMessageW(handle, WM_QUERYENDSESSION, 0, 0) == 0);
}

TEST_CASE("A window fixed to one message passes every other to DefWindowProcW") {
    int calls = 0;
    RefPtr<MessageWindow> window = createMessageWindow(new FunctionListener([&](IEvent*) { ++calls; }), WM_TIMER);
    HWND handle = HWND(window->getHandle());
    CHECK(SendMessageW(handle, WM_QUERYENDSESSION, 0, 0) == TRUE);
    CHECK(SendMessageW(handle, WM_TIMER, 0, 0) == 0);
    CHECK(calls == 1);
}
