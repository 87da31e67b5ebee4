#pragma once
// The lines of one terminal buffer: the scroll-back followed by the screen.
// Line 0 is the oldest scroll-back line; the screen's top line is line
// `first`. The screen may hold fewer lines than the terminal has rows: the
// missing lines at its bottom read as empty.
//
// The lines live in a ring, so that dropping the oldest line when the
// buffer is full costs nothing, and a dropped line's cells are reused by
// the next new line. A buffer keeps at most `limit` lines in all: scrolling
// a line into a full scroll-back drops the oldest one. A limit of 0 keeps
// no scroll-back at all.

#include "gui/terminalcell.h"

#include <stdint.h>

class ScreenBuffer {
public:
    explicit ScreenBuffer(int32_t limit);

    int32_t limit() const { return maximum; }
    // Lines above the screen.
    int32_t first() const { return firstLine; }
    int32_t lineCount() const { return count; }
    int32_t screenLines() const { return count - firstLine; }

    // The line at the index counted from the oldest, or null out of range.
    const TerminalLine* find(int32_t index) const {
        return index >= 0 && index < count ? &slots[size_t((head + index) & mask)] : nullptr;
    }
    // 0 <= index < lineCount().
    TerminalLine& line(int32_t index) { return slots[size_t((head + index) & mask)]; }
    TerminalLine& screenLine(int32_t row) { return line(firstLine + row); }

    // An empty line after the last one.
    void appendLine();
    // An empty line before screen line `row` (0 <= row <= screenLines()).
    void insertScreenLine(int32_t row);
    // Screen line `row` goes (0 <= row < screenLines()); it never enters
    // the scroll-back.
    void removeScreenLine(int32_t row);
    // The screen keeps its first `lines` lines (no more than it has).
    void keepScreenLines(int32_t lines);

    // For a screen of `rows` rows. lines > 0: that many top screen lines
    // (no more than the screen holds) move into the scroll-back, and the
    // oldest scroll-back lines are dropped while the scroll-back is longer
    // than limit - rows; without scroll-back they are deleted. lines <= 0:
    // up to -lines lines come back from the scroll-back onto the screen;
    // rows it cannot give stay empty at the screen's bottom.
    void scroll(int32_t lines, int32_t rows);

    // No lines at all, scroll-back included.
    void clear();

private:
    void grow();
    void dropOldest();

    // A power of two long (or empty); slots from `count` on are free and
    // keep the cells of lines that went, for reuse.
    vector<TerminalLine> slots;
    int32_t mask;
    int32_t head;
    int32_t count;
    int32_t firstLine;
    int32_t maximum;
};
