// The form pane's arithmetic as tables: the label column, the rows' places
// and the size the form asks for.

#include "gui/formlayout.h"

#include "gui/windowfit.h"

#include <doctest/doctest.h>

namespace {

// A child of a minimum size that stretches to the width it is offered (a
// field) or stays (a label), and grows in height only when asked for the
// natural size.
class Child : public LayoutChild {
public:
    Child(Point minimum, bool stretches = false, int naturalHeight = 0)
        : minimum(minimum), stretches(stretches), naturalHeight(naturalHeight ? naturalHeight : minimum.y) {}
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        int width = minimum.x;
        if (stretches && maxWidth > width)
            width = maxWidth >= naturalSizeLimit ? 400 : maxWidth;
        int height = maxHeight >= naturalSizeLimit ? naturalHeight : minimum.y;
        if (maxHeight > 0 && maxHeight < naturalSizeLimit && maxHeight > height)
            height = maxHeight;
        return Point(width, height);
    }

    Point minimum;
    bool stretches;
    int naturalHeight;
};

FormRow labelled(Child* label, Child* widget, Child* extra = nullptr, bool shown = true) {
    FormRow row;
    row.label = label;
    row.widget = widget;
    row.extra = extra;
    row.shown = shown;
    return row;
}

FormRow item(Child* child, bool shown = true) {
    FormRow row;
    row.item = child;
    row.shown = shown;
    return row;
}

const Rect margins(12, 12, 11, 11);

}  // namespace

TEST_CASE("Form label column: the widest label, the shown items' label widths and the set minimum") {
    Child name(Point(40, 13));
    Child address(Point(55, 13));
    Child field(Point(50, 20), true);
    Child section(Point(100, 50));
    vector<FormRow> rows;
    rows.push_back(labelled(&name, &field));
    rows.push_back(labelled(&address, &field));
    rows.push_back(item(&section));
    vector<int> itemWidths;
    itemWidths.push_back(0);
    itemWidths.push_back(0);
    itemWidths.push_back(70);
    CHECK(formLabelColumn(0, rows, itemWidths) == 70);
    rows[2].shown = false;
    CHECK(formLabelColumn(0, rows, itemWidths) == 55);
    CHECK(formLabelColumn(90, rows, itemWidths) == 90);
    CHECK(formLabelColumn(0, vector<FormRow>(), vector<int>()) == 0);
}

TEST_CASE("Form layout: labels right-aligned against the widget column, extras right of the widget, rows centred") {
    Child shortLabel(Point(30, 13));
    Child longLabel(Point(60, 13));
    Child field(Point(50, 20), true);
    Child button(Point(24, 24));
    Child area(Point(50, 40), true, 200);
    vector<FormRow> rows;
    rows.push_back(labelled(&shortLabel, &field, &button));
    rows.push_back(labelled(&longLabel, &field));
    rows.push_back(labelled(&shortLabel, &area));
    vector<FormRowPlaces> places;
    layoutForm(Point(400, 300), margins, 60, rows, places);
    REQUIRE(places.size() == 3);
    // Widget column: 12 + 60 + 6 = 78; widget width 400 - 23 - 66 = 311.
    CHECK(places[0].label == Rect(42, 17, 72, 30));
    CHECK(places[0].widget == Rect(78, 14, 78 + 311 - 30, 34));
    CHECK(places[0].extra == Rect(78 + 281 + 6, 12, 78 + 281 + 6 + 24, 36));
    CHECK(places[1].label == Rect(12, 45, 72, 58));
    CHECK(places[1].widget == Rect(78, 42, 389, 62));
    // Only the last row grows, up to the bottom margin.
    CHECK(places[2].widget == Rect(78, 68, 389, 268));
    CHECK(places[2].label == Rect(42, 161, 72, 174));
}

TEST_CASE("Form layout: hidden widgets collapse their rows, items span the form, no labels means no gap") {
    Child label(Point(30, 13));
    Child field(Point(50, 20), true);
    Child section(Point(100, 50), true);
    vector<FormRow> rows;
    rows.push_back(labelled(&label, &field, nullptr, false));
    rows.push_back(item(&section));
    rows.push_back(labelled(nullptr, &field));
    rows.push_back(item(&section, false));
    vector<FormRowPlaces> places;
    layoutForm(Point(300, 200), margins, 0, rows, places);
    CHECK(places[0].label.isEmpty());
    CHECK(places[0].widget.isEmpty());
    // Asked for its natural width (400), limited to the content width.
    CHECK(places[1].item == Rect(12, 12, 289, 62));
    // No label column: widgets start at the left margin.
    CHECK(places[2].widget == Rect(12, 68, 289, 88));
    CHECK(places[3].item.isEmpty());
}

TEST_CASE("Form preferred size: label column and gap, the widest row or item, rows and gaps, fill") {
    Child label(Point(40, 13));
    Child field(Point(50, 20), true);
    Child button(Point(24, 24));
    Child section(Point(120, 30));
    vector<FormRow> rows;
    rows.push_back(labelled(&label, &field, &button));
    rows.push_back(labelled(&label, nullptr));
    rows.push_back(item(&section));
    rows.push_back(labelled(&label, &field, nullptr, false));
    // Minimum: 40 + 6 + 50 + 30 = 126 against 120; 24 + 13 + 30 + 2 gaps.
    CHECK(formPreferredSize(0, 0, margins, 40, false, rows) == Point(126 + 23, 24 + 13 + 30 + 12 + 23));
    // Bounded: the widget is offered 300 - 23 - 46 - 30.
    CHECK(formPreferredSize(300, 0, margins, 40, false, rows).x == 300);
    CHECK(formPreferredSize(300, 0, margins, 40, true, rows) == Point(300, 102));
    CHECK(formPreferredSize(0, 500, margins, 40, true, rows) == Point(149, 500));
    // Nothing in it: the margins.
    CHECK(formPreferredSize(0, 0, margins, 0, false, vector<FormRow>()) == Point(23, 23));
}
