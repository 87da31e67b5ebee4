// The form pane on real windows: rows of labels, fields and extra controls
// placed by the row arithmetic, hidden fields collapsing, keyboard order
// following rows inserted in front, label columns of nested forms lined
// up, rows that lose their windows, and the rows' state kept by index.

#include "gui/win32.h"

#include "base/message.h"
#include "gui/buttonbar.h"
#include "gui/editcontrol.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/persistent.h"
#include "gui/window.h"

#include "controlboard.h"
#include "screenshot.h"

#include <doctest/doctest.h>

namespace {

// A field that keeps one text as its saved state.
class RememberingField : public WindowOwner, public IPersistent {
public:
    explicit RememberingField(IBase* parent) {
        window = createCanvasWindow(parent, this, CanvasWindowArgs(WS_CHILD | WS_VISIBLE).arrowCursor());
        persistence = createPersistentDependence(this, this);
    }
    Point getPreferredSize(int maxWidth, int maxHeight) override { return Point(maxWidth > 60 ? maxWidth : 60, 20); }
    void loadState(const Message& state) override {
        ++loads;
        value = state.getString("value");
    }
    void saveState(Message& state) override { state.setString("value", value); }

    string value;
    int loads = 0;
    RefPtr<RefCounted> persistence;
};

}  // namespace

TEST_CASE("Form pane: rows placed with a shared label column; a hidden field collapses its row and hides its label") {
    GuiTestSession session;
    ControlBoard board("Form rows");
    RefPtr<FormPane> form = createFormPane(board.board);
    RefPtr<TextLabel> nameLabel = createLabel(form, "Name");
    RefPtr<EditControl> name = createEdit(form, EditArgs().clientEdge());
    RefPtr<TextLabel> addressLabel = createLabel(form, "Address");
    RefPtr<AddressEdit> address = createAddressEdit(form);
    RefPtr<ButtonBar> lookup = createButtonBar(form);
    lookup->addItem(1, "...", nullptr, nullptr, "");
    RefPtr<TextLabel> notesLabel = createLabel(form, "Notes");
    RefPtr<EditControl> notes = createEdit(form, EditArgs().multiLine().clientEdge());
    form->addRowAfter(nameLabel, name, nullptr, nullptr);
    form->addRowAfter(addressLabel, address, lookup, nullptr);
    form->addRowAfter(notesLabel, notes, nullptr, nullptr);
    CHECK(form->rowCount() == 3);
    CHECK(form->getIface(formPaneInterface) != nullptr);
    board.place(form, Rect(0, 0, 380, 260));
    int column = addressLabel->getPreferredSize(0, 0).x;
    CHECK(form->getLabelWidth() == 12 + column);
    Rect nameRect = name->getWindow()->getRect();
    CHECK(nameRect.left == 12 + column + 6);
    CHECK(nameRect.top == 12);
    // Labels right-aligned against the column.
    CHECK(nameLabel->getWindow()->getRect().right == 12 + column);
    CHECK(addressLabel->getWindow()->getRect().left == 12);
    // The extra control 6 pixels right of the field, the field ending before it.
    Rect addressRect = address->getWindow()->getRect();
    Rect lookupRect = lookup->getWindow()->getRect();
    CHECK(lookupRect.left == addressRect.right + 6);
    CHECK(lookupRect.right == 380 - 11);
    // Only the last row grows: the notes reach the bottom margin.
    CHECK(notes->getWindow()->getRect().bottom == 260 - 11);

    address->getWindow()->show(false);
    form->getWindow()->layout();
    CHECK(addressLabel->getWindow()->getRect().isEmpty());
    CHECK(lookup->getWindow()->getRect().isEmpty());
    CHECK(notes->getWindow()->getRect().top == nameRect.bottom + 6);
}

TEST_CASE("Form pane: a row put in front of another keeps the keyboard order of the rows; a destroyed row goes") {
    GuiTestSession session;
    ControlBoard board("Form order");
    RefPtr<FormPane> form = createFormPane(board.board);
    RefPtr<EditControl> first = createEdit(form, EditArgs().clientEdge());
    RefPtr<EditControl> third = createEdit(form, EditArgs().clientEdge());
    form->addRowAfter(nullptr, first, nullptr, nullptr);
    form->addRowAfter(nullptr, third, nullptr, nullptr);
    // Made last, put between the two.
    RefPtr<EditControl> second = createEdit(form, EditArgs().clientEdge());
    form->addRowBefore(nullptr, second, nullptr, third);
    board.place(form, Rect(0, 0, 300, 200));
    board.show();
    REQUIRE(pumpUntil([&] { return first->getWindow()->hasFocus(); }));
    pressKey(VK_TAB);
    CHECK(second->getWindow()->hasFocus());
    pressKey(VK_TAB);
    CHECK(third->getWindow()->hasFocus());
    CHECK(second->getWindow()->getRect().top < third->getWindow()->getRect().top);

    // With no labels the fields start at the left margin.
    CHECK(first->getWindow()->getRect().left == 12);
    second->getWindow()->destroy();
    CHECK(form->rowCount() == 2);
}

TEST_CASE("Form pane: nested forms line their label columns up; saved state goes back by row index") {
    GuiTestSession session;
    ControlBoard board("Form state");
    RefPtr<FormPane> outer = createFormPane(board.board);
    RefPtr<TextLabel> shortLabel = createLabel(outer, "Id");
    RefPtr<RememberingField> a = new RememberingField(outer);
    outer->addRowAfter(shortLabel, a, nullptr, nullptr);
    RefPtr<FormPane> inner = createFormPane(outer);
    inner->setMargins(Rect(0, 0, 0, 0));
    RefPtr<TextLabel> longLabel = createLabel(inner, "A long caption");
    RefPtr<RememberingField> nested = new RememberingField(inner);
    inner->addRowAfter(longLabel, nested, nullptr, nullptr);
    outer->addItemAfter(inner, nullptr);
    RefPtr<RememberingField> b = new RememberingField(outer);
    outer->addRowAfter(nullptr, b, nullptr, nullptr);
    board.place(outer, Rect(0, 0, 380, 200));
    // The outer column is as wide as the inner form's long label.
    int longWidth = longLabel->getPreferredSize(0, 0).x;
    CHECK(a->getWindow()->getRect().left == 12 + longWidth + 6);
    CHECK(nested->getWindow()->getRect().left == longWidth + 6);

    a->value = "first";
    b->value = "third";
    Message state;
    outer->saveState(state);
    CHECK(state.size() == 2);
    RememberingField* fields[] = {b, a};
    // Rows reordered: each nested state goes to the row now at its index;
    // the item row (index 1) has no widget and gets nothing.
    RefPtr<FormPane> reordered = createFormPane(board.board);
    RefPtr<RememberingField> x = new RememberingField(reordered);
    RefPtr<RememberingField> y = new RememberingField(reordered);
    RefPtr<RememberingField> z = new RememberingField(reordered);
    reordered->addRowAfter(nullptr, y, nullptr, nullptr);
    reordered->addRowAfter(nullptr, z, nullptr, nullptr);
    reordered->addRowBefore(nullptr, x, nullptr, y);
    reordered->loadState(state);
    CHECK(x->value == "first");
    CHECK(y->loads == 0);
    CHECK(z->value == "third");
    (void)fields;
    // An empty nested state leaves the field alone.
    Message empty;
    empty.setCompactMessage("field-0", Message());
    x->loads = 0;
    reordered->loadState(empty);
    CHECK(x->loads == 0);
    CHECK(x->value == "first");
}
