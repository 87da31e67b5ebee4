#include "gui/win32.h"

#include "gui/buttonbar.h"

#include "base/nulldependee.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/mnemonic.h"
#include "gui/tooltip.h"
#include "gui/window.h"

namespace {

// The drawing resources every bar shares, made with the first bar and
// again after a change of the system colours; kept for the process.
struct BarResources {
    RefPtr<Icon> arrowIcon;
    RefPtr<Pen> lightPen;
    RefPtr<Pen> darkPen;
    RefPtr<Pen> framePen;
    bool made = false;
};

BarResources& resources() {
    static BarResources* shared = new BarResources;
    return *shared;
}

void makeResources() {
    BarResources& shared = resources();
    shared.arrowIcon = loadIconFromBitmap(getModuleInstance(), 304);
    Color face(COLOR_BTNFACE);
    shared.lightPen = createSolidPen(face.scaled(105));
    shared.darkPen = createSolidPen(face.scaled(95));
    shared.framePen = createSolidPen(Color(COLOR_BTNSHADOW).scaled(75));
    shared.made = true;
}

const int stateNormal = 0;
const int stateVertical = 1;
const int statePressed = 2;
const int stateDefault = 3;

}  // namespace

struct ButtonBar::Item {
    int id = 0;
    RefPtr<Icon> icon;
    RefPtr<Icon> disabledIcon;
    // The text as shown (its mnemonic mark taken out), the marked
    // character's byte offset and key.
    string text;
    size_t marked = string::npos;
    uint32_t key = 0;
    string tooltip;
    int height = 0;
    int textWidth = 0;
    bool enabled = true;
    bool down = false;
    bool visible = true;
    bool dropDown = false;
    RefPtr<Dependee> clickEvent = new Dependee;
};

ButtonBarClick::ButtonBarClick(ButtonBar* bar, int id, Point point) : source(bar), id(id), point(point) {}

ButtonBarClick::~ButtonBarClick() {}

ButtonBar::ButtonBar(bool vertical)
    : vertical(vertical),
      margins(2, 2, 2, 2),
      leadingCount(0),
      pressedItem(nullptr),
      focusItem(nullptr),
      defaultId(-1),
      cancelId(-1),
      measured(true) {}

ButtonBar::~ButtonBar() {
    for (Item* item : items)
        delete item;
}

IBase* ButtonBar::getIface(uint32_t number) {
    switch (number) {
    case windowInterface:
        return window.get();
    case buttonBarInterface:
        return &buttonBarPart;
    case buttonBarItemsInterface:
        return &itemsPart;
    case mnemonicTargetInterface:
        // Only a bar with a caption to mark: pictures alone have none.
        for (Item* item : items) {
            if (item->visible && !item->text.empty())
                return &mnemonicPart;
        }
        return nullptr;
    }
    return nullptr;
}

void ButtonBar::setDefaultId(int id) {
    if (id == defaultId)
        return;
    defaultId = id;
    if (window)
        window->invalidate(false);
}

void ButtonBar::setCancelId(int id) {
    cancelId = id;
    if (window)
        window->invalidate(false);
}

void ButtonBar::setMargins(const Rect& newMargins) {
    margins = newMargins;
}

void ButtonBar::insert(Item* item, bool trailing) {
    size_t first = trailing ? leadingCount : 0;
    size_t last = trailing ? items.size() : leadingCount;
    size_t at = first;
    while (at < last && items[at]->id <= item->id)
        ++at;
    items.insert(items.begin() + at, item);
    if (!trailing)
        ++leadingCount;
    if (!item->text.empty())
        measured = false;
    if (window)
        window->invalidate(false);
}

void ButtonBar::addItem(int id, const string& text, Icon* icon, Icon* disabledIcon, const string& tooltip) {
    Item* item = new Item;
    item->id = id;
    setCaption(item, text);
    item->icon = icon;
    item->disabledIcon = disabledIcon;
    item->tooltip = tooltip;
    insert(item, false);
}

void ButtonBar::addTrailingItem(int id, const string& text, Icon* icon, Icon* disabledIcon,
                                const string& tooltip) {
    Item* item = new Item;
    item->id = id;
    setCaption(item, text);
    item->icon = icon;
    item->disabledIcon = disabledIcon;
    item->tooltip = tooltip;
    insert(item, true);
}

void ButtonBar::addIconItem(int id, const string& tooltip, Icon* icon, Icon* disabledIcon) {
    addItem(id, string(), icon, disabledIcon, tooltip);
}

void ButtonBar::addSpacer(int id) {
    addItem(id, string(), nullptr, nullptr, string());
}

void ButtonBar::addTrailingSpacer(int id) {
    addTrailingItem(id, string(), nullptr, nullptr, string());
}

ButtonBar::Item* ButtonBar::find(int id) const {
    for (Item* item : items) {
        if (item->id == id)
            return item;
    }
    return nullptr;
}

int ButtonBar::indexOf(const Item* item) const {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item)
            return int(i);
    }
    return -1;
}

void ButtonBar::setItemEnabled(int id, bool enabled) {
    Item* item = find(id);
    if (!item || item->enabled == enabled)
        return;
    item->enabled = enabled;
    if (window)
        window->invalidate(false);
}

void ButtonBar::setItemDown(int id, bool down) {
    Item* item = find(id);
    if (!item || item->down == down)
        return;
    item->down = down;
    if (window)
        window->invalidate(false);
}

void ButtonBar::setItemVisible(int id, bool visible) {
    Item* item = find(id);
    if (!item || item->visible == visible)
        return;
    item->visible = visible;
    if (window)
        window->invalidate(false);
}

void ButtonBar::setItemDropDown(int id, bool dropDown) {
    if (Item* item = find(id))
        item->dropDown = dropDown;
    measured = false;
    if (window)
        window->invalidate(false);
}

void ButtonBar::setCaption(Item* item, const string& caption) {
    Mnemonic parsed = parseMnemonic(caption);
    item->text = parsed.shown;
    item->marked = parsed.marked;
    item->key = parsed.key;
}

void ButtonBar::MnemonicPart::noteMnemonics(MnemonicKeys& taken, bool giveFree) {
    bool changed = false;
    for (Item* item : owner->items) {
        if (!item->visible)
            continue;
        if (item->key || !giveFree || item->text.empty()) {
            taken.add(item->key);
            continue;
        }
        string marked = withFreeMnemonic(escapeMnemonic(item->text), taken);
        if (parseMnemonic(marked).key) {
            setCaption(item, marked);
            changed = true;
        }
    }
    if (changed && owner->window)
        owner->window->invalidate(false);
}

bool ButtonBar::takeMnemonic(uint32_t key) {
    for (Item* item : items) {
        if (item->key == key && focusable(item)) {
            focusItem = item;
            if (window) {
                window->setFocus();
                window->invalidate(false);
            }
            click(item->id);
            return true;
        }
    }
    return false;
}

void ButtonBar::setItemText(int id, const string& text) {
    if (Item* item = find(id))
        setCaption(item, text);
    measured = false;
    if (window)
        window->invalidate(false);
}

void ButtonBar::setItemTooltip(int id, const string& tooltip) {
    if (Item* item = find(id))
        item->tooltip = tooltip;
}

void ButtonBar::setItemHeight(int id, int height) {
    if (Item* item = find(id))
        item->height = height;
}

void ButtonBar::removeItem(int id) {
    Item* item = find(id);
    if (!item)
        return;
    if (pressedItem == item)
        pressedItem = nullptr;
    if (focusItem == item)
        focusItem = nullptr;
    size_t index = size_t(indexOf(item));
    if (index < leadingCount)
        --leadingCount;
    items.erase(items.begin() + index);
    delete item;
    if (window)
        window->invalidate(false);
}

void ButtonBar::fireClick(Item* item, const Point& client, bool defaultPress) {
    RefPtr<ButtonBar> held(this);
    RefPtr<Dependee> event = item->clickEvent;
    ButtonBarClick click(this, item->id, popupPoint(item, client));
    if (defaultPress)
        click.markDefaultPress();
    event->fire(&click);
}

void ButtonBar::click(int id) {
    Item* item = find(id);
    if (item && item->enabled)
        fireClick(item, Point(0, 0));
}

Dependee* ButtonBar::getClickEvent(int id) {
    Item* item = find(id);
    return item ? item->clickEvent.get() : getNullDependee();
}

bool ButtonBar::hasDefault() {
    return defaultId != -1;
}

bool ButtonBar::hasCancel() {
    return cancelId != -1;
}

void ButtonBar::pressDefault() {
    Item* item = find(defaultId);
    if (item && item->enabled)
        fireClick(item, Point(0, 0), true);
}

void ButtonBar::pressCancel() {
    click(cancelId);
}

bool ButtonBar::focusable(const Item* item) const {
    return item->enabled && item->visible && (item->icon || !item->text.empty());
}

bool ButtonBar::moveFocus(bool forward) {
    if (items.empty())
        return false;
    int count = int(items.size());
    int at = focusItem ? indexOf(focusItem) : (forward ? -1 : count);
    focusItem = nullptr;
    for (at += forward ? 1 : -1; at >= 0 && at < count; at += forward ? 1 : -1) {
        if (focusable(items[size_t(at)])) {
            focusItem = items[size_t(at)];
            break;
        }
    }
    if (window) {
        window->invalidate(false);
        if (focusItem && !window->hasFocus())
            window->setFocus();
    }
    return focusItem != nullptr;
}

bool ButtonBar::enterFocus(bool forward) {
    focusItem = nullptr;
    return moveFocus(forward);
}

void ButtonBar::shapes(vector<BarItemShape>& out) const {
    out.clear();
    for (const Item* item : items) {
        BarItemShape shape;
        shape.visible = item->visible;
        shape.hasIcon = item->icon;
        shape.hasText = !item->text.empty();
        shape.dropDown = item->dropDown;
        shape.textWidth = item->textWidth;
        shape.height = item->height;
        out.push_back(shape);
    }
}

void ButtonBar::measure() {
    if (measured || !window || !window->getHandle())
        return;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return;
    dc->selectFont(getDefaultGuiFont());
    int widest = 0;
    for (Item* item : items) {
        item->textWidth = item->text.empty() ? 0 : dc->getTextSize(item->text).x;
        if (item->textWidth > widest)
            widest = item->textWidth;
    }
    if (vertical) {
        for (Item* item : items)
            item->textWidth = widest;
    }
    measured = true;
}

int ButtonBar::hitTest(const Point& point) {
    if (!window)
        return -1;
    vector<BarItemShape> shaped;
    shapes(shaped);
    return hitTestBarItems(window->getClientRect(), margins, vertical, shaped, leadingCount, point);
}

Rect ButtonBar::itemRect(const Item* item) {
    if (!window)
        return Rect();
    vector<BarItemShape> shaped;
    shapes(shaped);
    vector<Rect> places;
    layoutBarItems(window->getClientRect(), margins, vertical, shaped, leadingCount, places);
    int index = indexOf(item);
    return index < 0 ? Rect() : places[size_t(index)];
}

Rect ButtonBar::getItemRect(int id) {
    Item* item = find(id);
    return item ? itemRect(item) : Rect();
}

Point ButtonBar::popupPoint(const Item* item, const Point& client) {
    Point point = barPopupPoint(itemRect(item), client);
    return window ? window->clientToScreen(point) : point;
}

int ButtonBar::getPressedIndex() const {
    return pressedItem ? indexOf(pressedItem) : -1;
}

int ButtonBar::getFocusIndex() const {
    return focusItem ? indexOf(focusItem) : -1;
}

RefPtr<IWindow> ButtonBar::createTooltip(Point point) {
    int index = hitTest(point);
    if (index < 0 || items[size_t(index)]->tooltip.empty())
        return nullptr;
    return ::createTooltip(items[size_t(index)]->tooltip);
}

void ButtonBar::onSysColorChange() {
    makeResources();
}

Point ButtonBar::getPreferredSize(int maxWidth, int maxHeight) {
    measure();
    vector<BarItemShape> shaped;
    shapes(shaped);
    return barPreferredSize(maxWidth, maxHeight, margins, vertical, shaped);
}

void ButtonBar::paint() {
    RefPtr<DC> paintDC = createPaintDC(window);
    if (!paintDC)
        return;
    Rect client = window->getClientRect();
    CairoCanvas canvas(paintDC, client);
    DC* dc = canvas.gdi();
    RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
    dc->fillRect(client, face);
    dc->setBkMode(TRANSPARENT);
    dc->selectFont(getDefaultGuiFont());
    vector<BarItemShape> shaped;
    shapes(shaped);
    vector<Rect> places;
    layoutBarItems(client, margins, vertical, shaped, leadingCount, places);
    BarResources& shared = resources();
    RefPtr<Pen> black = createSolidPen(Color::fromRgb(0, 0, 0));
    // The trailing group first, then the leading group.
    vector<size_t> order;
    for (size_t i = leadingCount; i < items.size(); ++i)
        order.push_back(i);
    for (size_t i = 0; i < leadingCount; ++i)
        order.push_back(i);
    for (size_t index : order) {
        Item* item = items[index];
        if (!item->visible || (!item->icon && item->text.empty()))
            continue;
        Rect rect = places[index];
        int state = item->down || item == pressedItem ? statePressed
                    : item->id == defaultId           ? stateDefault
                    : vertical                         ? stateVertical
                                                       : stateNormal;
        if (state == statePressed)
            dc->drawEdge(rect, BDR_SUNKENOUTER, BF_RECT);
        else
            dc->drawEdge(rect, EDGE_ETCHED, BF_RECT);
        Rect outline(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
        if (state == stateDefault || state == stateVertical) {
            dc->selectPen(state == stateDefault ? black.get() : shared.framePen.get());
            dc->drawTopLeft(outline);
            dc->drawBottomRight(outline);
        }
        Rect bevel = rect;
        bevel.deflate(Rect(2, 2, 2, 2));
        dc->selectPen(shared.lightPen);
        dc->drawTopLeft(bevel);
        dc->selectPen(shared.darkPen);
        dc->drawBottomRight(bevel);
        int textStart = rect.left;
        if (item->icon) {
            if (item->enabled)
                dc->drawIcon(rect.left + 4, rect.top + 4, item->icon, 16);
            else if (item->disabledIcon)
                dc->drawIcon(rect.left + 4, rect.top + 4, item->disabledIcon, 16);
            else
                dc->drawDisabledIcon(rect.left + 4, rect.top + 4, item->icon, 16);
            textStart = rect.left + (item->dropDown ? 19 : 16);
        }
        if (!item->text.empty()) {
            dc->setTextColor(Color(item->enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            Point size = dc->getTextSize(item->text);
            int width = size.x + (item->dropDown ? 12 : 0);
            int x = textStart + (rect.right - textStart - width) / 2;
            int y = rect.top + (rect.height() - size.y) / 2;
            if (item->dropDown) {
                dc->drawIcon(x, rect.top + 3, shared.arrowIcon, 16);
                x += 10;
            }
            dc->textOut(x, y, item->text);
            if (item->marked != string::npos) {
                // The mnemonic's character underlined.
                Point before = dc->getTextSize(item->text.substr(0, item->marked));
                Point through = dc->getTextSize(item->text.substr(0, item->marked + 1));
                TEXTMETRICW metrics = {};
                dc->getTextMetrics(&metrics);
                int line = y + metrics.tmAscent + 1;
                RefPtr<Brush> ink = createSolidBrush(Color(item->enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
                dc->fillRect(Rect(x + before.x, line, x + through.x, line + 1), ink);
            }
        }
        if (item == focusItem)
            dc->drawFocusRect(Rect(rect.left + 2, rect.top + 2, rect.right - 3, rect.bottom - 3));
    }
}

bool ButtonBar::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_PAINT:
        paint();
        return true;
    case WM_LBUTTONDOWN: {
        int index = hitTest(Point(lParam));
        if (index >= 0 && focusable(items[size_t(index)])) {
            pressedItem = items[size_t(index)];
            Rect rect = itemRect(pressedItem);
            window->invalidateRect(&rect, false);
            window->setCapture();
        }
        return true;
    }
    case WM_LBUTTONUP: {
        Item* pressed = pressedItem;
        pressedItem = nullptr;
        if (pressed) {
            Rect rect = itemRect(pressed);
            window->invalidateRect(&rect, false);
            window->releaseCapture();
            int index = hitTest(Point(lParam));
            if (index >= 0 && items[size_t(index)] == pressed)
                fireClick(pressed, Point(lParam));
        }
        return true;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            if (focusItem)
                click(focusItem->id);
            else
                pressDefault();
        } else if (wParam == VK_ESCAPE && cancelId != -1) {
            pressCancel();
        }
        return true;
    case WM_KILLFOCUS:
        focusItem = nullptr;
        window->invalidate(false);
        return true;
    case WM_GETDLGCODE: {
        const MSG* queried = reinterpret_cast<const MSG*>(lParam);
        *result = 0;
        if (queried && (queried->message == WM_KEYDOWN || queried->message == WM_KEYUP)) {
            if (queried->wParam == VK_RETURN)
                *result = defaultId == -1 ? 0 : DLGC_WANTALLKEYS;
            else if (queried->wParam == VK_ESCAPE && cancelId != -1)
                *result = DLGC_WANTALLKEYS;
        }
        return true;
    }
    }
    return false;
}

RefPtr<ButtonBar> createButtonBar(IBase* parent, const ButtonBarArgs& args) {
    ButtonBar* bar = new ButtonBar(args.isVertical);
    if (!resources().made)
        makeResources();
    bar->window = createCanvasWindow(parent, bar, CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_TABSTOP).arrowCursor());
    return bar;
}

int ButtonBar::itemIdAt(size_t index) const {
    return items[index]->id;
}

bool ButtonBar::isItemDown(int id) const {
    Item* item = find(id);
    return item && item->down;
}

bool ButtonBar::isItemEnabled(int id) const {
    Item* item = find(id);
    return item && item->enabled;
}

string ButtonBar::getItemText(int id) const {
    Item* item = find(id);
    return item ? item->text : string();
}

string ButtonBar::getItemTooltip(int id) const {
    Item* item = find(id);
    return item ? item->tooltip : string();
}
