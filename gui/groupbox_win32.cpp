#include "gui/win32.h"

#include "gui/groupbox.h"

#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/groupboxlayout.h"
#include "gui/interfacenumbers.h"
#include "gui/selfpainting.h"
#include "gui/widgetevent.h"
#include "gui/window.h"
#include "gui/windowposbatch.h"

namespace {

string paddedTitle(const string& title) {
    return " " + title + " ";
}

// The default GUI font's metrics, from a DC of the window.
bool getGuiFontMetrics(IWindow* window, TEXTMETRICW& metrics) {
    if (!window || !window->getHandle())
        return false;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return false;
    dc->selectFont(getDefaultGuiFont());
    return dc->getTextMetrics(&metrics);
}

int guiTextWidth(IWindow* window, const string& text) {
    if (!window || !window->getHandle())
        return 0;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return 0;
    dc->selectFont(getDefaultGuiFont());
    return dc->getTextSize(text).x;
}

}  // namespace

// GroupBox

GroupBox::GroupBox()
    : margins(6, 6, 5, 5), titleWidgetFollowsContent(true), pressedButton(-1), pressedInside(false) {}

IBase* GroupBox::getIface(uint32_t number) {
    if (number == groupControlInterface)
        return this;
    if (number == captionInterface)
        return &caption;
    if (number == layoutItemInterface)
        return contentLayout ? &layoutItem : nullptr;
    return WindowOwner::getIface(number);
}

void GroupBox::setMargins(const Rect& newMargins) {
    margins = newMargins;
}

void GroupBox::setTitleColor(const Color& color) {
    titleColor = color;
    if (window)
        window->invalidate(false);
}

void GroupBox::addTitleButton(Icon* icon, EventListener* listener) {
    TitleButton button;
    button.icon = icon;
    button.listener = listener;
    titleButtons.push_back(button);
}

void GroupBox::setTitleButtonVisible(uint32_t index, bool visible) {
    if (index >= titleButtons.size())
        return;
    titleButtons[index].visible = visible;
    if (window)
        window->invalidate(false);
}

void GroupBox::setTitleWidget(IBase* widget) {
    titleWidget = queryInterface<IWindow>(widget);
}

void GroupBox::setContent(IBase* newContent) {
    content = queryInterface<IWindow>(newContent);
    contentLayout = getLayoutItem(newContent);
}

void GroupBox::setTitle(const string& newTitle) {
    title = newTitle;
    if (window)
        window->invalidate(false);
}

int GroupBox::getLabelWidth() {
    if (!contentLayout)
        return 0;
    return contentLayout->getLabelWidth() + margins.left + 2;
}

void GroupBox::setLabelWidth(int width) {
    if (!contentLayout)
        return;
    int inner = width - (margins.left + 2);
    contentLayout->setLabelWidth(inner < 0 ? 0 : inner);
}

Point GroupBox::measureTitle() {
    int visible = 0;
    for (const TitleButton& button : titleButtons)
        visible += button.visible ? 1 : 0;
    TEXTMETRICW metrics = {};
    getGuiFontMetrics(window, metrics);
    return groupTitleSize(guiTextWidth(window, paddedTitle(title)), metrics.tmAscent, visible);
}

int GroupBox::frameTop(const Point& titleSize) {
    int height = titleWidgetSize.y > titleSize.y ? titleWidgetSize.y : titleSize.y;
    return height / 2;
}

Rect GroupBox::getTitleButtonRect(uint32_t index) {
    if (!window || index >= titleButtons.size() || !titleButtons[index].visible)
        return Rect();
    int before = 0;
    for (uint32_t i = 0; i < index; ++i)
        before += titleButtons[i].visible ? 1 : 0;
    return groupTitleButtonRect(window->getClientRect().right, frameTop(measureTitle()), before);
}

int GroupBox::titleButtonAt(const Point& point) {
    for (uint32_t i = 0; i < titleButtons.size(); ++i) {
        if (titleButtons[i].visible && getTitleButtonRect(i).contains(point))
            return int(i);
    }
    return -1;
}

void GroupBox::layout() {
    if (!window || !window->hasVisibleStyle())
        return;
    Point titleSize = measureTitle();
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    if (titleWidget) {
        if (titleWidgetFollowsContent)
            titleWidget->show(content && content->hasVisibleStyle());
        if (titleWidget->hasVisibleStyle()) {
            titleWidgetSize = titleWidget->getPreferredSize(0, 0);
            titleSize = groupTitleWithWidget(titleSize, titleWidgetSize);
            titleWidget->setRect(batch, groupTitleWidgetRect(titleSize, titleWidgetSize), SWP_NOZORDER);
        }
    }
    if (content) {
        Point client = window->getClientRect().size();
        content->setRect(batch, groupContentRect(client, titleSize.y, margins.top, margins.bottom), SWP_NOZORDER);
    }
}

Point GroupBox::getPreferredSize(int maxWidth, int maxHeight) {
    Point titleSize = measureTitle();
    Point withWidget = titleSize;
    if (titleWidget)
        withWidget = groupTitleWithWidget(titleSize, titleWidget->getPreferredSize(0, 0));
    int verticalMargins = margins.top + margins.bottom;
    Point offered(maxWidth, maxHeight);
    if (content && content->hasVisibleStyle()) {
        int reduced = groupContentOffer(maxHeight, withWidget.y, margins.top, margins.bottom);
        Point contentSize = content->getPreferredSize(maxWidth, reduced);
        if (contentSize.y != 0)
            return groupPreferredSize(withWidget, verticalMargins, offered, true, contentSize);
    }
    return groupPreferredSize(titleWidgetFollowsContent ? titleSize : withWidget, verticalMargins, offered, false,
                              Point());
}

bool GroupBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC dc) { paint(dc); }))
        return true;
    switch (message) {
    case WM_LBUTTONDOWN: {
        int button = titleButtonAt(Point(intptr_t(lParam)));
        if (button >= 0) {
            pressedButton = button;
            pressedInside = true;
            window->setCapture();
            window->invalidate(false);
        }
        *result = 0;
        return true;
    }
    case WM_MOUSEMOVE:
        if (pressedButton >= 0 && (wParam & MK_LBUTTON)) {
            bool inside = getTitleButtonRect(uint32_t(pressedButton)).contains(Point(intptr_t(lParam)));
            if (inside != pressedInside) {
                pressedInside = inside;
                window->invalidate(false);
            }
        }
        *result = 0;
        return true;
    case WM_LBUTTONUP: {
        RefPtr<GroupBox> keep = this;
        window->releaseCapture();
        window->invalidate(false);
        pressedInside = false;
        int pressed = pressedButton;
        pressedButton = -1;
        if (pressed >= 0 && getTitleButtonRect(uint32_t(pressed)).contains(Point(intptr_t(lParam)))) {
            RefPtr<EventListener> listener = titleButtons[pressed].listener;
            TitleButtonEvent event(static_cast<IWindowOwner*>(this), uint32_t(pressed));
            if (listener)
                listener->onEvent(&event);
        }
        *result = 0;
        return true;
    }
    }
    return false;
}

void GroupBox::paint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& client) {
        Point titleSize = measureTitle();
        DC* gdi = canvas.gdi();
        RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
        Rect frame = client;
        frame.top += frameTop(titleSize);
        gdi->drawEdge(frame, EDGE_ETCHED, BF_TOP);
        gdi->selectFont(getDefaultGuiFont());
        gdi->setBkColor(Color(COLOR_BTNFACE));
        gdi->setTextColor(titleColor);
        gdi->setBkMode(OPAQUE);
        int x = 6;
        if (titleWidget && titleWidget->hasVisibleStyle()) {
            gdi->fillRect(Rect(6, frame.top, 6 + titleWidgetSize.x + 3, frame.top + 2), face);
            x = titleWidgetSize.x + 9;
        }
        gdi->textOut(x, -1, paddedTitle(title));
        for (uint32_t i = 0; i < titleButtons.size(); ++i) {
            if (!titleButtons[i].visible)
                continue;
            Rect rect = getTitleButtonRect(i);
            gdi->fillRect(rect, face);
            bool sunken = int(i) == pressedButton && pressedInside;
            gdi->drawEdge(rect, sunken ? BDR_SUNKENOUTER : EDGE_ETCHED, BF_RECT);
            if (titleButtons[i].icon)
                gdi->drawIcon(rect.left, rect.top, titleButtons[i].icon, 0);
        }
    });
}

RefPtr<GroupBox> createGroupBox(IBase* parent, const string& title) {
    GroupBox* box = new GroupBox;
    box->title = title;
    box->window = createCanvasWindow(
        parent, box,
        CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN).exStyle(WS_EX_CONTROLPARENT).arrowCursor());
    return box;
}

// TitledPane

TitledPane::TitledPane() : clickEvent(new Dependee), pressed(false), spaceDown(false) {}

void TitledPane::setFocusable(bool focusable) {
    if (!window)
        return;
    // The tab order passes over control parents; a focusable pane is a
    // plain tab stop, whose children the walk still visits after it.
    uint32_t exStyle = window->getExStyle();
    exStyle = focusable ? exStyle & ~uint32_t(WS_EX_CONTROLPARENT) : exStyle | WS_EX_CONTROLPARENT;
    if (HWND handle = window->getHandle())
        SetWindowLongPtrW(handle, GWL_EXSTYLE, LONG_PTR(exStyle));
    window->setTabStop(focusable);
}

IBase* TitledPane::getIface(uint32_t number) {
    if (number == layoutItemInterface)
        return contentLayout ? &layoutItem : nullptr;
    return WindowOwner::getIface(number);
}

void TitledPane::setIcon(Icon* newIcon) {
    icon = newIcon;
    if (window)
        window->invalidate(false);
}

void TitledPane::setContent(IBase* newContent) {
    content = queryInterface<IWindow>(newContent);
    contentLayout = getLayoutItem(newContent);
}

void TitledPane::addChild(IWindow* child) {
    setContent(child);
}

void TitledPane::setTitle(const string& newTitle) {
    title = newTitle;
    if (window)
        window->invalidate(false);
}

int TitledPane::getLabelWidth() {
    return contentLayout ? contentLayout->getLabelWidth() : 0;
}

void TitledPane::setLabelWidth(int width) {
    if (contentLayout)
        contentLayout->setLabelWidth(width);
}

Point TitledPane::measureTitle() {
    TEXTMETRICW metrics = {};
    getGuiFontMetrics(window, metrics);
    return Point(guiTextWidth(window, paddedTitle(title)) + 8, metrics.tmHeight);
}

void TitledPane::layout() {
    if (!window || !window->hasVisibleStyle() || !content)
        return;
    Point titleSize = measureTitle();
    Point client = window->getClientRect().size();
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    content->setRect(batch, groupContentRect(client, titleSize.y, 0, 0), SWP_NOZORDER);
}

Point TitledPane::getPreferredSize(int maxWidth, int maxHeight) {
    Point titleSize = measureTitle();
    Point offered(maxWidth, maxHeight);
    if (content && content->hasVisibleStyle()) {
        Point contentSize = content->getPreferredSize(maxWidth, groupContentOffer(maxHeight, titleSize.y, 0, 0));
        if (contentSize.y != 0)
            return groupPreferredSize(titleSize, 0, offered, true, contentSize);
    }
    return groupPreferredSize(titleSize, 0, offered, false, Point());
}

bool TitledPane::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC dc) { paint(dc); }))
        return true;
    switch (message) {
    case WM_LBUTTONDOWN: {
        Rect line(Point(window->getClientRect().width(), measureTitle().y));
        if (line.contains(Point(intptr_t(lParam)))) {
            pressed = true;
            if (window->getStyle() & WS_TABSTOP)
                window->setFocus();
            window->setCapture();
        }
        *result = 0;
        return true;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        spaceDown = false;
        window->invalidate(false);
        *result = 0;
        return true;
    case WM_KEYDOWN:
        if (wParam != VK_SPACE)
            return false;
        spaceDown = true;
        *result = 0;
        return true;
    case WM_KEYUP:
        if (wParam != VK_SPACE)
            return false;
        // A release whose press went elsewhere (the focus came while the key
        // was held) does nothing.
        if (spaceDown) {
            RefPtr<TitledPane> keep = this;
            spaceDown = false;
            RefPtr<Dependee> event = clickEvent;
            WidgetEvent click(static_cast<IWindowOwner*>(this));
            event->fire(&click);
        }
        *result = 0;
        return true;
    case WM_LBUTTONUP:
        if (pressed) {
            RefPtr<TitledPane> keep = this;
            pressed = false;
            window->releaseCapture();
            Rect line(Point(window->getClientRect().width(), measureTitle().y));
            if (line.contains(Point(intptr_t(lParam)))) {
                RefPtr<Dependee> event = clickEvent;
                WidgetEvent click(static_cast<IWindowOwner*>(this));
                event->fire(&click);
            }
        }
        *result = 0;
        return true;
    }
    return false;
}

void TitledPane::paint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& client) {
        DC* gdi = canvas.gdi();
        RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
        gdi->selectFont(getDefaultGuiFont());
        TEXTMETRICW metrics = {};
        gdi->getTextMetrics(&metrics);
        int lineY = metrics.tmInternalLeading + (metrics.tmAscent - metrics.tmInternalLeading) / 2 - 1;
        gdi->drawEdge(Rect(client.left, lineY, client.right, client.bottom), EDGE_ETCHED, BF_TOP);
        int x = 6;
        if (icon) {
            gdi->fillRect(Rect(5, lineY, 16, lineY + 2), face);
            gdi->drawIcon(6, lineY - 2, icon, 16);
            x = 22;
        }
        gdi->setBkMode(OPAQUE);
        gdi->setBkColor(Color(COLOR_BTNFACE));
        gdi->setTextColor(Color());
        gdi->textOut(x, 0, paddedTitle(title));
        if (window->hasFocus())
            gdi->drawFocusRect(Rect(x, 0, x + gdi->getTextSize(paddedTitle(title)).x, metrics.tmHeight));
    });
}

RefPtr<TitledPane> createTitledPane(IBase* parent, const string& title) {
    TitledPane* pane = new TitledPane;
    pane->title = title;
    pane->window = createCanvasWindow(
        parent, pane,
        CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN).exStyle(WS_EX_CONTROLPARENT).arrowCursor());
    return pane;
}
