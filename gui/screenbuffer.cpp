#include "gui/screenbuffer.h"

ScreenBuffer::ScreenBuffer(int32_t limit) : mask(0), head(0), count(0), firstLine(0), maximum(limit) {}

void ScreenBuffer::grow() {
    size_t size = slots.size() ? 2 * slots.size() : 64;
    vector<TerminalLine> larger(size);
    for (int32_t i = 0; i < count; ++i)
        larger[size_t(i)].swap(line(i));
    // The free slots' cells come along too, for reuse.
    for (size_t i = size_t(count); i < slots.size(); ++i)
        larger[i].swap(slots[(size_t(head) + i) & size_t(mask)]);
    slots.swap(larger);
    mask = int32_t(size - 1);
    head = 0;
}

void ScreenBuffer::appendLine() {
    if (size_t(count) == slots.size())
        grow();
    line(count).clear();
    ++count;
}

void ScreenBuffer::insertScreenLine(int32_t row) {
    int32_t index = firstLine + row;
    if (index == 0 && size_t(count) < slots.size()) {
        // Before the oldest line: the ring only moves its head back.
        head = (head - 1) & mask;
        line(0).clear();
        ++count;
        return;
    }
    appendLine();
    for (int32_t i = count - 1; i > index; --i)
        line(i).swap(line(i - 1));
}

void ScreenBuffer::removeScreenLine(int32_t row) {
    int32_t index = firstLine + row;
    if (index == 0) {
        head = (head + 1) & mask;
        --count;
        return;
    }
    for (int32_t i = index; i + 1 < count; ++i)
        line(i).swap(line(i + 1));
    --count;
}

void ScreenBuffer::keepScreenLines(int32_t lines) {
    if (lines < 0)
        lines = 0;
    if (lines < screenLines())
        count = firstLine + lines;
}

void ScreenBuffer::dropOldest() {
    head = (head + 1) & mask;
    --count;
    --firstLine;
}

void ScreenBuffer::scroll(int32_t lines, int32_t rows) {
    if (lines > 0) {
        if (lines > screenLines())
            lines = screenLines();
        if (maximum == 0) {
            for (int32_t i = 0; i < lines; ++i)
                removeScreenLine(0);
            return;
        }
        firstLine += lines;
        int32_t kept = maximum - rows > 0 ? maximum - rows : 0;
        while (firstLine > kept)
            dropOldest();
        return;
    }
    // Lines come back from the scroll-back; the screen's missing lines at
    // its bottom read as empty, so nothing is added for the rest.
    int32_t wanted = -lines;
    int32_t back = wanted < firstLine ? wanted : firstLine;
    firstLine -= back;
}

void ScreenBuffer::clear() {
    head = 0;
    count = 0;
    firstLine = 0;
}
