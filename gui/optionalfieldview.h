#pragma once
// A text field for a member that may be left unset: a check box in front of
// a FieldView over the same member. Unchecked, the field is empty and read
// only and store writes the Convertor's unset value; typing into it (or
// checking the box) makes it editable again.

#include "base/convertor.h"
#include "base/event.h"
#include "gui/checkbox.h"
#include "gui/fieldview.h"
#include "gui/panes.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

class OptionalFieldView : public Counted<View> {
public:
    OptionalFieldView(const string& name, void* value, const RefPtr<Convertor>& convertor, uint32_t width);

    bool isValid() override;
    void getError(string& title, string& text, bool focus) override { inner->getError(title, text, focus); }
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override { return inner->isEnabled(); }

    CheckBox* getCheckBox() const { return box; }
    FieldView* getInner() const { return inner; }

private:
    void setState(LabelState state);
    void syncBox();
    void onBoxChange(IEvent* event);
    void onTextChange(IEvent* event);
    void onChar(IEvent* event);

    string name;
    void* value;
    RefPtr<Convertor> convertor;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<FieldView> inner;
    RefPtr<CheckBox> box;
    RefPtr<FlowPane> pane;
    RefPtr<Subscription> boxSubscription;
    RefPtr<Subscription> textSubscription;
    RefPtr<Subscription> charSubscription;
    uint32_t width;
    bool syncing;
};

// Each answers a new view bound to the member.
RefPtr<OptionalFieldView> createOptionalNumberFieldView(const string& name, uint32_t* value, uint32_t base,
                                                 uint32_t minimum, uint32_t maximum);
RefPtr<OptionalFieldView> createOptionalU64FieldView(const string& name, uint64_t* value);
RefPtr<OptionalFieldView> createOptionalIpFieldView(const string& name, uint32_t* value, bool allowZero);
