#pragma once
// What a window's scroll bar shows: its range, its page and its position,
// given in one step (IWindow::setScrollBar), which leaves a bar showing the
// same figures untouched (drawing a bar is slow under Wine).
//
//     window->setScrollBar(ScrollBar::vertical, ScrollFigures().range(0, rows - 1).page(shown).at(first));
//
// The default figures (an empty range) hide the bar; keptDisabled shows it
// disabled instead.

enum class ScrollBar { horizontal, vertical };

struct ScrollFigures {
    ScrollFigures& range(int low, int high) {
        minimum = low;
        maximum = high;
        return *this;
    }
    ScrollFigures& page(int size) {
        pageSize = size;
        return *this;
    }
    ScrollFigures& at(int where) {
        position = where;
        return *this;
    }
    // Shown disabled rather than hidden while everything fits.
    ScrollFigures& keptDisabled(bool kept = true) {
        isKept = kept;
        return *this;
    }
    // The bar is drawn with the window's frame at its next paint, not now:
    // for a burst of changes that ends in a repaint anyway.
    ScrollFigures& drawnLater(bool later = true) {
        isDrawnLater = later;
        return *this;
    }

    // Whether the figures leave anything to scroll to (else a kept bar is
    // disabled).
    bool scrolls() const { return minimum < maximum - (pageSize > 1 ? pageSize - 1 : 0); }

    // Whether the bar shows the same (when it is drawn is not a figure).
    bool operator==(const ScrollFigures& other) const {
        return minimum == other.minimum && maximum == other.maximum && pageSize == other.pageSize &&
               position == other.position && isKept == other.isKept;
    }

    int minimum = 0;
    int maximum = 0;
    int pageSize = 0;
    int position = 0;
    bool isKept = false;
    bool isDrawnLater = false;
};
