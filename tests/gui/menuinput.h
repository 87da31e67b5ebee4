#pragma once
// Keys typed into the next popup menu as a person types them: once the
// platform's menu window shows, from a timer, which the menu's loop still
// serves, straight into the input queue. The typing waits at least `delay`
// ms, then looks for the menu every 40 ms; it ends with its handle, so keys
// never reach a menu of a later test.

#include "base/timer.h"
#include "refcounted.h"
#include "refptr.h"

#include "guiinput.h"

#include <vector>

class MenuTyping : public RefCounted {
public:
    MenuTyping(std::vector<WORD> keys, uint32_t delay) : keys(keys) { wait(delay); }

    bool typed() const { return done; }

private:
    void wait(uint32_t delay) {
        // The timer that runs this callback stays alive until it returns.
        timer = new Timer(delay, [this] {
            HWND menu = FindWindowW(L"#32768", nullptr);
            if (!menu || !IsWindowVisible(menu)) {
                wait(40);
                return;
            }
            std::vector<INPUT> inputs;
            for (WORD key : keys) {
                inputs.push_back(keyInput(key, false));
                inputs.push_back(keyInput(key, true));
            }
            SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
            done = true;
        });
    }

    std::vector<WORD> keys;
    RefPtr<Timer> timer;
    bool done = false;
};

// Keep the handle until the menu has taken the keys.
[[nodiscard]] inline RefPtr<MenuTyping> typeInMenu(std::vector<WORD> keys, uint32_t delay = 150) {
    return RefPtr<MenuTyping>(new MenuTyping(keys, delay));
}
