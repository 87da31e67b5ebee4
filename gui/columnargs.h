#pragma once
// The options of a table column, as TableModel::addColumn and
// ObjectTable::addColumn take them:
//
//     table->addColumn(createTextCell(offset), "Name", ColumnArgs(160));
//     table->addColumn(cell, "Scope", ColumnArgs(80).hidden());
//
// A column is shown unless hidden; an untitled column shows no title in its
// header (its title still names it in the column menu and the export) and
// is never the first sort key. A column opens at least as wide as its title
// (with the sort arrow); the width a wider view leaves free goes to the last
// visible column, or to the one that takes it (the main text, such as a
// name or a value that runs long):
//
//     table->addColumn(cell, "Value", ColumnArgs(150).takesFreeWidth());

struct ColumnArgs {
    explicit ColumnArgs(int width) : width(width) {}
    ColumnArgs& hidden(bool hide = true) {
        visible = !hide;
        return *this;
    }
    ColumnArgs& untitled() {
        titled = false;
        return *this;
    }
    ColumnArgs& takesFreeWidth(bool takes = true) {
        takesFree = takes;
        return *this;
    }

    int width;
    bool visible = true;
    bool titled = true;
    bool takesFree = false;
};
