#pragma once
// A small fixed-size widget that shows one picture split into equal cells
// stacked from the top, each a button with a tooltip and a click event, a
// tab stop that Space presses (one cell) or Up and Down (two cells):
// the arrow buttons beside list and option rows (one 15 x 20 cell for a
// single arrow, two for up and down). A cell lights up raised under the
// mouse and sunken while pressed; it fires when released over the cell it
// was pressed on.

#include "base/event.h"
#include "base/geometry.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class Icon;

class SpinButton : public WindowOwner {
public:
    // The disabled picture stays.
    void setIcon(Icon* icon);
    // No repaint: a disabled cell neither lights up nor fires from now on.
    void setCellEnabled(uint32_t index, bool enabled);
    void setCellTooltip(uint32_t index, const string& tooltip);
    // The window; invalidates.
    void setEnabled(bool enabled);
    bool isEnabled();
    // Fired with a WidgetEvent whose source is the spin button.
    Dependee* getCellClickEvent(uint32_t index);

    int getPressedCell() const { return pressedCell; }
    int getHotCell() const { return hotCell; }

    void onDestroy() override;
    // Always the size given at creation.
    Point getPreferredSize(int maxWidth, int maxHeight) override { return size; }
    RefPtr<IWindow> createTooltip(Point point) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<SpinButton> createSpinButton(IBase* parent, Icon* icon, Icon* disabledIcon, uint32_t cellCount,
                                        int width, int height);
    SpinButton() {}

    struct Cell {
        bool enabled = true;
        string tooltip;
        RefPtr<Dependee> clickEvent;
    };
    int cellAt(const Point& point) const;
    // The cell's click, as by the mouse (the keys' way).
    void press(int cell);
    void paint(HDC given);

    RefPtr<Icon> icon;
    RefPtr<Icon> disabledIcon;
    Point size;
    vector<Cell> cells;
    int pressedCell = -1;
    int hotCell = -1;
};

// A new spin button of `cellCount` cells in a child canvas window
// of that size, shown. Without a disabled icon the icon serves for both.
RefPtr<SpinButton> createSpinButton(IBase* parent, Icon* icon, Icon* disabledIcon, uint32_t cellCount, int width,
                             int height);
