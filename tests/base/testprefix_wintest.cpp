// The Wine prefix the tests run in (made by tools/wine-session from
// tests/wineprefix.reg and tests/fonts/fonts.conf): what screenshots and window
// tests rely on holds, whatever the machine has installed.

#include <winsock2.h>
#include <windows.h>

#include <doctest/doctest.h>

#include <set>
#include <string>

namespace {

std::string narrow(const WCHAR* text) {
    std::string result;
    for (; *text; ++text)
        result += *text < 0x80 ? char(*text) : '?';
    return result;
}

int CALLBACK collectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM context) {
    if (type & TRUETYPE_FONTTYPE)
        reinterpret_cast<std::set<std::string>*>(context)->insert(narrow(font->lfFaceName));
    return 1;
}

std::set<std::string> trueTypeFamilies() {
    std::set<std::string> families;
    HDC screen = GetDC(nullptr);
    LOGFONTW pattern = {};
    pattern.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen, &pattern, collectFamily, LPARAM(&families), 0);
    ReleaseDC(nullptr, screen);
    return families;
}

// The family of the font GDI picks for a face name.
std::string familyFor(const WCHAR* name) {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, name);
    HGDIOBJ old = SelectObject(screen, font);
    std::string family;
    UINT size = GetOutlineTextMetricsW(screen, 0, nullptr);
    if (size) {
        std::string buffer(size, '\0');
        OUTLINETEXTMETRICW* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(&buffer[0]);
        if (GetOutlineTextMetricsW(screen, size, metrics))
            family = narrow(reinterpret_cast<const WCHAR*>(&buffer[0] + uintptr_t(metrics->otmpFamilyName)));
    }
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return family;
}

const WCHAR windowClass[] = L"vesk_prefix_test";

HWND createShownWindow() {
    WNDCLASSW definition = {};
    definition.lpfnWndProc = DefWindowProcW;
    definition.hInstance = GetModuleHandleW(nullptr);
    definition.lpszClassName = windowClass;
    RegisterClassW(&definition);
    HWND window = CreateWindowExW(0, windowClass, L"prefix test", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

}  // namespace

TEST_CASE("The test prefix draws at 96 DPI") {
    HDC screen = GetDC(nullptr);
    CHECK(GetDeviceCaps(screen, LOGPIXELSX) == 96);
    CHECK(GetDeviceCaps(screen, LOGPIXELSY) == 96);
    ReleaseDC(nullptr, screen);
}

TEST_CASE("The test prefix has the system colours of Wine's default scheme") {
    struct Case {
        int index;
        COLORREF colour;
    };
    const Case cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNFACE, RGB(245, 245, 245)},     {COLOR_BTNSHADOW, RGB(166, 166, 166)},
        {COLOR_3DDKSHADOW, RGB(106, 106, 106)},  {COLOR_HIGHLIGHT, RGB(48, 150, 250)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, {COLOR_GRAYTEXT, RGB(166, 166, 166)},
        {COLOR_ACTIVECAPTION, RGB(50, 150, 250)}, {COLOR_INFOBK, RGB(255, 255, 255)},
    };
    for (const Case& item : cases) {
        CAPTURE(item.index);
        CHECK(GetSysColor(item.index) == item.colour);
    }
}

TEST_CASE("The test prefix sees only the pinned fonts") {
    std::set<std::string> families = trueTypeFamilies();
    for (const char* name : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Liberation Sans", "Liberation Serif",
                             "Liberation Mono", "Tahoma", "Marlett"})
        CHECK(families.count(name) == 1);
    // Everything else is Wine's own (its data folder, the same on every
    // machine): nothing the machine happens to have besides.
    const std::set<std::string> wineOwn = {"Courier", "Fixedsys", "MS Sans Serif", "Small Fonts", "Symbol",
                                           "System", "Webdings", "Wingdings"};
    // The Noto faces of the scripts the others lack (the UI font links to them).
    const std::set<std::string> pinnedNoto = {"Noto Sans Devanagari", "Noto Sans Thai", "Noto Sans Hebrew",
                                              "Noto Sans Arabic"};
    for (const std::string& family : families) {
        if (family[0] == '@' || family.compare(0, 7, "DejaVu ") == 0 || family.compare(0, 11, "Liberation ") == 0 ||
            family == "Tahoma" || family == "Marlett" || pinnedNoto.count(family) == 1)
            continue;
        CAPTURE(family);
        CHECK(wineOwn.count(family) == 1);
    }
}

TEST_CASE("The Windows face names land on the pinned fonts as fontconfig maps them for cairo") {
    struct Case {
        const WCHAR* face;
        const char* family;
    };
    const Case cases[] = {
        {L"MS Shell Dlg", "Tahoma"},         {L"MS Shell Dlg 2", "Tahoma"},
        {L"Segoe UI", "Tahoma"},             {L"Microsoft Sans Serif", "Tahoma"},
        {L"Arial", "Liberation Sans"},       {L"Helvetica", "Liberation Sans"},
        {L"Times New Roman", "Liberation Serif"}, {L"Courier New", "Liberation Mono"},
        {L"Verdana", "DejaVu Sans"},         {L"Consolas", "DejaVu Sans Mono"},
        {L"Lucida Console", "DejaVu Sans Mono"}, {L"Tahoma", "Tahoma"},
        {L"DejaVu Sans", "DejaVu Sans"},
    };
    for (const Case& item : cases) {
        CAPTURE(narrow(item.face));
        CHECK(familyFor(item.face) == std::string(item.family));
    }
}

TEST_CASE("Windows are unmanaged: a shown window hides and goes without waiting for a window manager") {
    // With Wine's default handling and no window manager each of these
    // waits 2 s; unmanaged they take milliseconds.
    HWND window = createShownWindow();
    REQUIRE(window);
    pumpMessages();
    DWORD start = GetTickCount();
    ShowWindow(window, SW_HIDE);
    CHECK(GetTickCount() - start < 1000);
    ShowWindow(window, SW_SHOW);
    pumpMessages();
    start = GetTickCount();
    DestroyWindow(window);
    CHECK(GetTickCount() - start < 1000);
    UnregisterClassW(windowClass, GetModuleHandleW(nullptr));
}
