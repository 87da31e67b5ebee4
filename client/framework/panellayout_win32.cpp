#include "gui/win32.h"

#include "client/framework/panellayout.h"

#include "base/color.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/tooltip.h"
#include "gui/window.h"

#include <stdlib.h>

namespace {

// The pictures, cursors and fonts of every panel, made with the first cell
// and kept to process exit.
struct PanelResources {
    RefPtr<Icon> buttons[panelButtonCount];
    RefPtr<Icon> titleIcon;
    RefPtr<Icon> sizeWestEast;
    RefPtr<Icon> sizeNorthSouth;
    RefPtr<Font> titleFont;
    RefPtr<Font> placeholderFont;
};

PanelResources* resources = nullptr;

// A title-bar button's picture and tooltip, a row a button; the spacer has
// neither.
struct ButtonLook {
    PanelButton button;
    int bitmap;
    const char* tooltip;
};
const ButtonLook buttonLooks[] = {
    {panelInsertLeft, 2030, "Insert On Left"},
    {panelInsertRight, 2031, "Insert On Right"},
    {panelInsertAbove, 2032, "Insert Above"},
    {panelInsertBelow, 2033, "Insert Below"},
    {panelSplitHorizontally, 2034, "Split Horizontaly"},
    {panelSplitVertically, 2035, "Split Vertically"},
    {panelClose, 2036, "Close"},
};

const ButtonLook* lookOf(int button) {
    for (const ButtonLook& look : buttonLooks)
        if (look.button == button)
            return &look;
    return nullptr;
}

void releaseResources() {
    delete resources;
    resources = nullptr;
}

PanelResources* panelResources() {
    if (!resources) {
        resources = new PanelResources;
        HINSTANCE instance = getModuleInstance();
        for (const ButtonLook& look : buttonLooks)
            resources->buttons[look.button] = loadIconFromBitmap(instance, look.bitmap);
        resources->titleIcon = loadIconFromBitmap(instance, 2037);
        resources->sizeWestEast = loadSystemCursor(IDC_SIZEWE);
        resources->sizeNorthSouth = loadSystemCursor(IDC_SIZENS);
        resources->titleFont = createFont(FontArgs(10));
        resources->placeholderFont = createFont(FontArgs(20).bold());
        atexit(releaseResources);
    }
    return resources;
}

uint32_t picturedButtons() {
    uint32_t mask = 0;
    PanelResources* shared = panelResources();
    for (int bit = 0; bit < panelButtonCount; ++bit) {
        if (shared->buttons[bit]) mask |= 1u << bit;
    }
    return mask;
}

void fill(DC* dc, const Rect& rect, Color color) {
    if (rect.isEmpty()) return;
    RefPtr<Brush> brush = createSolidBrush(color);
    dc->fillRect(rect, brush);
}

// A one-pixel 3-D edge: light top and left, dark bottom and right when
// raised; the other way round when sunken.
void drawEdge(DC* dc, const Rect& rect, bool sunken) {
    if (rect.isEmpty()) return;
    Color face(COLOR_BTNFACE);
    Color dark = face.scaled(49);
    Color light = face.scaled(105);
    Color topLeft = sunken ? dark : light;
    Color bottomRight = sunken ? light : dark;
    fill(dc, Rect(rect.left, rect.top, rect.right, rect.top + 1), topLeft);
    fill(dc, Rect(rect.left, rect.top, rect.left + 1, rect.bottom), topLeft);
    fill(dc, Rect(rect.left, rect.bottom - 1, rect.right, rect.bottom), bottomRight);
    fill(dc, Rect(rect.right - 1, rect.top, rect.right, rect.bottom), bottomRight);
}

}  // namespace

// ---- PanelCell ----

PanelCell::PanelCell(PanelCellOwner* owner) : owner(owner), record(new PanelElement) {
    panelResources();
}

void PanelCell::takeElement(PanelElement* source) {
    if (!source || source == record) return;
    *record = *source;
}

PanelCell* PanelCell::findById(uint32_t elementId) {
    return elementId != BaseObject::noId && record->id == elementId ? this : nullptr;
}

void PanelCell::collectElementIds(set<uint32_t>& out) {
    if (record->id != BaseObject::noId) out.insert(record->id);
}

// ---- PanelSplit ----

PanelSplit::PanelSplit(PanelCellOwner* owner) : PanelCell(owner), anchor(-1) {
    record->split = true;
}

bool PanelSplit::replaceChild(PanelCell* child, PanelCell* cell) {
    if (firstChild == child) {
        firstChild = cell;
        return true;
    }
    if (secondChild == child) {
        secondChild = cell;
        return true;
    }
    return false;
}

PanelCell* PanelSplit::findById(uint32_t elementId) {
    if (PanelCell* found = PanelCell::findById(elementId)) return found;
    if (PanelCell* found = firstChild ? firstChild->findById(elementId) : nullptr) return found;
    return secondChild ? secondChild->findById(elementId) : nullptr;
}

PanelCell* PanelSplit::findParent(PanelCell* child) {
    if (!child) return nullptr;
    if (firstChild == child || secondChild == child) return this;
    if (PanelCell* found = firstChild ? firstChild->findParent(child) : nullptr) return found;
    return secondChild ? secondChild->findParent(child) : nullptr;
}

PanelCell* PanelSplit::findByContent(IPaneContent* content) {
    if (PanelCell* found = firstChild ? firstChild->findByContent(content) : nullptr) return found;
    return secondChild ? secondChild->findByContent(content) : nullptr;
}

void PanelSplit::collectLeaves(uint32_t objId, vector<PanelLeaf*>& out) {
    if (firstChild) firstChild->collectLeaves(objId, out);
    if (secondChild) secondChild->collectLeaves(objId, out);
}

void PanelSplit::collectElementIds(set<uint32_t>& out) {
    PanelCell::collectElementIds(out);
    if (firstChild) firstChild->collectElementIds(out);
    if (secondChild) secondChild->collectElementIds(out);
}

bool PanelSplit::showsContent() const {
    return (firstChild && firstChild->showsContent()) || (secondChild && secondChild->showsContent());
}

void PanelSplit::setRect(const Rect& rect) {
    area = rect;
    parts = splitCellRects(rect, record->splitType, record->splitShare);
    bool firstShows = firstChild && firstChild->showsContent();
    bool secondShows = secondChild && secondChild->showsContent();
    if (roomToContent && firstShows != secondShows) {
        parts = SplitCellGeometry();
        (firstShows ? parts.first : parts.second) = rect;
    }
    if (firstChild) firstChild->setRect(parts.first);
    if (secondChild) secondChild->setRect(parts.second);
}

Point PanelSplit::getPreferredSize(int width, int height) {
    bool vertical = record->splitType == PanelSplitType::vertical;
    int along = vertical ? height : width;
    Point first = firstChild ? firstChild->getPreferredSize(vertical ? width : splitChildLimit(along, 0),
                                                            vertical ? splitChildLimit(along, 0) : height)
                             : Point();
    int firstLength = vertical ? first.y : first.x;
    int limit = splitChildLimit(along, firstLength);
    Point second = secondChild ? secondChild->getPreferredSize(vertical ? width : limit, vertical ? limit : height)
                               : Point();
    if (vertical) return Point(first.x > second.x ? first.x : second.x, first.y + second.y + panelSplitterWidth);
    return Point(first.x + second.x + panelSplitterWidth, first.y > second.y ? first.y : second.y);
}

PanelLeaf* PanelSplit::findLeafAt(const Point& point) {
    if (firstChild && parts.first.contains(point)) return firstChild->findLeafAt(point);
    if (secondChild && parts.second.contains(point)) return secondChild->findLeafAt(point);
    return nullptr;
}

void PanelSplit::paint(DC* dc) {
    if (firstChild) firstChild->paint(dc);
    if (secondChild) secondChild->paint(dc);
    const Rect& bar = parts.splitter;
    if (bar.isEmpty()) return;
    Color face(COLOR_BTNFACE);
    bool vertical = record->splitType == PanelSplitType::vertical;
    int length = vertical ? bar.height() : bar.width();
    for (int line = 0; line < length; ++line) {
        Color color = line == 1 ? face : face.scaled(110);
        Rect strip = vertical ? Rect(bar.left, bar.top + line, bar.right, bar.top + line + 1)
                              : Rect(bar.left + line, bar.top, bar.left + line + 1, bar.bottom);
        fill(dc, strip, color);
    }
}

void PanelSplit::setSizeCursor() {
    PanelResources* shared = panelResources();
    if (IWindow* canvas = owner->canvasWindow()) {
        bool vertical = record->splitType == PanelSplitType::vertical;
        canvas->setCursor(vertical ? shared->sizeNorthSouth : shared->sizeWestEast);
    }
}

bool PanelSplit::onMouseDown(const Point& point) {
    if (!owner->isReadOnly() && parts.splitter.contains(point)) {
        anchor = record->splitType == PanelSplitType::vertical ? point.y : point.x;
        setSizeCursor();
        if (IWindow* canvas = owner->canvasWindow()) canvas->setCapture();
        return true;
    }
    if (firstChild && parts.first.contains(point)) return firstChild->onMouseDown(point);
    if (secondChild && parts.second.contains(point)) return secondChild->onMouseDown(point);
    return false;
}

bool PanelSplit::onMouseTrack(const Point& point) {
    if (anchor != -1) {
        bool vertical = record->splitType == PanelSplitType::vertical;
        int offset = vertical ? point.y - area.top : point.x - area.left;
        int length = vertical ? area.height() : area.width();
        uint32_t share = splitterDragShare(offset, length);
        setSizeCursor();
        if (share != record->splitShare) {
            record->splitShare = share;
            owner->relayout();
        }
        return true;
    }
    bool taken = firstChild && firstChild->onMouseTrack(point);
    if (secondChild && secondChild->onMouseTrack(point)) taken = true;
    return taken;
}

bool PanelSplit::onMouseUp(const Point& point) {
    if (anchor != -1) {
        RefPtr<PanelCell> self(this);
        anchor = -1;
        if (IWindow* canvas = owner->canvasWindow()) canvas->releaseCapture();
        owner->relayout();
        if (record->id != BaseObject::noId) owner->storeCell(this);
        return true;
    }
    if (firstChild && firstChild->onMouseUp(point)) return true;
    return secondChild && secondChild->onMouseUp(point);
}

bool PanelSplit::onMouseMove(const Point& point) {
    if (!owner->isReadOnly() && parts.splitter.contains(point)) setSizeCursor();
    bool taken = firstChild && firstChild->onMouseMove(point);
    if (secondChild && secondChild->onMouseMove(point)) taken = true;
    return taken;
}

RefPtr<IWindow> PanelSplit::createTooltip(const Point& point) {
    if (firstChild && parts.first.contains(point)) return firstChild->createTooltip(point);
    if (secondChild && parts.second.contains(point)) return secondChild->createTooltip(point);
    return nullptr;
}

// ---- PanelLeaf ----

PanelLeaf::PanelLeaf(PanelCellOwner* owner)
    : PanelCell(owner), mask(0), pressed(-1), overTitle(false), pressedOnTitle(false) {
    bar.mask = 0;
    stateListener = listenerOf(this, &PanelLeaf::onContentState);
}

PanelLeaf::~PanelLeaf() {
    setContent(nullptr);
}

void PanelLeaf::setContent(IPaneContent* content) {
    RefPtr<IPaneContent> keep(content);
    if (shown == content) {
        // The same content again: only its window is shown anew.
        if (shownWindow) shownWindow->show(true);
        return;
    }
    if (shown) {
        // The callbacks the view gave it point at the cells and the view,
        // which may go before a content someone else still holds.
        shown->setStateCallback(nullptr);
        shown->setReplaceCallback(nullptr);
        if (shownWindow) shownWindow->destroy();
    }
    shown = content;
    shownWindow = contentWindow(content);
    if (shown) shown->setStateCallback(stateListener);
    if (shownWindow) shownWindow->show(true);
}

void PanelLeaf::setTitleOverride(const string& text) {
    if (override == text) return;
    override = text;
    repaintTitle();
}

string PanelLeaf::titleText() {
    if (!override.empty()) return override;
    string title;
    if (shown) shown->getTitle(title);
    return title.empty() ? string("(unknown)") : title;
}

void PanelLeaf::onContentState(ContentEvent*) {
    if (record->id == BaseObject::noId) return;
    RefPtr<PanelCell> self(this);
    owner->storeCell(this);
}

PanelCell* PanelLeaf::findByContent(IPaneContent* content) {
    return content && shown == content ? this : nullptr;
}

void PanelLeaf::collectLeaves(uint32_t objId, vector<PanelLeaf*>& out) {
    if (objId == BaseObject::noId || record->objID == objId) out.push_back(this);
}

Point PanelLeaf::measureTitle(const string& text) {
    IWindow* canvas = owner->canvasWindow();
    RefPtr<DC> dc = canvas ? createWindowDC(canvas) : nullptr;
    if (!dc) return Point(0, owner->titleHeight());
    dc->selectFont(panelResources()->titleFont);
    return dc->getTextSize(text);
}

void PanelLeaf::setRect(const Rect& rect) {
    area = rect;
    bool readOnly = owner->isReadOnly();
    uint32_t options = shown ? shown->getOptions() : panelEmptyOptions;
    mask = leafButtonMask(rect.width(), rect.height(), readOnly, options, owner->rootCell() == this);
    if (owner->showsTitleBars()) {
        laidTitle = titleText();
        bar = layoutTitleBar(rect, measureTitle(laidTitle), readOnly, mask, picturedButtons());
    } else {
        laidTitle.clear();
        bar = TitleBarGeometry();
        bar.mask = 0;
        bar.title = Rect(rect.left, rect.top, rect.left, rect.top);
    }
    if (shownWindow) {
        int top = rect.top + titleBarHeight();
        if (top > rect.bottom) top = rect.bottom;
        shownWindow->setRect(nullptr, Rect(rect.left, top, rect.right > rect.left ? rect.right : rect.left,
                                           rect.bottom), 0);
    }
}

Point PanelLeaf::getPreferredSize(int width, int height) {
    int title = owner->showsTitleBars() ? owner->titleHeight() : 0;
    int limit = height;
    if (limit >= 1 && limit <= 16383) limit = limit - title < 0 ? 0 : limit - title;
    if (!shownWindow) return Point(width, limit + title);
    Point size = shownWindow->getPreferredSize(width, limit);
    return Point(size.x, size.y + title);
}

PanelLeaf* PanelLeaf::findLeafAt(const Point& point) {
    return area.contains(point) ? this : nullptr;
}

void PanelLeaf::paint(DC* dc) {
    if (area.isEmpty()) return;
    PanelResources* shared = panelResources();
    Color face(COLOR_BTNFACE);
    int titleHeight = titleBarHeight();
    bool readOnly = owner->isReadOnly();
    if (owner->showsTitleBars() && titleHeight > 0) {
        Rect strip(area.left, area.top, area.right, area.top + titleHeight);
        fill(dc, strip, face.scaled(!override.empty() ? 50 : shown ? 78 : 100));
        int textLeft = area.left + (readOnly ? 5 : 19);
        if (!readOnly && shared->titleIcon && bar.title.width() > 0)
            dc->drawIcon(area.left + 2, area.top + 2, shared->titleIcon, 0);
        int clip = bar.title.width() - 6;
        if (clip > 0) {
            dc->selectFont(shared->titleFont);
            dc->setBkMode(TRANSPARENT);
            // The button text's colour: readable on the face in all three of
            // its shades (the window colour is light grey on grey).
            dc->setTextColor(Color(COLOR_BTNTEXT));
            dc->drawText(Rect(textLeft, area.top + 2, textLeft + clip, strip.bottom), titleText(),
                         DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (overTitle && !readOnly) {
            drawEdge(dc, bar.title, pressedOnTitle);
            for (int bit = 0; bit < panelButtonCount; ++bit) {
                if (!(bar.mask & (1u << bit)) || bar.buttons[bit].isEmpty()) continue;
                drawEdge(dc, bar.buttons[bit], pressed == bit);
            }
        }
        for (int bit = 0; bit < panelButtonCount; ++bit) {
            if (!(bar.mask & (1u << bit)) || bar.buttons[bit].isEmpty() || !shared->buttons[bit]) continue;
            Point size = shared->buttons[bit]->getSize();
            const Rect& square = bar.buttons[bit];
            int offset = pressed == bit ? 1 : 0;
            dc->drawIcon(square.left + (square.width() - size.x) / 2 + offset,
                         square.top + (square.height() - size.y) / 2 + offset, shared->buttons[bit], 0);
        }
    }
    if (!shown) {
        Rect rest(area.left, area.top + titleHeight, area.right, area.bottom);
        if (rest.isEmpty()) return;
        fill(dc, rest, face);
        dc->selectFont(shared->placeholderFont);
        Point size = dc->getTextSize("Empty");
        if (size.x <= rest.width() && size.y <= rest.height()) {
            dc->setBkMode(TRANSPARENT);
            dc->setTextColor(Color(COLOR_BTNSHADOW));
            dc->textOut(rest.left + (rest.width() - size.x) / 2, rest.top + (rest.height() - size.y) / 2, "Empty");
        }
    }
}

void PanelLeaf::refreshTitle() {
    if (!owner->showsTitleBars() || titleText() == laidTitle) return;
    setRect(area);
    repaintTitle();
}

void PanelLeaf::repaintTitle() {
    IWindow* canvas = owner->canvasWindow();
    if (!canvas) return;
    Rect strip(area.left, area.top, area.right, area.top + titleBarHeight());
    if (!strip.isEmpty()) canvas->invalidateRect(&strip, false);
}

void PanelLeaf::updateHover(const Point& point, bool buttonHeld) {
    Rect strip(area.left, area.top, area.right, area.top + titleBarHeight());
    bool over = !strip.isEmpty() && strip.contains(point);
    if (over != overTitle) {
        overTitle = over;
        repaintTitle();
    }
    if (buttonHeld || owner->isReadOnly()) return;
    // Captured while over the title, so that the leaf sees the pointer
    // leave it.
    IWindow* canvas = owner->canvasWindow();
    if (!canvas) return;
    if (over && !canvas->hasCapture()) {
        canvas->setCapture();
    } else if (!over && canvas->hasCapture() && !owner->isDraggingObject()) {
        PanelCell* root = owner->rootCell();
        PanelLeaf* other = root ? root->findLeafAt(point) : nullptr;
        bool otherTitle = other && other != this && point.y < other->rect().top + other->titleBarHeight();
        if (!otherTitle) canvas->releaseCapture();
    }
}

bool PanelLeaf::onMouseDown(const Point& point) {
    if (owner->isReadOnly() || !area.contains(point)) return false;
    int button = titleBarButtonAt(bar, point);
    if (button >= 0) {
        pressed = button;
        repaintTitle();
        if (IWindow* canvas = owner->canvasWindow()) canvas->setCapture();
        return true;
    }
    if (bar.title.contains(point)) {
        pressedOnTitle = true;
        repaintTitle();
        return true;
    }
    return false;
}

bool PanelLeaf::onMouseUp(const Point& point) {
    if (pressed >= 0) {
        RefPtr<PanelCell> self(this);
        int button = pressed;
        pressed = -1;
        repaintTitle();
        if (!owner->isReadOnly() && titleBarButtonAt(bar, point) == button) owner->onLayoutButton(this, button);
        return true;
    }
    if (pressedOnTitle) {
        RefPtr<PanelCell> self(this);
        pressedOnTitle = false;
        repaintTitle();
        if (!owner->isReadOnly() && bar.title.contains(point)) owner->onTitleClick(this, point);
        return true;
    }
    return false;
}

bool PanelLeaf::onMouseTrack(const Point& point) {
    updateHover(point, true);
    return pressed >= 0 || pressedOnTitle;
}

bool PanelLeaf::onMouseMove(const Point& point) {
    updateHover(point, false);
    return overTitle;
}

RefPtr<IWindow> PanelLeaf::createTooltip(const Point& point) {
    if (const ButtonLook* look = lookOf(titleBarButtonAt(bar, point))) return ::createTooltip(look->tooltip);
    if (bar.title.contains(point)) {
        string text = titleText();
        Point size = measureTitle(text);
        if (size.x > bar.title.width() - 5) return ::createTooltip(text);
    }
    return nullptr;
}
