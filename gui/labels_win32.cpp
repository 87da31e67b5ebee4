#include "gui/win32.h"

#include "gui/labels.h"

#include "base/membercallback.h"
#include "base/widestring.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/labeltext.h"
#include "gui/menu.h"
#include "gui/mnemonic.h"
#include "gui/dialogkeys.h"
#include "gui/tooltip.h"
#include "gui/widgetevent.h"
#include "gui/window.h"

#include <string.h>

namespace {

const int valueInset = 7;
const int wrapWidth = 600;

void sunkenFrame(DC* dc, const Rect& client) {
    RefPtr<Pen> shadow = createSolidPen(Color(COLOR_BTNSHADOW));
    RefPtr<Pen> highlight = createSolidPen(Color(COLOR_BTNHIGHLIGHT));
    dc->selectPen(shadow);
    dc->drawTopLeft(client);
    dc->selectPen(highlight);
    dc->drawBottomRight(client);
}

bool startsWithW(const string& text) {
    return !text.empty() && text[0] == 'W';
}

// A zero-terminated block of global memory holding the bytes.
HGLOBAL globalCopy(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block)
        return nullptr;
    void* target = GlobalLock(block);
    if (!target) {
        GlobalFree(block);
        return nullptr;
    }
    memcpy(target, bytes, size);
    GlobalUnlock(block);
    return block;
}

// The lamps, loaded when an indicator first paints; kept for the process.
Icon* lamp(bool green) {
    static RefPtr<Icon>* lamps = new RefPtr<Icon>[2];
    RefPtr<Icon>& icon = lamps[green ? 1 : 0];
    if (!icon)
        icon = loadIconFromBitmap(getModuleInstance(), green ? 202 : 201);
    return icon;
}

}  // namespace

TextLabel::TextLabel()
    : textColor(COLOR_BTNTEXT),
      backgroundColor(COLOR_BTNFACE),
      widthChars(0),
      valueField(false),
      wrap(false),
      selecting(false),
      anchor(0),
      caret(0),
      mnemonicCaption(false),
      shrinkable(false),
      marked(string::npos),
      mnemonicKey(0) {}

IBase* TextLabel::getIface(uint32_t number) {
    if (number == captionInterface)
        return &caption;
    if (number == mnemonicTargetInterface)
        return mnemonicKey || mnemonicCaption ? &mnemonic : nullptr;
    return WindowOwner::getIface(number);
}

bool TextLabel::MnemonicPart::takeMnemonic(uint32_t key) {
    if (!owner->mnemonicKey || key != owner->mnemonicKey || !owner->window)
        return false;
    return focusControlAfter(owner->window);
}

void TextLabel::MnemonicPart::noteMnemonics(MnemonicKeys& taken, bool giveFree) {
    if (owner->mnemonicKey || !giveFree || !owner->mnemonicCaption || owner->text.empty()) {
        taken.add(owner->mnemonicKey);
        return;
    }
    string marked = withFreeMnemonic(escapeMnemonic(owner->text), taken);
    if (parseMnemonic(marked).key)
        owner->setText(marked);
}

void TextLabel::setMnemonicCaption(bool captionText) {
    mnemonicCaption = captionText;
}

void TextLabel::setShrinkable(bool value) {
    shrinkable = value;
    preferred = Point();
}

void TextLabel::setText(const string& newText) {
    marked = string::npos;
    mnemonicKey = 0;
    if (mnemonicCaption) {
        Mnemonic parsed = parseMnemonic(newText);
        text = parsed.shown;
        marked = parsed.marked;
        mnemonicKey = parsed.key;
    } else {
        text = newText;
    }
    shown = string();
    preferred = Point();
    if (window)
        window->invalidate(false);
}

void TextLabel::setTextColor(Color color) {
    textColor = color;
    if (window)
        window->invalidate(false);
}

void TextLabel::setBackgroundColor(Color color) {
    backgroundColor = color;
    if (window)
        window->invalidate(false);
}

Point TextLabel::getPreferredSize(int maxWidth, int maxHeight) {
    if (preferred == Point() && window && window->getHandle()) {
        RefPtr<DC> dc = createWindowDC(window);
        if (dc) {
            dc->selectFont(getDefaultGuiFont());
            if (wrap) {
                Point size = dc->getWrappedTextSize(text, wrapWidth);
                preferred = Point(size.x + 6, size.y + 6);
            } else if (widthChars > 0) {
                TEXTMETRICW metrics = {};
                dc->getTextMetrics(&metrics);
                preferred = Point(int(widthChars) * dc->getTextSize("W").x, metrics.tmHeight);
            } else {
                preferred = dc->getTextSize(text.empty() ? string("X") : text);
            }
            if (valueField)
                preferred += Point(valueInset, valueInset);
        }
    }
    if (shrinkable && maxWidth >= 0) {
        int least = 0;
        if (window && window->getHandle()) {
            if (RefPtr<DC> dc = createWindowDC(window)) {
                dc->selectFont(getDefaultGuiFont());
                least = dc->getTextSize("...").x + (valueField ? valueInset : 0);
            }
        }
        return Point(least > maxWidth ? least : maxWidth, preferred.y);
    }
    return Point(preferred.x > maxWidth ? preferred.x : maxWidth, preferred.y);
}

void TextLabel::shorten(int width) {
    if (!window || !window->getHandle())
        return;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return;
    dc->selectFont(getDefaultGuiFont());
    int drawn = 0;
    shown = dc->ellipsize(text, width - (valueField ? valueInset : 0), &drawn);
}

void TextLabel::layout() {
    if (window)
        shorten(window->getClientRect().width());
}

int TextLabel::indexAt(int x) {
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return 0;
    dc->selectFont(getDefaultGuiFont());
    vector<int32_t> widths;
    dc->getTextExtents(shown, widths);
    return int(labelIndexAt(widths, startsWithW(shown), shown != text, x));
}

void TextLabel::select(int newAnchor, int newCaret) {
    anchor = newAnchor;
    caret = newCaret;
    if (window)
        window->invalidate(false);
}

bool TextLabel::copySelection() {
    if (!window || !window->getHandle())
        return false;
    // Indexes count UTF-16 units of the shown text: the range is cut from
    // the UTF-16 form, so that no character is split or shifted.
    WideString shownUnits(shown);
    WideString fullUnits(text);
    LabelRange range = labelCopyRange(size_t(anchor), size_t(caret), size_t(shownUnits.length),
                                      size_t(fullUnits.length));
    vector<char16_t> units;
    for (size_t i = range.begin; i < range.end; ++i)
        units.push_back(fullUnits.text[i]);
    units.push_back(0);
    string bytes = wideToUtf8(units.data(), int(range.end - range.begin));
    if (!OpenClipboard(window->getHandle()))
        return false;
    EmptyClipboard();
    bool put = false;
    if (HGLOBAL wide = globalCopy(units.data(), units.size() * sizeof(char16_t))) {
        if (SetClipboardData(CF_UNICODETEXT, wide))
            put = true;
        else
            GlobalFree(wide);
    }
    if (HGLOBAL narrow = globalCopy(bytes.c_str(), bytes.size() + 1)) {
        if (SetClipboardData(CF_TEXT, narrow))
            put = true;
        else
            GlobalFree(narrow);
    }
    CloseClipboard();
    return put;
}

RefPtr<IWindow> TextLabel::createTooltip(Point point) {
    if (shown == text)
        return nullptr;
    return ::createTooltip(text);
}

void TextLabel::onMenuChoice(MenuChoice* choice) {
    if (choice->getId() == 2) {
        anchor = 0;
        caret = int(WideString(shown).length);
    }
    if (choice->getId() == 1 || choice->getId() == 2) {
        copySelection();
        select(0, 0);
    }
}

void TextLabel::paint() {
    RefPtr<DC> paintDC = createPaintDC(window);
    if (!paintDC)
        return;
    Rect client = window->getClientRect();
    CairoCanvas canvas(paintDC, client);
    DC* dc = canvas.gdi();
    if (shown.empty() && !text.empty())
        shorten(client.width());
    RefPtr<Brush> background = createSolidBrush(backgroundColor);
    dc->fillRect(client, background);
    dc->selectFont(getDefaultGuiFont());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(textColor);
    if (wrap) {
        Rect area = client;
        area.deflate(Rect(3, 3, 3, 3));
        dc->drawText(area, text, DT_WORDBREAK | DT_NOPREFIX);
        return;
    }
    if (valueField)
        sunkenFrame(dc, client);
    int x = (valueField ? 3 : 0) + (startsWithW(shown) ? 1 : 0);
    vector<int32_t> widths;
    Point size = dc->getTextExtents(shown, widths);
    int y = (client.height() - size.y) / 2;
    dc->textOut(x, y, shown);
    underlineMnemonic(dc, x, y, widths);
    int low = anchor < caret ? anchor : caret;
    int high = anchor < caret ? caret : anchor;
    if (high > int(widths.size()))
        high = int(widths.size());
    if (low < high) {
        WideString units(shown);
        int from = low > 0 ? widths[size_t(low - 1)] : 0;
        dc->setBkMode(OPAQUE);
        dc->setBkColor(Color(COLOR_HIGHLIGHT));
        dc->setTextColor(Color(COLOR_HIGHLIGHTTEXT));
        dc->textOut(x + from, y, wideToUtf8(units.text + low, high - low));
    }
}

void TextLabel::underlineMnemonic(DC* dc, int x, int y, const vector<int32_t>& widths) {
    // Only while the marked character is shown (not cut away by "...").
    if (marked == string::npos)
        return;
    size_t kept = shown.size();
    if (shown != text)
        kept = kept >= 3 ? kept - 3 : 0;
    if (marked >= kept || memcmp(shown.c_str(), text.c_str(), marked + 1) != 0)
        return;
    size_t unit = size_t(WideString(text.substr(0, marked)).length);
    if (unit >= widths.size())
        return;
    TEXTMETRICW metrics = {};
    dc->getTextMetrics(&metrics);
    int left = x + (unit ? widths[unit - 1] : 0);
    int right = x + widths[unit];
    int line = y + metrics.tmAscent + 1;
    RefPtr<Brush> ink = createSolidBrush(textColor);
    dc->fillRect(Rect(left, line, right, line + 1), ink);
}

bool TextLabel::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_PAINT:
        paint();
        return true;
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_LBUTTONDOWN:
        if (valueField) {
            selecting = true;
            window->setCapture();
            int at = indexAt(Point(lParam).x);
            select(at, at);
        }
        return true;
    case WM_MOUSEMOVE:
        if (selecting)
            select(anchor, indexAt(Point(lParam).x));
        return true;
    case WM_LBUTTONUP:
        if (valueField) {
            selecting = false;
            window->releaseCapture();
        }
        return true;
    case WM_LBUTTONDBLCLK:
        select(0, int(WideString(shown).length));
        copySelection();
        return true;
    case WM_CONTEXTMENU: {
        RefPtr<IMenu> menu = createPopupMenu();
        menu->addItem(1, "Copy", false);
        menu->addItem(2, "Copy All", false);
        if (anchor == caret)
            menu->enableItem(1, false);
        Point screen(lParam);
        menuSubscription = showPopupMenu(
            menu, listenerOf(this, &TextLabel::onMenuChoice),
            screen.x == -1 && screen.y == -1 ? Point() : screen, 0);
        return true;
    }
    }
    return false;
}

void TextLabel::createWindow(IBase* parent, const string& text) {
    setText(text);
    window = createCanvasWindow(
        parent, this,
        CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN).doubleClicks(valueField).arrowCursor());
}

RefPtr<TextLabel> createLabel(IBase* parent, const string& text, const LabelArgs& args) {
    TextLabel* label = new TextLabel;
    label->wrap = args.wrap;
    label->createWindow(parent, text);
    return label;
}

RefPtr<TextLabel> createValueLabel(IBase* parent, const string& text, uint32_t widthChars) {
    TextLabel* label = new TextLabel;
    label->valueField = true;
    label->widthChars = widthChars;
    label->createWindow(parent, text);
    return label;
}

Point Separator::getPreferredSize(int maxWidth, int maxHeight) {
    if (vertical)
        return Point(4, maxHeight > 0 ? maxHeight : 0);
    return Point(maxWidth > 0 ? maxWidth : 0, 4);
}

bool Separator::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_ERASEBKGND) {
        *result = 1;
        return true;
    }
    if (message != WM_PAINT)
        return false;
    RefPtr<DC> dc = createPaintDC(window);
    if (dc) {
        Rect client = window->getClientRect();
        RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
        dc->fillRect(client, face);
        client.deflate(Rect(1, 1, 1, 1));
        RefPtr<Pen> light = createSolidPen(Color(COLOR_BTNFACE).scaled(110));
        RefPtr<Pen> dark = createSolidPen(Color(COLOR_BTNFACE).scaled(92));
        dc->selectPen(light);
        if (vertical)
            dc->line(client.left, client.top, client.left, client.bottom);
        else
            dc->line(client.left, client.top, client.right, client.top);
        dc->selectPen(dark);
        if (vertical)
            dc->line(client.left + 1, client.top, client.left + 1, client.bottom);
        else
            dc->line(client.left, client.top + 1, client.right, client.top + 1);
    }
    *result = 0;
    return true;
}

RefPtr<Separator> createSeparator(IBase* parent, bool vertical) {
    Separator* separator = new Separator(vertical);
    separator->window = createCanvasWindow(parent, separator, CanvasWindowArgs(WS_CHILD | WS_VISIBLE).arrowCursor());
    return separator;
}

Point PlaceholderBox::getPreferredSize(int maxWidth, int maxHeight) {
    return Point(size.x > maxWidth ? size.x : maxWidth, size.y);
}

bool PlaceholderBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_PAINT: {
        RefPtr<DC> dc = createPaintDC(window);
        if (dc) {
            Rect client = window->getClientRect();
            RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
            dc->fillRect(client, face);
            sunkenFrame(dc, client);
        }
        return true;
    }
    case WM_LBUTTONDOWN:
        if (listener) {
            RefPtr<PlaceholderBox> held(this);
            RefPtr<EventListener> called = listener;
            WidgetEvent event(this);
            called->onEvent(&event);
        }
        return true;
    }
    return false;
}

RefPtr<PlaceholderBox> createPlaceholderBox(IBase* parent, Point size, const RefPtr<EventListener>& listener) {
    PlaceholderBox* box = new PlaceholderBox(size, listener);
    box->window =
        createCanvasWindow(parent, box, CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN).arrowCursor());
    return box;
}

void Indicator::setTooltip(const string& text) {
    tooltip = text;
}

void Indicator::setOn(bool newOn) {
    on = newOn;
    if (window)
        window->invalidate(false);
}

RefPtr<IWindow> Indicator::createTooltip(Point point) {
    return tooltip.empty() ? nullptr : ::createTooltip(tooltip);
}

Point Indicator::getPreferredSize(int maxWidth, int maxHeight) {
    if (!window || !window->getHandle())
        return Point();
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return Point();
    dc->selectFont(getDefaultGuiFont());
    Point size = dc->getTextSize(caption);
    if (size.y < 16)
        size.y = 16;
    return Point(size.x + 16 + (caption.empty() ? 0 : 2), size.y);
}

void Indicator::paint() {
    RefPtr<DC> paintDC = createPaintDC(window);
    if (!paintDC)
        return;
    Rect client = window->getClientRect();
    CairoCanvas canvas(paintDC, client);
    DC* dc = canvas.gdi();
    RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
    dc->fillRect(client, face);
    dc->selectFont(getDefaultGuiFont());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(Color(COLOR_BTNTEXT));
    if (!onIcon)
        onIcon = lamp(true);
    dc->drawIcon(0, (client.height() - 16) / 2, on ? onIcon.get() : lamp(false), 16);
    TEXTMETRICW metrics = {};
    dc->getTextMetrics(&metrics);
    dc->textOut(18, 15 - metrics.tmHeight, caption);
}

bool Indicator::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    if (message == WM_ERASEBKGND) {
        *result = 1;
        return true;
    }
    if (message == WM_PAINT) {
        paint();
        return true;
    }
    return false;
}

RefPtr<Indicator> createIndicator(IBase* parent, const string& caption) {
    Indicator* indicator = new Indicator(caption);
    indicator->window = createCanvasWindow(parent, indicator, CanvasWindowArgs(WS_CHILD | WS_VISIBLE).arrowCursor());
    return indicator;
}
