#pragma once
// The terminal widget: a child window that shows a TerminalEmulator as a
// grid of character cells with a vertical scroll bar over the scroll-back.
// Bytes from the device go in through write; typed keys, pasted text and
// the emulator's answers come out to the output listener. The mouse
// selects text (left button), the wheel and the scroll bar scroll, Shift
// with Page Up/Down, Home, End, Up and Down scroll without sending, and the
// right button offers Copy, Copy Screen, Copy All and Paste.
//
// Drawing is cairo's (gui/terminalpainter.h) through a CairoCanvas over
// the paint rectangle: output repaints only the rows it changed.
// Copied text keeps every character (CF_UNICODETEXT from the emulator's
// UTF-8); typed and pasted characters go out as UTF-8. The bell sounds on a
// worker thread, a burst of bells as one (gui/bellplayer.h).

#include "base/event.h"
#include "base/geometry.h"
#include "base/timerslot.h"
#include "gui/terminalpainter.h"
#include "gui/terminalselection.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class BellPlayer;
class TerminalEmulator;

class TerminalView : public WindowOwner {
public:
    // The commands of the context menu.
    enum Command : int { copyCommand = 1, copyScreenCommand = 2, copyAllCommand = 3, pasteCommand = 5 };

    ~TerminalView() override;

    // Becomes the emulator's output listener: every byte for the host comes
    // to it as a TerminalOutputEvent.
    void setOutputListener(const RefPtr<EventListener>& listener);
    // Called with no event after the grid's size changed.
    void setResizeListener(const RefPtr<EventListener>& listener);
    // Feeds device output to the emulator and repaints the rows it changed
    // at once.
    void write(const string& bytes);
    int getColumns() const;
    int getRows() const;

    TerminalEmulator* getEmulator() const { return emulator; }
    // The line shown at the top (0: the oldest scroll-back line; the
    // emulator's first(): the live screen).
    int32_t getPosition() const { return position; }
    // The user is looking at the scroll-back: output does not pull the view
    // down.
    bool isScrolledBack() const { return scrolledBack; }
    const TerminalSelection& getSelection() const { return selection; }
    Point getCellSize() { return painter.cellSize(); }
    // The rectangle the last WM_PAINT covered (tests: output repaints only
    // what changed).
    const Rect& getLastPaintArea() const { return lastPainted; }
    // The sound of the bell (tests give one that records).
    void setBellPlayer(BellPlayer* player);

    // A context menu command, as if chosen.
    void runCommand(int command);
    // The text of the cells from `from` to `to` (x the column, y the line)
    // onto the clipboard; nothing when it cannot be opened.
    void copy(const Point& from, const Point& to);
    // The clipboard's text to the host.
    void paste();

    // IWindowOwner
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    void onDestroy() override;

private:
    friend RefPtr<TerminalView> createTerminalView(IBase* parent);
    TerminalView();
    bool create(IBase* parent);

    void paint();
    void onEmulatorChange(IEvent*);
    void onBell(IEvent*);
    void updateScrollBar();
    void scrollToBottom();
    void scrollLines(int32_t lines);
    void scrollCommand(int command);
    void invalidateLines(int32_t fromLine, int32_t toLine);
    Point cellAt(const Point& pixel);
    bool keyDown(WPARAM key);
    void sendText(const string& text);
    void sendCharacter(char16_t unit);
    void showContextMenu(const Point& client);

    RefPtr<TerminalEmulator> emulator;
    TerminalPainter painter;
    TerminalSelection selection;
    bool selecting;
    bool scrolledBack;
    // The view shows the live screen as of the last output: the emulator's
    // changed cells are all that needs painting.
    bool following;
    int32_t position;
    int32_t wheel;
    // The high half of a character typed as a surrogate pair.
    char16_t pendingSurrogate;
    Rect lastPainted;
    RefPtr<EventListener> resizeListener;
    RefPtr<EventListener> changeListener;
    RefPtr<EventListener> bellListener;
    RefPtr<BellPlayer> bell;
    // The context menu about to be shown; dropping it cancels the menu.
    TimerSlot pendingMenu;
    // The pending redraw of the scroll bar.
    TimerSlot scrollBarRedraw;
};

// A new view with a new 80 x 24 emulator, in a child window of
// the parent (WS_CHILD, WS_VISIBLE, WS_VSCROLL), its scroll bar disabled;
// null when the window could not be made.
RefPtr<TerminalView> createTerminalView(IBase* parent);
