// The font row on the display: what a stored record shows (family, size,
// the style buttons), choosing a family, a size and a style by real input,
// what is stored, records that are too short or too long, the sample drawn
// in the chosen font, and a record the platform's font dialog chose.

#include "gui/win32.h"

#include "gui/viewform.h"

#include "base/fontrecord.h"
#include "base/functionlistener.h"
#include "client/framework/commondialogs.h"
#include "client/framework/fontmanager.h"
#include "client/framework/fontview.h"
#include "client/framework/logicalfont.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/screenshot.h"
#include "gui/windowsettings.h"

#include <commdlg.h>
#include <doctest/doctest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const Color fontViewBlue = Color::fromRgb(0, 0, 255);
const Color fontViewRed = Color::fromRgb(255, 0, 0);

// 37 bytes; sorted after the others.
const char* const longName = "Zeta Condensed Extra Long Family Name";

// Families the test decides, with the machine's fonts behind them for the
// faces the sample draws with.
class TestFonts : public FontManager {
public:
    TestFonts() : list(new TypedMap<FontFamily>) {
        add(1, "Liberation Serif",
            FontFamily::regular | FontFamily::bold | FontFamily::italic | FontFamily::boldItalic);
        add(2, "DejaVu Sans Mono", FontFamily::bold);
        add(3, "Liberation Sans", FontFamily::regular | FontFamily::italic);
        add(4, longName, FontFamily::regular | FontFamily::italic);
    }
    IEnum* getFamilies() override { return list->enumeration(); }

private:
    void add(uint32_t id, const char* name, uint32_t styles) {
        RefPtr<FontFamily> family = new FontFamily;
        family->id = id;
        family->name = name;
        family->styleMask = styles;
        list->add(family);
    }
    RefPtr<TypedMap<FontFamily>> list;
};

class FontViewMembers : public RefCounted {
public:
    vector<unsigned char> font;
};

vector<unsigned char> record(const char* face, int32_t height, int32_t weight, uint8_t italic) {
    LogicalFont font;
    font.face = face;
    font.height = height;
    font.weight = weight;
    font.italic = italic;
    font.charSet = 1;
    font.quality = 5;
    return writeFontRecord(font);
}

// The style buttons pressed and enabled, as bits (bit n - 1 for item n).
uint32_t pressedItems(FontView* view) {
    uint32_t bits = 0;
    for (int item = FontView::itemNormal; item <= FontView::itemBoldItalic; ++item)
        if (view->getStyleBar()->isItemDown(item))
            bits |= 1u << (item - 1);
    return bits;
}
uint32_t enabledItems(FontView* view) {
    uint32_t bits = 0;
    for (int item = FontView::itemNormal; item <= FontView::itemBoldItalic; ++item)
        if (view->getStyleBar()->isItemEnabled(item))
            bits |= 1u << (item - 1);
    return bits;
}

void clickItem(FontView* view, int item) {
    ButtonBar* bar = view->getStyleBar();
    Rect rect = bar->getItemRect(item);
    REQUIRE(rect.width() > 0);
    clickWindow(bar->getWindow(), Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    GuiTestSession::settleWindows();
}

int selectedIndex(FontView* view) {
    return int(view->getFaceView()->getComboBox()->getWindow()->send(CB_GETCURSEL, 0, 0));
}

// The box around the pixels of the sample that are not the button face.
struct Ink {
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;
    int pixels = 0;
    int width = 0;
    int height = 0;
};

Ink inkOf(FontSample* sample) {
    TestImage image = captureClientArea(sample->getWindow());
    Color face(COLOR_BTNFACE);
    uint32_t background = face.red() << 16 | face.green() << 8 | face.blue();
    Ink ink;
    ink.width = image.width;
    ink.height = image.height;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.at(x, y) & 0xFFFFFF) != background) {
                ++ink.pixels;
                ink.left = x < ink.left ? x : ink.left;
                ink.right = x > ink.right ? x : ink.right;
                ink.top = y < ink.top ? y : ink.top;
                ink.bottom = y > ink.bottom ? y : ink.bottom;
            }
    return ink;
}

struct FontForm {
    RefPtr<FontViewMembers> members = new FontViewMembers;
    RefPtr<TestFonts> fonts = new TestFonts;
    ViewForm form;
    RefPtr<FontView> view;
    IBase* label = nullptr;

    FontForm(const char* title, const vector<unsigned char>& stored)
        : form(title, members.get(), Rect(60, 60, 620, 260)) {
        members->font = stored;
        FontFieldServices services;
        services.fonts = fonts;
        view = static_cast<FontView*>(createFontField("Font", &members->font, nullptr, services).get());
        form.add(view);
        label = form.labels.back();
        form.show();
    }
};

} // namespace

TEST_CASE("Font field: a stored record shows its family, its size and one style button pressed") {
    struct Case {
        const char* describe;
        vector<unsigned char> stored;
        uint32_t faceId;
        const char* faceText;
        const char* sizeText;
        uint32_t enabled;
        uint32_t pressed;
        int32_t weight;
        uint8_t italic;
    };
    const Case cases[] = {
        {"bold italic", record("Liberation Serif", -12, 700, 1), 1, "Liberation Serif", "12", 0xF, 0x8, 700, 1},
        {"normal", record("Liberation Serif", 16, 400, 0), 1, "Liberation Serif", "16", 0xF, 0x1, 0, 0},
        {"a bold-only family shown normal turns bold", record("DejaVu Sans Mono", 10, 400, 0), 2,
         "DejaVu Sans Mono", "10", 0x2, 0x2, 700, 0},
        {"a family missing its bold italic gives the first it has", record("Liberation Sans", 11, 700, 1), 3,
         "Liberation Sans", "11", 0x5, 0x1, 0, 0},
        {"a face no family has", record("No Such Face", -9, 700, 0), BaseObject::noId, "", "9", 0x0, 0x0, 700, 0},
    };
    GuiTestSession session;
    for (const Case& c : cases) {
        INFO(c.describe);
        FontForm form("Font field", c.stored);
        FontView* view = form.view;
        CHECK(view->getFaceId() == c.faceId);
        CHECK(view->getFaceView()->getComboBox()->getText() == c.faceText);
        if (c.faceId == BaseObject::noId)
            CHECK(selectedIndex(view) == -1);
        CHECK(view->getSizeView()->getComboBox()->getText() == c.sizeText);
        CHECK(enabledItems(view) == c.enabled);
        CHECK(pressedItems(view) == c.pressed);
        CHECK(view->getWorkingFont().weight == c.weight);
        CHECK(view->getWorkingFont().italic == c.italic);
        // Loading is no change; the sample shows the working font.
        CHECK_FALSE(view->isChanged());
        CHECK(ViewForm::captionColor(form.label) == Color(COLOR_WINDOWTEXT));
        CHECK(view->getSample()->getRecord() == writeFontRecord(view->getWorkingFont()));
        // The sample draws with the manager's best match even for an unknown face.
        CHECK(inkOf(view->getSample()).pixels > 20);
    }
}

TEST_CASE("Font field: records too short or too long are made whole, and store writes exactly the record") {
    GuiTestSession session;
    // Short: what there is reads as padded with zero bytes.
    vector<unsigned char> full = record("Liberation Serif", -14, 700, 0);
    vector<unsigned char> shortRecord(full.begin(), full.begin() + 10);
    {
        FontForm form("Short record", shortRecord);
        CHECK(form.members->font.size() == fontRecordSize);
        CHECK(form.view->getSize() == 14);
        CHECK(form.view->getFaceId() == BaseObject::noId);
        form.view->store();
        CHECK(form.members->font.size() == fontRecordSize);
        CHECK(readFontRecord(form.members->font).height == -14);
    }
    // Long: the bytes past the record go; a face name without its NUL ends
    // after 32 bytes.
    vector<unsigned char> longRecord = record("Liberation Serif", 20, 0, 1);
    longRecord.resize(100, 0x41);
    {
        FontForm form("Long record", longRecord);
        CHECK(form.members->font.size() == fontRecordSize);
        CHECK(form.view->getFaceId() == 1);
        CHECK(pressedItems(form.view) == 0x4);
    }
    vector<unsigned char> unterminated = record("", 12, 0, 0);
    for (size_t i = fontRecordSize - fontFaceSize; i < fontRecordSize; ++i)
        unterminated[i] = 'W';
    {
        FontForm form("Unterminated face", unterminated);
        CHECK(form.view->getFaceId() == BaseObject::noId);
        CHECK(enabledItems(form.view) == 0);
        form.view->store();
        // The face is written back cut to 31 bytes and terminated.
        CHECK(form.members->font.size() == fontRecordSize);
        CHECK(form.members->font[fontRecordSize - 1] == 0);
        CHECK(readFontRecord(form.members->font).face == string(std::string(31, 'W').c_str()));
    }
    // Load then store without a change keeps every byte the row does not edit.
    vector<unsigned char> odd = record("Liberation Serif", -12, 700, 1);
    odd[21] = 1;   // underline
    odd[22] = 1;   // strike-out
    odd[23] = 204; // character set
    odd[27] = 34;  // pitch and family
    {
        FontForm form("Round trip", odd);
        form.view->store();
        CHECK(form.members->font == odd);
    }
}

TEST_CASE("Font field: family, size and style chosen by real input; disabled style buttons do nothing") {
    GuiTestSession session;
    FontForm form("Font choice", record("Liberation Serif", -12, 400, 0));
    FontView* view = form.view;
    REQUIRE(pressedItems(view) == 0x1);

    // Bold by its button: one item pressed, the row changed, the sample in bold.
    Ink normal = inkOf(view->getSample());
    clickItem(view, FontView::itemBold);
    CHECK(pressedItems(view) == 0x2);
    CHECK(view->isChanged());
    CHECK(ViewForm::captionColor(form.label) == fontViewBlue);
    Ink bold = inkOf(view->getSample());
    CHECK(bold.pixels > normal.pixels);

    // The bold-only family, picked with the keyboard in the family box:
    // bold stays, only its button is enabled.
    IWindow* faceBox = view->getFaceView()->getComboBox()->getWindow();
    faceBox->setFocus();
    pressKey(VK_HOME);
    REQUIRE(pumpUntil([&] { return view->getFaceId() == 2; }));
    CHECK(enabledItems(view) == 0x2);
    CHECK(pressedItems(view) == 0x2);

    // Normal was shown: the bold-only family switches to bold.
    clickItem(view, FontView::itemNormal);  // disabled: nothing
    CHECK(pressedItems(view) == 0x2);

    // The long-named family: the record keeps 31 bytes of its name; it has
    // no bold, so Normal comes first.
    pressKey(VK_END);
    REQUIRE(pumpUntil([&] { return view->getFaceId() == 4; }));
    CHECK(pressedItems(view) == 0x1);
    CHECK(enabledItems(view) == 0x5);
    CHECK(view->getWorkingFont().face == string(std::string(longName, 31).c_str()));

    // A size typed: the height becomes the positive size; the sample grows.
    Ink little = inkOf(view->getSample());
    IWindow* sizeBox = view->getSizeView()->getComboBox()->getWindow();
    sizeBox->setFocus();
    sizeBox->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    typeText(u"24");
    REQUIRE(pumpUntil([&] { return view->getSize() == 24; }));
    Ink large = inkOf(view->getSample());
    CHECK(large.bottom - large.top > little.bottom - little.top);
    // The text's box is centred in the sample.
    CHECK(std::abs(large.left - (large.width - 1 - large.right)) <= 3);
    CHECK(std::abs(large.top - (large.height - 1 - large.bottom)) <= 8);

    // A size out of range: the caption is red, the row not valid, the
    // record keeps the last good size.
    sizeBox->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    typeText(u"2000");
    GuiTestSession::settleWindows();
    CHECK(ViewForm::captionColor(form.label) == fontViewRed);
    CHECK_FALSE(view->isValid());
    string title;
    string text;
    view->getError(title, text, false);
    CHECK(text == "Error in Font - decimal number in range [1;1000] expected");
    sizeBox->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    typeText(u"18");
    REQUIRE(pumpUntil([&] { return view->getSize() == 18; }));
    CHECK(view->isValid());

    // Italic by its button, then stored.
    clickItem(view, FontView::itemItalic);
    CHECK(pressedItems(view) == 0x4);
    form.form.group->store();
    LogicalFont stored = readFontRecord(form.members->font);
    CHECK(form.members->font.size() == fontRecordSize);
    CHECK(stored.face == string(std::string(longName, 31).c_str()));
    CHECK(stored.height == 18);
    CHECK(stored.weight == 0);
    CHECK(stored.italic == 1);
    CHECK(stored.charSet == 1);
    CHECK(stored.quality == 5);
    CHECK_FALSE(view->isChanged());

    // Disabled twice from enabled: the style buttons do nothing, the boxes
    // take no input; enabled again, they work.
    view->disable();
    view->disable();
    CHECK_FALSE(view->isEnabled());
    clickItem(view, FontView::itemNormal);
    CHECK(pressedItems(view) == 0x4);
    CHECK_FALSE(view->isChanged());
    CHECK_FALSE(IsWindowEnabled(faceBox->getHandle()));
    view->enable();
    CHECK_FALSE(view->isEnabled());
    view->enable();
    CHECK(view->isEnabled());
    CHECK_FALSE(view->isChanged());
    clickItem(view, FontView::itemNormal);
    CHECK(pressedItems(view) == 0x1);
    CHECK(view->isChanged());
}

TEST_CASE("Font field: a record chosen in the platform's font dialog shows its family, size and style") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    vector<unsigned char> chosen;
    bool answered = false;
    RefPtr<EventListener> listener = eventFunction<DialogResult>([&](DialogResult* result) {
        answered = true;
        if (result->isOk())
            chosen = result->getFont();
    });
    dialogs->chooseFont(record("Liberation Serif", -16, 700, 1), listener);
    HWND dialog = nullptr;
    REQUIRE(pumpUntil([&] { return (dialog = FindWindowW(L"#32770", L"Font")) && IsWindowVisible(dialog); }, 15000));
    // Its OK button pressed through its handle: the dialog's thread clicks
    // it, wherever the pointer is and whatever lies over the dialog.
    HWND ok = GetDlgItem(dialog, IDOK);
    REQUIRE(ok);
    PostMessageW(ok, BM_CLICK, 0, 0);
    REQUIRE(pumpUntil([&] { return answered; }));
    REQUIRE(chosen.size() == fontRecordSize);

    FontForm form("Dialog's font", chosen);
    CHECK(form.view->getFaceId() == 1);
    CHECK(form.view->getSize() == 16);
    CHECK(pressedItems(form.view) == 0x8);
    CHECK_FALSE(form.view->isChanged());
}

TEST_CASE("Font field: the Fonts button opens the font files' window once, then brings it to the front") {
    GuiTestSession session;
    RefPtr<FontViewMembers> members = new FontViewMembers;
    members->font = record("Liberation Serif", 12, 0, 0);
    RefPtr<WindowSettings> windows = createWindowSettings();
    int made = 0;
    HWND fontFiles = nullptr;
    FontFieldServices services;
    services.fonts = new TestFonts;
    services.windows = windows;
    services.openFontFiles = [&]() -> IBase* {
        ++made;
        RefPtr<TopWindow> frame = createTopWindow(nullptr, "Font files", nullptr, 0, 0, true, Point());
        frame->getWindow()->setRect(nullptr, Rect(700, 60, 900, 200), 0);
        fontFiles = frame->getWindow()->getHandle();
        return frame;
    };
    ViewForm form("Fonts button", members, Rect(60, 60, 620, 260));
    RefPtr<FontView> view = static_cast<FontView*>(createFontField("Font", &members->font, nullptr, services).get());
    form.add(view);
    form.show();
    clickItem(view, FontView::itemFonts);
    REQUIRE(made == 1);
    CHECK(windows->windowCount() == 1);
    // Back to the form, then the button again: the same window comes forward.
    SetForegroundWindow(form.frame->getWindow()->getHandle());
    REQUIRE(pumpUntil([&] { return GetActiveWindow() == form.frame->getWindow()->getHandle(); }));
    clickItem(view, FontView::itemFonts);
    CHECK(made == 1);
    CHECK(windows->windowCount() == 1);
    CHECK(IsWindowVisible(fontFiles));
    CHECK(pumpUntil([&] { return GetActiveWindow() == fontFiles; }));
    // The button is no style: the row is unchanged.
    CHECK_FALSE(view->isChanged());
    windows->closeAll();
}

TEST_CASE("Font field: the row as it shows, with its sample") {
    GuiTestSession session;
    FontForm form("Font row", record("Liberation Serif", -20, 700, 0));
    REQUIRE(pressedItems(form.view) == 0x2);
    CHECK_SCREENSHOT(form.form.form->getWindow(), "fontfield");
}

TEST_CASE("Font field: disabled twice before its widgets exist, it takes two enables, the caption with it") {
    GuiTestSession session;
    RefPtr<FontViewMembers> members = new FontViewMembers;
    members->font = record("Liberation Serif", 12, 0, 0);
    FontFieldServices services;
    services.fonts = new TestFonts;
    ViewForm form("Disabled font row", members, Rect(60, 60, 620, 260));
    RefPtr<FontView> view = static_cast<FontView*>(createFontField("Font", &members->font, nullptr, services).get());
    view->disable();
    view->disable();
    form.add(view);
    form.show();
    HWND faceBox = view->getFaceView()->getComboBox()->getWindow()->getHandle();
    HWND sizeBox = view->getSizeView()->getComboBox()->getWindow()->getHandle();
    CHECK_FALSE(IsWindowEnabled(faceBox));
    CHECK_FALSE(IsWindowEnabled(sizeBox));
    CHECK_FALSE(view->getLabel()->isEnabled());
    view->enable();
    CHECK_FALSE(IsWindowEnabled(faceBox));
    CHECK_FALSE(view->getLabel()->isEnabled());
    view->enable();
    CHECK(IsWindowEnabled(faceBox));
    CHECK(IsWindowEnabled(sizeBox));
    CHECK(view->getLabel()->isEnabled());
    CHECK_FALSE(view->isChanged());
    CHECK(pressedItems(view) == 0x1);
}
