#include "gui/win32.h"

#include "gui/checkbox.h"

#include "gui/mnemonic.h"

#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/tooltip.h"
#include "gui/widgetevent.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"

namespace {

// The boxes and marks every check box shares, made with the first one.
struct CheckIcons {
    RefPtr<Icon> box;
    RefPtr<Icon> mark;
    RefPtr<Icon> faceBox;
    RefPtr<Icon> greyMark;
};

CheckIcons& checkIcons() {
    static CheckIcons* icons = new CheckIcons;
    if (!icons->box) {
        HINSTANCE module = getModuleInstance();
        icons->box = loadIconFromBitmap(module, 306);
        icons->mark = loadIconFromBitmap(module, 307);
        icons->faceBox = loadIconFromBitmap(module, 308);
        icons->greyMark = loadIconFromBitmap(module, 309);
    }
    return *icons;
}

// OBM_CHECKBOXES, which the headers declare only with OEMRESOURCE.
const uintptr_t systemCheckBoxes = 32759;

bool isToggleKey(uint32_t key) {
    return key == VK_SPACE || key == VK_ADD || key == VK_SUBTRACT || key == VK_OEM_PLUS || key == VK_OEM_MINUS;
}

}  // namespace

CheckBox::CheckBox()
    : WindowInput(Painting::onPaintOnly),
      textColor(COLOR_BTNTEXT),
      checked(false),
      pressed(false),
      hot(false),
      keysDown(0),
      changeEvent(new Dependee) {}

IBase* CheckBox::getIface(uint32_t number) {
    switch (number) {
    case windowInterface:
        return window.get();
    case captionInterface:
        return &captionPart;
    case checkControlInterface:
        return this;
    case mnemonicTargetInterface:
        return mnemonicKey || !caption.empty() ? &mnemonicPart : nullptr;
    }
    return nullptr;
}

void CheckBox::setTextColor(Color color) {
    textColor = color;
    if (window)
        window->invalidate(false);
}

void CheckBox::setTooltip(const string& text) {
    tooltip = text;
}

void CheckBox::setChecked(bool value) {
    checked = value;
    if (window)
        window->invalidate(false);
}

void CheckBox::setEnabled(bool enabled) {
    if (!window)
        return;
    window->enable(enabled);
    window->invalidate(false);
}

bool CheckBox::isEnabled() {
    return window && window->isEnabled();
}

void CheckBox::setCheckIcons(Icon* icon, Icon* disabledIcon) {
    checkIcon = icon;
    disabledCheckIcon = disabledIcon;
    if (window)
        window->invalidate(false);
}

void CheckBox::setText(const string& text) {
    // Captions are the program's own: a mark makes a mnemonic.
    Mnemonic parsed = parseMnemonic(text);
    caption = parsed.shown;
    marked = parsed.marked;
    mnemonicKey = parsed.key;
    if (window)
        window->invalidate(false);
}

void CheckBox::MnemonicPart::noteMnemonics(MnemonicKeys& taken, bool giveFree) {
    if (owner->mnemonicKey || !giveFree || owner->caption.empty()) {
        taken.add(owner->mnemonicKey);
        return;
    }
    string marked = withFreeMnemonic(escapeMnemonic(owner->caption), taken);
    if (parseMnemonic(marked).key)
        owner->setText(marked);
}

bool CheckBox::takeMnemonic(uint32_t key) {
    if (!mnemonicKey || key != mnemonicKey || !window || !window->isEnabled())
        return false;
    // As a click: the focus and a toggle.
    RefPtr<CheckBox> held(this);
    window->setFocus();
    checked = !checked;
    window->invalidate(false);
    fireChange();
    return true;
}

Point CheckBox::getPreferredSize(int maxWidth, int maxHeight) {
    if (caption.empty() || !window || !window->getHandle())
        return Point(13, 13);
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return Point(13, 13);
    dc->selectFont(getDefaultGuiFont());
    Point size = dc->getTextSize(caption);
    return Point(size.x + 20, size.y < 13 ? 13 : size.y);
}

RefPtr<IWindow> CheckBox::createTooltip(Point point) {
    return tooltip.empty() ? nullptr : ::createTooltip(tooltip);
}

void CheckBox::paint() {
    RefPtr<DC> paintDC = createPaintDC(window);
    if (!paintDC)
        return;
    Rect client = window->getClientRect();
    CairoCanvas canvas(paintDC, client);
    DC* dc = canvas.gdi();
    bool enabled = window->isEnabled();
    RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
    dc->fillRect(client, face);
    dc->selectFont(getDefaultGuiFont());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(enabled ? textColor : Color(COLOR_GRAYTEXT));
    CheckIcons& icons = checkIcons();
    int boxTop = (client.height() - 13) / 2;
    Icon* box = looksPressed() || !enabled ? icons.faceBox.get() : icons.box.get();
    dc->drawIcon(0, boxTop, box, 16);
    if (checked)
        dc->drawIcon(0, boxTop, enabled ? checkIcon.get() : disabledCheckIcon.get(), 16);
    if (!caption.empty()) {
        Point size = dc->getTextSize(caption);
        int y = (client.height() - size.y) / 2;
        dc->textOut(18, y, caption);
        if (marked != string::npos) {
            Point before = dc->getTextSize(caption.substr(0, marked));
            Point through = dc->getTextSize(caption.substr(0, marked + 1));
            TEXTMETRICW metrics = {};
            dc->getTextMetrics(&metrics);
            int line = y + metrics.tmAscent + 1;
            RefPtr<Brush> ink = createSolidBrush(enabled ? textColor : Color(COLOR_GRAYTEXT));
            dc->fillRect(Rect(18 + before.x, line, 18 + through.x, line + 1), ink);
        }
    }
    if (window->hasFocus()) {
        if (caption.empty())
            dc->drawFocusRect(Rect(3, boxTop + 3, 10, boxTop + 10));
        else
            dc->drawFocusRect(Rect(client.left + 16, client.top, client.right, client.bottom));
    }
}

void CheckBox::fireChange() {
    RefPtr<CheckBox> held(this);
    RefPtr<Dependee> event = changeEvent;
    WidgetEvent widgetEvent(static_cast<ICheckControl*>(this));
    event->fire(&widgetEvent);
}

bool CheckBox::mouseInside(const Point& point) {
    return window->getClientRect().contains(point);
}

bool CheckBox::onFocusChanged(bool) {
    window->invalidate(false);
    return true;
}

bool CheckBox::onMouseDown(const MouseInput&) {
    pressed = hot = true;
    window->setFocus();
    window->setCapture();
    window->invalidate(false);
    return true;
}

bool CheckBox::onMouseMove(const MouseInput& mouse) {
    if (pressed && mouse.leftButton) {
        bool inside = mouseInside(mouse.point);
        if (inside != hot) {
            hot = inside;
            window->invalidate(false);
        }
    }
    return true;
}

bool CheckBox::onMouseUp(const MouseInput& mouse) {
    window->releaseCapture();
    window->invalidate(false);
    hot = false;
    bool toggle = pressed && mouseInside(mouse.point);
    pressed = false;
    if (toggle) {
        checked = !checked;
        fireChange();
    }
    return true;
}

bool CheckBox::onKeyDown(const KeyInput& key) {
    if (!isToggleKey(key.key))
        return false;
    if (!key.repeated && keysDown++ == 0)
        window->invalidate(false);
    return true;
}

bool CheckBox::onKeyUp(const KeyInput& key) {
    if (!isToggleKey(key.key))
        return false;
    // A key-up without its key-down (the focus arrived while the key was
    // held) does nothing: the box never stays drawn pressed.
    if (keysDown == 0)
        return true;
    if (key.key == VK_SPACE)
        checked = !checked;
    else
        checked = key.key == VK_ADD || key.key == VK_OEM_PLUS;
    --keysDown;
    window->invalidate(false);
    fireChange();
    return true;
}

RefPtr<CheckBox> createCheckBox(IBase* parent, const string& caption) {
    CheckBox* box = new CheckBox;
    box->setText(caption);
    CheckIcons& icons = checkIcons();
    box->checkIcon = icons.mark;
    box->disabledCheckIcon = icons.greyMark;
    box->window =
        createCanvasWindow(parent, &box->ownerPart, CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_TABSTOP).arrowCursor());
    return box;
}

void RadioButton::setChecked(bool checked) {
    if (window)
        window->send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool RadioButton::isChecked() {
    return window && (window->send(BM_GETCHECK, 0, 0) & 1);
}

Dependee* RadioButton::getClickEvent() {
    return getWindowEventRegistry()->getEvent(window, WM_COMMAND, 0);
}

Point getCheckImageSize() {
    static Point size;
    if (size != Point())
        return size;
    // One image of the system's check-box bitmap: it holds 4 x 3 images.
    // Where the platform lacks the bitmap, the usual 13 x 13.
    size = Point(13, 13);
    HBITMAP bitmap = LoadBitmapW(nullptr, reinterpret_cast<const wchar_t*>(systemCheckBoxes));
    if (!bitmap)
        return size;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    HDC screen = GetDC(nullptr);
    if (GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) && info.bmiHeader.biWidth > 0)
        size = Point(info.bmiHeader.biWidth / 4, (info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight
                                                                               : info.bmiHeader.biHeight) / 3);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    return size;
}

Point RadioButton::getPreferredSize(int maxWidth, int maxHeight) {
    if (preferred != Point() || !window || !window->getHandle())
        return preferred;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return preferred;
    dc->selectFont(getDefaultGuiFont());
    Point text = dc->getTextSize(window->getText());
    Point image = getCheckImageSize();
    preferred = Point(text.x + image.x + 6, text.y > image.y ? text.y : image.y);
    return preferred;
}

RefPtr<RadioButton> createRadioButton(IBase* parent, const string& caption, bool firstOfGroup) {
    RadioButton* button = new RadioButton;
    uint32_t style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (firstOfGroup ? WS_GROUP | WS_TABSTOP : 0);
    button->window = createWindow(parent, button, "BUTTON", caption, style, 0);
    if (button->window)
        button->window->setFont(getDefaultGuiFont());
    return button;
}
