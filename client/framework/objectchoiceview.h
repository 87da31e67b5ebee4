#pragma once
// An editor row that picks one object of a type (a device, a notification,
// a profile) from a drop-down list, with two buttons beside it: "Edit"
// opens the editor of the object shown in the list, "Edit List" the list
// window of the type. The row wraps a sorted combo view (an info view of
// the object's name when read-only) and forwards the View operations to
// it; the bound member changes only on store.

#include "base/enum.h"
#include "base/event.h"
#include "gui/enablecount.h"
#include "gui/view.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class AMirror;
class BorderPane;
class ButtonBar;
class ClientSession;
class FlowPane;
class IChoiceView;

class ObjectChoiceView : public Counted<View> {
public:
    enum { editItem = 1, editListItem = 2 };

    // The items may hold entries that are no object of the mirror (a
    // "none" entry).
    ObjectChoiceView(const string& caption, uint32_t* member, ClientSession* session, AMirror* mirror, IEnum* items,
                     bool readOnly);
    ~ObjectChoiceView() override;

    bool isValid() override { return inner->isValid(); }
    void getError(string& title, string& text, bool focus) override { inner->getError(title, text, focus); }
    RefPtr<IBase> createLabel(IBase* parent) override;
    // The border pane: the inner view's widget in a flow pane at its
    // centre, the button bar on its right.
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    void refresh() override;
    bool isChanged() override { return inner->isChanged(); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }
    // choiceViewInterface: the inner view's (null when read-only).
    IBase* getIface(uint32_t number) override;

    // The id the list shows now (the working id while read-only).
    uint32_t shownId();
    // Whether "Edit" is offered: the shown id is an object of the mirror.
    bool isEditEnabled() const { return editEnabled; }
    View* getInner() const { return inner; }
    ButtonBar* getButtons() const { return buttons; }
    BorderPane* getPane() const { return pane; }

private:
    void onChoiceChange(IEvent* event);
    void onEdit(IEvent* event);
    void onEditList(IEvent* event);

    string caption;
    uint32_t* member;
    uint32_t working;
    RefPtr<ClientSession> session;
    RefPtr<AMirror> mirror;
    RefPtr<IEnum> items;
    bool readOnly;
    EnableCount enabling;
    bool editEnabled;
    RefPtr<View> inner;
    IChoiceView* choice;
    RefPtr<BorderPane> pane;
    RefPtr<FlowPane> flow;
    RefPtr<ButtonBar> buttons;
    RefPtr<Subscription> choiceSubscription;
    RefPtr<Subscription> editSubscription;
    RefPtr<Subscription> editListSubscription;
};

// Each answers a new view (count 0) bound to the member.
RefPtr<View> createObjectChoiceView(const string& caption, uint32_t* member, ClientSession* session, AMirror* mirror,
                             const RefPtr<IEnum>& items);
RefPtr<View> createReadOnlyObjectChoiceView(const string& caption, uint32_t* member, ClientSession* session,
                                     AMirror* mirror, IEnum* items);
