#pragma once
// Driving the common file dialogs of a Wine test through their window
// handles: finding a dialog by its title, putting a name into its file name
// field and clicking its buttons.

#include "gui/win32.h"

#include <commdlg.h>
#include <dlgs.h>

#include "base/widestring.h"

#include "gui/guiharness.h"
#include "gui/guiinput.h"

#include <doctest/doctest.h>

#include <string>

namespace filedialoginput {

inline std::u16string wideText(const std::string& text) {
    std::u16string wide;
    for (char character : text)
        wide.push_back(char16_t(static_cast<unsigned char>(character)));
    return wide;
}

inline HWND findDialog(const wchar_t* title) {
    HWND dialog = FindWindowW(L"#32770", title);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

inline HWND waitForDialog(const wchar_t* title) {
    HWND dialog = nullptr;
    pumpUntil([&] { return (dialog = findDialog(title)) != nullptr; });
    return dialog;
}

inline bool waitUntilGone(HWND dialog) {
    return pumpUntil([&] { return !IsWindow(dialog); });
}

inline void clickItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    REQUIRE(item);
    RECT bounds;
    GetWindowRect(item, &bounds);
    clickAt(Point((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
}

inline BOOL CALLBACK findEdit(HWND window, LPARAM data) {
    WCHAR name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpiW(name, L"Edit") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
}

// The edit field of the file name (inside a combo box in the dialogs of
// the explorer kind).
inline HWND fileNameField(HWND dialog) {
    HWND field = GetDlgItem(dialog, cmb13);
    if (!field)
        field = GetDlgItem(dialog, edt1);
    HWND edit = nullptr;
    EnumChildWindows(field, &findEdit, LPARAM(&edit));
    return edit ? edit : field;
}

inline std::string windowText(HWND window) {
    WCHAR text[1024] = {};
    SendMessageW(window, WM_GETTEXT, 1024, LPARAM(text));
    return wideToUtf8(reinterpret_cast<const char16_t*>(text)).c_str();
}

// Puts the text into the file name field through its window handle. (Typed
// keys raced the click into the field: a selection made before the click
// could go with it, and the name was appended to the old one.)
inline void enterFileName(HWND dialog, const std::string& name) {
    HWND field = fileNameField(dialog);
    REQUIRE(field);
    std::u16string wide = wideText(name);
    SendMessageW(field, WM_SETTEXT, 0, LPARAM(wide.c_str()));
    bool typed = pumpUntil([&] { return windowText(field) == name; });
    INFO("the field holds " << windowText(field));
    CHECK(typed);
}

}  // namespace filedialoginput
