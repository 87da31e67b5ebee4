#include "gui/terminalruns.h"

namespace {

CellAttribute drawnAttribute(const TerminalLine& cells, int32_t column, int32_t cursorColumn) {
    CellAttribute attribute = cells[size_t(column)].attribute;
    if (column == cursorColumn)
        attribute.setBackground(CellAttribute::cursorBackground);
    return attribute;
}

bool sameRun(CellAttribute a, CellAttribute b) {
    return a.firstByte() == b.firstByte() && a.background() == b.background();
}

}  // namespace

void splitTerminalRuns(const TerminalLine& cells, int32_t line, int32_t fromColumn, int32_t toColumn,
                       const TerminalSelection& selection, int32_t cursorColumn, vector<TerminalRun>& runs) {
    runs.clear();
    int32_t end = toColumn < int32_t(cells.size()) ? toColumn : int32_t(cells.size());
    int32_t column = fromColumn < 0 ? 0 : fromColumn;
    while (column < end) {
        TerminalRun run;
        run.column = column;
        run.attribute = drawnAttribute(cells, column, cursorColumn);
        run.selected = selection.contains(Point(column, line));
        int32_t next = column + 1;
        while (next < end && sameRun(drawnAttribute(cells, next, cursorColumn), run.attribute) &&
               selection.contains(Point(next, line)) == run.selected)
            ++next;
        run.length = next - column;
        runs.push_back(run);
        column = next;
    }
}
