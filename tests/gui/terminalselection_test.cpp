// The mouse selection of the terminal view and the runs a line is drawn in.

#include "gui/terminalruns.h"
#include "gui/terminalselection.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

TEST_CASE("A selection dragged either way covers the same cells, the end excluded") {
    TerminalSelection forward;
    TerminalSelection backward;
    int32_t from = -1;
    int32_t to = -1;
    CHECK_FALSE(forward.begin(Point(3, 10), &from, &to));
    CHECK(forward.isEmpty());
    CHECK(forward.extend(Point(5, 12), &from, &to));
    CHECK(from == 10);
    CHECK(to == 12);
    backward.begin(Point(5, 12), &from, &to);
    CHECK(backward.extend(Point(3, 10), &from, &to));
    CHECK(from == 12);
    CHECK(to == 10);
    for (TerminalSelection* selection : {&forward, &backward}) {
        CHECK(selection->start() == Point(3, 10));
        CHECK(selection->end() == Point(5, 12));
        CHECK_FALSE(selection->contains(Point(2, 10)));
        CHECK(selection->contains(Point(3, 10)));
        CHECK(selection->contains(Point(200, 10)));
        CHECK(selection->contains(Point(0, 11)));
        CHECK(selection->contains(Point(4, 12)));
        CHECK_FALSE(selection->contains(Point(5, 12)));
        CHECK_FALSE(selection->contains(Point(0, 13)));
    }
    // The same cell again changes nothing.
    CHECK_FALSE(forward.extend(Point(5, 12), &from, &to));
    // Back past the anchor: the ends change places.
    CHECK(forward.extend(Point(1, 9), &from, &to));
    CHECK(from == 12);
    CHECK(to == 9);
    CHECK(forward.start() == Point(1, 9));
    CHECK(forward.end() == Point(3, 10));
}

TEST_CASE("A click empties the selection and names the lines it covered") {
    TerminalSelection selection;
    int32_t from = 0;
    int32_t to = 0;
    selection.begin(Point(0, 4), &from, &to);
    selection.extend(Point(7, 6), &from, &to);
    CHECK(selection.begin(Point(2, 20), &from, &to));
    CHECK(from == 4);
    CHECK(to == 6);
    CHECK(selection.isEmpty());
    CHECK_FALSE(selection.contains(Point(2, 20)));
    // An empty selection has nothing to repaint.
    CHECK_FALSE(selection.begin(Point(0, 0), &from, &to));
}

namespace {

TerminalLine makeLine(const std::u16string& text, const std::vector<CellAttribute>& attributes) {
    TerminalLine line;
    for (size_t i = 0; i < text.size(); ++i)
        line.push_back(TerminalCell(text[i], attributes[i]));
    return line;
}

std::string describe(const vector<TerminalRun>& runs) {
    std::string text;
    for (const TerminalRun& run : runs) {
        text += std::to_string(run.column) + "+" + std::to_string(run.length) + ":" +
                std::to_string(run.attribute.background()) + (run.selected ? "s" : "") + " ";
    }
    return text;
}

}  // namespace

TEST_CASE("Runs break where the first attribute byte, the background or the selection changes") {
    CellAttribute plain;
    CellAttribute red = plain;
    red.setForeground(1);
    CellAttribute onBlue = plain;
    onBlue.setBackground(4);
    // Only the second byte's other bits differ: one run.
    CellAttribute plainAgain(plain.bits | 0x10000);
    TerminalLine line = makeLine(u"aaRRbbcc", {plain, plain, red, red, onBlue, onBlue, plainAgain, plain});
    TerminalSelection none;
    vector<TerminalRun> runs;
    splitTerminalRuns(line, 7, 0, 80, none, -1, runs);
    CHECK(describe(runs) == "0+2:15 2+2:15 4+2:4 6+2:15 ");

    // The cursor cell is a run of its own on the cursor background.
    splitTerminalRuns(line, 7, 0, 80, none, 1, runs);
    CHECK(describe(runs) == "0+1:15 1+1:14 2+2:15 4+2:4 6+2:15 ");

    // The selection cuts runs; the painted columns cut the line.
    TerminalSelection selection;
    int32_t from = 0;
    int32_t to = 0;
    selection.begin(Point(1, 7), &from, &to);
    selection.extend(Point(5, 7), &from, &to);
    splitTerminalRuns(line, 7, 0, 80, selection, -1, runs);
    CHECK(describe(runs) == "0+1:15 1+1:15s 2+2:15s 4+1:4s 5+1:4 6+2:15 ");
    splitTerminalRuns(line, 7, 3, 5, selection, -1, runs);
    CHECK(describe(runs) == "3+1:15s 4+1:4s ");
    // Another line: nothing selected there.
    splitTerminalRuns(line, 8, 0, 80, selection, -1, runs);
    CHECK(describe(runs) == "0+2:15 2+2:15 4+2:4 6+2:15 ");
    // Past the line's end, or an empty line: no runs.
    splitTerminalRuns(line, 7, 8, 80, selection, -1, runs);
    CHECK(runs.empty());
    splitTerminalRuns(TerminalLine(), 7, 0, 80, selection, 0, runs);
    CHECK(runs.empty());
}
