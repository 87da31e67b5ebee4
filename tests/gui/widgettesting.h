#pragma once
// What the widget tests share: a shown top-level test frame to put widgets
// in, and pixels of captured pictures as colours.

#include "base/color.h"
#include "gui/win32.h"
#include "gui/window.h"

#include "gui/layoutitem.h"

#include "recordingowner.h"
#include "testimage.h"

#include <doctest/doctest.h>

#include <stdio.h>

#include <string>

// A rectangle for failure messages.
inline std::string rectText(const Rect& rect) {
    char text[80];
    snprintf(text, sizeof text, "(%d, %d, %d, %d)", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

inline Color capturedColor(const TestImage& image, int x, int y) {
    uint32_t pixel = image.at(x, y);
    return Color::fromRgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

// A plain top-level window at the screen rectangle; destroyed at the end.
struct TestFrame {
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    RefPtr<IWindow> window;

    explicit TestFrame(const Rect& rect) {
        owner->background = Color(COLOR_BTNFACE);
        window = owner->createTopLevel(rect, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        owner->handler = [this](UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != WM_PAINT)
                return false;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window->getHandle(), &paint);
            FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
            EndPaint(window->getHandle(), &paint);
            *result = 0;
            return true;
        };
    }
    ~TestFrame() {
        if (window)
            window->destroy();
    }
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;
};

// A child with fixed sizes and, when asked, a label column.
class SizedChild : public RecordingOwner {
public:
    IBase* getIface(uint32_t number) override {
        if (number == layoutItemInterface)
            return hasLabels ? &layoutItem : nullptr;
        return RecordingOwner::getIface(number);
    }
    Point getPreferredSize(int maxWidth, int maxHeight) override { return naturalSize; }
    int getLabelWidth() { return labelWidth; }
    void setLabelWidth(int width) { labelWidth = width; }

    bool hasLabels = false;
    int labelWidth = 0;
    LayoutItemPart<SizedChild> layoutItem{this};
};

inline RefPtr<SizedChild> sizedChild(IBase* parent, Point size, bool visible = true) {
    RefPtr<SizedChild> child = new SizedChild;
    child->naturalSize = size;
    child->createCanvas(parent, WS_CHILD | (visible ? WS_VISIBLE : 0), false);
    SizedChild* painted = child.get();
    child->handler = [painted](UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(painted->getWindow()->getHandle(), &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_WINDOW));
        EndPaint(painted->getWindow()->getHandle(), &paint);
        *result = 0;
        return true;
    };
    return child;
}
