#pragma once
// The strip that opens under a table or a map to find something: the text
// field "What", "Case Sensitive" (and, for maps, "Find In Labels" and "Find
// In Tooltips"), a status text and the buttons "Prev", "Next" and "Close".
// The bar only collects the request: its listeners get a FindEvent, walk
// their own rows or elements with `matches` and write the outcome into the
// state, which the bar shows when the firing returns. Enter presses "Next"
// (with Shift held it searches backwards), Escape "Close". The listener
// removes a closed bar from its layout; the bar never removes itself.

#include "base/event.h"
#include "client/framework/findstate.h"
#include "core/refptr.h"

#include <stdint.h>

class BorderPane;
class ButtonBar;
class ButtonBarClick;
class FieldView;
class FlowPane;
class ObjectForm;
class SubscriptionList;

class FindEvent : public IEvent {
public:
    explicit FindEvent(FindState* state) : state(state) {}
    FindState* getState() const { return state.get(); }

private:
    RefPtr<FindState> state;
};

class FindBar : public Dependee {
public:
    enum : int { buttonPrev = 1, buttonNext = 2, buttonClose = 3 };

    ~FindBar() override;
    // Every number goes to the bar's border pane (windowInterface: the bar's
    // window).
    IBase* getIface(uint32_t number) override;

    // The buttons' actions.
    void previous();
    void next();
    void close();

    FindState* getState() const { return state.get(); }
    FieldView* getWhatView() const { return whatView.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }
    // The status as shown now.
    string getStatusText();

private:
    friend RefPtr<FindBar> createFindBar(IBase* parent, bool showLabelOptions);
    FindBar();
    void search();
    void onButton(ButtonBarClick* click);

    RefPtr<FindState> state;
    RefPtr<BorderPane> pane;
    RefPtr<FlowPane> row;
    RefPtr<ObjectForm> whatForm;
    RefPtr<ObjectForm> optionsForm;
    RefPtr<ObjectForm> statusForm;
    RefPtr<FieldView> whatView;
    RefPtr<ButtonBar> buttons;
    RefPtr<SubscriptionList> subscriptions;
};

// A new bar (count 0) in the parent window, with the keyboard focus in
// "What".
RefPtr<FindBar> createFindBar(IBase* parent, bool showLabelOptions);
