#pragma once
// List members (several addresses, ports, interfaces) edited one element
// per form row: each row holds an element view made by a factory and, when
// the count has a maximum, a two-cell button that removes the row or adds
// one below it. Outside the count's bounds the caption turns red and the
// view explains "Too few elements" or "Too many elements" (the form then
// does not apply). The read-only kind has no buttons.
//
// The view must be put in a FormPane: its rows are rows of the form; the
// caption moves to the first element's row, or stays on the header row,
// which holds the add button, while the list is empty.

#include "base/convertor.h"
#include "base/enum.h"
#include "base/event.h"
#include "base/function.h"
#include "base/listaccessor.h"
#include "gui/enablecount.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/spinbutton.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// Makes the view of one element: the name of the list and the element's
// storage, which the view is bound to.
typedef function<RefPtr<View>(const string& name, void* element)> ElementViewFactory;

class MultiView : public Counted<View> {
public:
    static const uint32_t noMinimum = 0xFFFFFFFFu;
    static const uint32_t noMaximum = 0;

    MultiView(const string& name, void* list, ListAccessor* accessor, const ElementViewFactory& factory,
              uint32_t minCount, uint32_t maxCount);
    ~MultiView() override;

    bool isValid() override;
    void getError(string& title, string& text, bool focus) override;
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }

    // What the rows hold now (tests and the add and remove cells).
    size_t rowCount() const { return rows.size(); }
    View* getElementView(size_t index) const { return rows[index].view; }
    SpinButton* getRowButton(size_t index) const { return rows[index].button; }
    SpinButton* getHeaderButton() const { return headerButton; }
    // The bitmap id of the picture the row buttons show (0 before any).
    int getButtonIcon() const { return buttonIcon; }
    IWindow* getHeaderWindow() const;
    // Adds a row after the row (the header's: at 0) and removes one, as the
    // button cells do.
    void addRow(size_t index);
    void removeRow(size_t index);

private:
    class CellListener;
    struct Row {
        RefPtr<FlowPane> pane;
        RefPtr<View> view;
        RefPtr<SpinButton> button;
        void* storage;
        RefPtr<Subscription> removeSubscription;
        RefPtr<Subscription> addSubscription;
        // The states the element view registered on the caption.
        unsigned firstState;
        unsigned endState;
    };
    void insertRow(size_t index);
    void eraseRow(size_t index);
    void updateButtons();
    void fitWindow();
    void setState(LabelState state);
    bool outOfBounds(size_t count) const;
    void onCell(IBase* rowPane, bool add);

    string name;
    void* list;
    RefPtr<ListAccessor> accessor;
    ElementViewFactory factory;
    uint32_t minCount;
    uint32_t maxCount;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<FormPane> form;
    RefPtr<FlowPane> headerPane;
    RefPtr<TextLabel> headerValue;
    RefPtr<SpinButton> headerButton;
    RefPtr<Subscription> headerSubscription;
    vector<Row> rows;
    EnableCount enabling;
    bool loading;
    int buttonIcon;
};

// Each answers a new view bound to the list member. minCount
// MultiView::noMinimum and maxCount MultiView::noMaximum leave the count
// open (no maximum: no buttons).
RefPtr<MultiView> createMultiView(const string& name, void* list, const RefPtr<ListAccessor>& accessor,
                                  const ElementViewFactory& factory, uint32_t minCount, uint32_t maxCount);
// Elements in text fields with the convertor.
RefPtr<MultiView> createMultiTextView(const string& name, void* list, const RefPtr<ListAccessor>& accessor,
                                      const RefPtr<Convertor>& convertor, uint32_t minCount, uint32_t maxCount);
// A vector<uint32_t> of ip addresses (zero allowed), 0 to 30 of them.
RefPtr<MultiView> createIpListView(const string& name, vector<uint32_t>* list);
// A vector<uint32_t> of networks, each its address and netmask one after
// the other, typed as "address/prefix" (zero allowed, host bits kept), 0 to
// 30 of them.
RefPtr<MultiView> createNetworkListView(const string& name, vector<uint32_t>* list);
// Read only: info views, no bounds, no buttons.
RefPtr<MultiView> createInfoListView(const string& name, void* list, const RefPtr<ListAccessor>& accessor,
                                     const RefPtr<Convertor>& convertor);
// Element views that are sorted combo views over the items.
RefPtr<MultiView> createComboListView(const string& name, vector<uint32_t>* list, const RefPtr<IEnum>& items,
                                      uint32_t minCount, uint32_t maxCount);
