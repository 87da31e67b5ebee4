#pragma once
// The top-level frame: every top-level window of the program (editor, list
// and tool windows, dialogs, the main window) is a TopWindow, a BorderPane
// whose window is a frame of the class "vesk_top". It adds the title and
// icon (a process-wide default icon for frames made without one), an
// initial size, opening within the screen's work area, closing on WM_CLOSE,
// full screen on F11 for resizable frames;
// its creator takes the input the frame does not handle itself through the
// typed handlers of a WindowInput.
//
//     RefPtr<TopWindow> frame = createTopWindow(nullptr, "Devices", icon, 4, 4, true, Point(640, 480));
//     frame->setCenter(table);
//     frame->setInput(this);             // onClose, onActivate, onWantKeys...
//     frame->holdUntilDestroyed(state);  // the state of a window a function builds
//     IWindow* window = frame->getWindow();
//     window->setRect(nullptr, Rect(origin, frame->getPreferredSize(-1, -1)), 0);
//     window->show(true);

#include "base/geometry.h"
#include "gui/panes.h"
#include "core/refptr.h"
#include "core/text.h"

class Icon;
class WindowInput;

class TopWindow : public BorderPane {
public:
    // The most of its title a frame opens wide enough for.
    static const int maxTitleTextWidth = 400;

    // The input the frame does not handle itself goes to the typed handlers
    // of `input`, a close first: onClose answering true keeps the frame open
    // (an editor asking about unsaved changes); otherwise the frame is
    // destroyed. Not held: its owner clears it (null) before it goes; the
    // frame lets go of it when its window is destroyed.
    void setInput(WindowInput* input);
    // The frame holds the object until its window is destroyed: the state
    // of a window that a function builds and leaves to the frame.
    void holdUntilDestroyed(IBase* object);

    bool isTopLevel() override { return true; }
    // For (-1, -1) the initial size (a window size) when one was given,
    // else the content's, at least as wide as the title needs.
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void onDestroy() override;

    bool isFullScreen() const { return fullScreen; }
    // F11 on a resizable frame: the whole monitor without the frame's
    // borders and caption, and back.
    void toggleFullScreen();

private:
    friend RefPtr<TopWindow> createTopWindow(IBase* parent, const string& title, Icon* icon, int hgap, int vgap,
                                      bool resizable, const Point& initialSize);
    TopWindow(int hgap, int vgap, bool resizable, const Point& initialSize);
    // A frame opens whole within its monitor's work area, however it was
    // placed and whatever its content asks for: the rectangle it is shown at
    // (or given while hidden) is fitted, so no window that opens is
    // forgotten. Once shown, where the user moves or sizes it stays theirs;
    // maximised and minimised frames keep the platform's rectangles.
    void keepOnScreen(WINDOWPOS* position);
    // The width the caption needs to show the title whole.
    int titleWidth();

    bool resizable;
    Point initialSize;
    bool fullScreen;
    uint32_t savedStyle;
    Rect savedRect;
    WindowInput* input = nullptr;
    RefPtr<IBase> held;
};

// A new frame, hidden: the caller places and shows it. Style: a
// caption and a system menu; resizable adds the sizing border and the
// maximise box, and the minimise box when there is no parent. The first
// frame made with an icon makes it the default icon, which later frames made
// without one show. Without a window (the platform refused, logged) the
// frame does nothing.
RefPtr<TopWindow> createTopWindow(IBase* parent, const string& title, Icon* icon, int hgap, int vgap, bool resizable,
                           const Point& initialSize);

// The icon of frames made without one (not retained for the caller), and
// its release (runGui at its end; tests).
Icon* getDefaultFrameIcon();
void releaseDefaultFrameIcon();
