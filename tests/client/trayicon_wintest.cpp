// The tray icon's platform calls through a recording seam: one call per
// operation, the record sized by the platform's layout, texts cut to their
// fields.

#include <windows.h>

#include <shellapi.h>

#include "client/shell/trayicon.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

struct Call {
    unsigned long message;
    NOTIFYICONDATAW record;
};
std::vector<Call> calls;

int recordCall(unsigned long message, void* data) {
    Call call;
    call.message = message;
    memcpy(&call.record, data, sizeof call.record);
    calls.push_back(call);
    return 1;
}

std::u16string trayText(const WCHAR* text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

}  // namespace

TEST_CASE("the tray icon: one notify call per operation, sized by the platform's record") {
    calls.clear();
    NotifyIconCall old = setNotifyIconCall(&recordCall);
    HWND window = reinterpret_cast<HWND>(intptr_t(0x1234));
    {
        RefPtr<TrayIcon> icon = new TrayIcon(window, nullptr, 0);
        icon->setCallbackMessage(0x8001);
        icon->setHidden(true);
        icon->setHidden(false);
        icon->setTooltip(string(200, 'x'));
        icon->showBalloon(string(100, 't'), string(400, 'b'));
        icon->setFocus();
    }
    setNotifyIconCall(old);
    REQUIRE(calls.size() == 8);
    for (const Call& call : calls) {
        CHECK(call.record.cbSize == sizeof(NOTIFYICONDATAW));
        CHECK(call.record.hWnd == window);
        CHECK(call.record.uID == 0);
    }
    CHECK(calls[0].message == NIM_ADD);
    CHECK(calls[0].record.uFlags == NIF_ICON);
    CHECK(calls[1].message == NIM_MODIFY);
    CHECK(calls[1].record.uCallbackMessage == 0x8001);
    CHECK(calls[2].record.dwState == NIS_HIDDEN);
    CHECK(calls[2].record.dwStateMask == NIS_HIDDEN);
    CHECK(calls[3].record.dwState == 0);
    CHECK(trayText(calls[4].record.szTip).size() == TrayIcon::tooltipLimit);
    CHECK(calls[5].record.uFlags == NIF_INFO);
    CHECK(trayText(calls[5].record.szInfo).size() == TrayIcon::balloonTextLimit);
    CHECK(trayText(calls[5].record.szInfoTitle).size() == TrayIcon::balloonTitleLimit);
    CHECK(calls[5].record.uTimeout == 10000u);
    CHECK(calls[5].record.dwInfoFlags == NIIF_INFO);
    CHECK(calls[6].message == NIM_SETFOCUS);
    CHECK(calls[7].message == NIM_DELETE);
}

TEST_CASE("a tooltip is never cut inside a surrogate pair") {
    std::u16string text(126, u'a');
    text += u"\U0001F600";  // two units at 126 and 127
    CHECK(cutUtf16(text.c_str(), text.size(), 127) == 126);
    CHECK(cutUtf16(text.c_str(), text.size(), 128) == 128);
    CHECK(cutUtf16(text.c_str(), 10, 127) == 10);
}
