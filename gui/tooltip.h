#pragma once
// Tooltips, without the platform's tooltip control. A filter on the main
// loop watches the mouse: after it rests for a second over a window of the
// toolkit, that window (failing that, its ancestors up to the top-level
// one) is asked for a tooltip at the cursor (IWindowOwner::createTooltip);
// the window that comes back is shown next to the cursor inside the
// monitor's work area, and the next key, click, wheel turn or mouse
// movement hides (destroys) it again, as does the pointer leaving the window
// (for another program's, say) and a frame or message box that opens. Any
// owner may answer any window; the
// usual one is createTooltip's, a bordered popup that shows a text wrapped
// at 600 pixels (within a word too long for a line, and no more lines than
// the screen holds) in the system's tooltip colours. GUI thread only.

#include "base/geometry.h"
#include "gui/win32.h"
#include "gui/windowowner.h"
#include "core/text.h"
#include "core/vector.h"
#include "core/refptr.h"

#include <stdint.h>

class DC;
class IWindow;

// How long the mouse must rest before the tooltip shows.
const uint32_t tooltipDelay = 1000;
// The width at which tooltip texts wrap.
const int tooltipWrapWidth = 600;

// The standard tooltip: a text in a bordered popup (a canvas window, not
// activated when shown, no double clicks).
class Tooltip : public WindowOwner {
public:
    Tooltip();

    // A changed text resizes the shown tooltip to fit, where it is.
    void setText(const string& text);
    const string& getText() const { return text; }

    bool isTopLevel() override { return true; }
    // The wrapped text, 3 pixels around it, and the border; the limits are
    // not looked at.
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<Tooltip> createTooltipWidget(const string& text);
    void paint(IWindow* target, HDC given);
    // The text in the lines it shows (gui/tooltipplacement.h), and the
    // height of one.
    vector<string> layoutLines(DC* dc, int* lineHeight);

    string text;
};

// A Tooltip with its window made, hidden (its window holds it too): for
// an owner that changes the text while the tooltip shows. Without a window
// (logged) the Tooltip does nothing.
RefPtr<Tooltip> createTooltipWidget(const string& text);
// A tooltip window for the text, hidden, as owners answer createTooltip:
// not retained for the caller (the Tooltip and its window hold each other
// until the window is destroyed). Null (logged) when the window could not
// be made.
RefPtr<IWindow> createTooltip(const string& text);

// The main-loop filter (runGui installs it after the dialog keys). It calls
// TranslateMessage for every message it sees; it consumes only a mouse move
// over the shown tooltip itself.
bool tooltipMessageFilter(MSG* message);
// Destroys the shown tooltip, if any, and forgets it.
void hideTooltip();
// Forgets everything: the tooltip, the window the mouse rests over and the
// wait (runGui at its end).
void resetTooltipState();
// A window opens: the tooltip goes, and none shows before the pointer moves
// (frames and message boxes call it as they show).
void hideTooltipUntilMoved();
// The tooltip window shown now, or null (not retained for the caller).
IWindow* getShownTooltip();
// A tooltip window whose content changed (a chart came or went) takes its
// preferred size again: placed anew by the point it shows for when it is
// the shown one, else where it is.
void fitTooltip(IWindow* tooltip);
