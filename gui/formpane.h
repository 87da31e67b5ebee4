#pragma once
// The body of editors: rows of a right-aligned label in a shared label
// column, the field's widget, and optionally an extra control right of the
// widget (a button, a unit); or one full-width item (a nested pane or
// section) spanning the form. A row whose widget is hidden collapses with
// its label. Label columns of nested forms line up through ILayoutItem.
// The form saves and restores the state of each row's widget under the
// row's index ("field-0", "field-1", ...).
//
// getIface answers windowInterface with the window, formPaneInterface with
// the form and layoutItemInterface with its ILayoutItem part.

#include "gui/layoutitem.h"
#include "gui/persistent.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/vector.h"

class FormPane : public WindowOwner, public IPersistent {
public:
    static const uint32_t interfaceNumber = formPaneInterface;

    ~FormPane() override;

    IBase* getIface(uint32_t number) override;

    // ILayoutItem: the left margin plus the widest label (without a window:
    // the left margin); the setter sets the least width of the column.
    int getLabelWidth();
    void setLabelWidth(int width);
    // Rect of the left, top, right and bottom margins (12, 12, 11, 11).
    void setMargins(const Rect& margins);
    // A labelled row (each part the object whose window is kept, or null),
    // or a full-width item row, after (before) the row that holds `after`
    // as its widget or extra control; at the end when there is none.
    void addRowAfter(const RefPtr<IBase>& label, const RefPtr<IBase>& widget, const RefPtr<IBase>& extra, IBase* after);
    void addItemAfter(const RefPtr<IBase>& item, IBase* after);
    void addRowBefore(IBase* label, IBase* widget, IBase* extra, IBase* before);
    // The row of the widget gets the label (null clears it).
    void setRowLabel(IBase* widget, IBase* label);

    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    // Rows are added explicitly; a child created under the form joins none.
    void removeChild(IWindow* child) override;
    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    size_t rowCount() const { return rows.size(); }

private:
    friend RefPtr<FormPane> createFormPane(IBase* parent);
    struct Row {
        RefPtr<IWindow> label;
        RefPtr<IWindow> widget;
        RefPtr<IWindow> extra;
        // Only `extra` set.
        bool isItem() const { return !label && !widget && extra; }
    };
    FormPane();
    size_t findRow(IBase* object) const;
    void insertRow(const Row& row, size_t at);
    int labelColumn();

    vector<Row> rows;
    Rect margins;
    int labelWidth;
    bool fill;
    RefPtr<RefCounted> persistence;
    LayoutItemPart<FormPane> layoutItem{this};
};

// A new form with its pane window made and shown; it registers
// its saved state for its window while it lives.
RefPtr<FormPane> createFormPane(IBase* parent);
