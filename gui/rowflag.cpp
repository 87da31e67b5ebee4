#include "gui/rowflag.h"

int drawRowFlags(DC* dc, const vector<RowFlag*>& flags, const Rect& cell) {
    int x = cell.left;
    for (RowFlag* flag : flags) {
        if (x >= cell.right)
            break;
        x += flag->draw(dc, Rect(x, cell.top, cell.right, cell.bottom));
    }
    return x - cell.left;
}

string describeRowFlags(const vector<RowFlag*>& flags) {
    string text;
    for (RowFlag* flag : flags) {
        string description = flag->getDescription();
        if (description.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += description;
    }
    return text;
}

bool rowFlagsLess(const vector<RowFlag*>& first, const vector<RowFlag*>& second) {
    for (size_t i = 0; i < first.size() && i < second.size(); ++i) {
        if (first[i] != second[i])
            return first[i] < second[i];
    }
    return first.size() < second.size();
}
