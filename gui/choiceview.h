#pragma once
// Members whose value is one of a list (an object id from a mirror, an
// enumeration value): ComboView (a drop-down list), EditComboView (free
// input in a box whose list only proposes presets) and RadioView (a set of
// radio buttons). All answer choiceViewInterface, through which a form lets
// other rows depend on the chosen value. The lists come from an IEnum and
// follow its changes.
//
// A ComboView whose stored id is not (yet) among the items shows the first
// item and is pending (its caption blue, as changed); when the id appears,
// the view loads again unless the user picked something meanwhile.

#include "base/convertor.h"
#include "base/enum.h"
#include "base/event.h"
#include "base/timerslot.h"
#include "gui/checkbox.h"
#include "gui/combobox.h"
#include "gui/enablecount.h"
#include "gui/interfacenumbers.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class IChoiceView : public View {
public:
    static const uint32_t interfaceNumber = choiceViewInterface;

    // The value shown in the widget now.
    virtual uint32_t getValue() = 0;
    // Fired when the user picks another value, on load, and when the view
    // is enabled or disabled.
    virtual Dependee* getChangeEvent() = 0;
};

// The id an item text names: the first item whose name is the text byte for
// byte, else an item whose decimal id the text is; else a decimal number
// the text holds, else 4294967295.
uint32_t parseItemText(IEnum* items, const string& text);

// A combo view's options: its list in the order of the names, else of the
// items.
struct ComboViewArgs {
    ComboViewArgs& sortedByName() {
        sorted = true;
        return *this;
    }

    bool sorted = false;
};

class ComboView : public Counted<IChoiceView> {
public:
    ComboView(const string& name, uint32_t* value, IEnum* items, const ComboViewArgs& args);
    ~ComboView() override;

    bool isValid() override { return true; }
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    void refresh() override;
    bool isChanged() override { return label && label->isChanged(stateId); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }
    IBase* getIface(uint32_t number) override { return number == choiceViewInterface ? this : nullptr; }
    uint32_t getValue() override;
    Dependee* getChangeEvent() override { return changeEvent; }
    // Shows the stored value.
    void select();
    bool isEditable() { return false; }

    ComboBox* getComboBox() const { return box; }
    bool isPending() const { return pending; }

private:
    void setState(LabelState state);
    void onUserChange(IEvent* event);
    void onItemsChange(ListChange code, BaseObject* item);
    void onRetry();

    string name;
    uint32_t* value;
    RefPtr<IEnum> items;
    bool sorted;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<ComboBox> box;
    RefPtr<Dependee> changeEvent;
    bool pending;
    RefPtr<Subscription> selectSubscription;
    RefPtr<Subscription> editSubscription;
    RefPtr<Subscription> itemsSubscription;
    TimerSlot retryTimer;
    bool loading;
    EnableCount enabling;
};

// How an edit combo shows its presets (as given unless `sorted`) and what its
// member is: with `numberMember` a u32, which getValue can parse the text
// into (else getValue answers 0).
struct EditComboArgs {
    EditComboArgs& sorted(bool on = true) {
        isSorted = on;
        return *this;
    }
    EditComboArgs& numberMember(bool on = true) {
        isNumberMember = on;
        return *this;
    }

    bool isSorted = false;
    bool isNumberMember = false;
};

class EditComboView : public Counted<IChoiceView> {
public:
    EditComboView(const string& name, void* value, const RefPtr<Convertor>& convertor, IEnum* presets,
                  const EditComboArgs& args = EditComboArgs());
    ~EditComboView() override;

    bool isValid() override { return !error; }
    void getError(string& title, string& text, bool focus) override;
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override { return label && label->isChanged(stateId); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }
    IBase* getIface(uint32_t number) override { return number == choiceViewInterface ? this : nullptr; }
    uint32_t getValue() override;
    Dependee* getChangeEvent() override { return changeEvent; }

    ComboBox* getComboBox() const { return box; }

private:
    void setState(LabelState state);
    void checkText();
    void onUserChange(IEvent* event);
    void onRecheck();

    string name;
    void* value;
    RefPtr<Convertor> convertor;
    RefPtr<IEnum> presets;
    bool sorted;
    bool numberMember;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<ComboBox> box;
    RefPtr<Dependee> changeEvent;
    EnableCount enabling;
    bool error;
    string loadedText;
    RefPtr<Subscription> selectSubscription;
    RefPtr<Subscription> editSubscription;
    bool loading;
    TimerSlot recheckTimer;
};

class RadioView : public Counted<IChoiceView> {
public:
    RadioView(const string& name, uint32_t* value, IEnum* items, bool horizontal);
    ~RadioView() override;

    bool isValid() override { return true; }
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override { return label && label->isChanged(stateId); }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    IBase* getIface(uint32_t number) override { return number == choiceViewInterface ? this : nullptr; }
    // The id of the first checked button, or 4294967295 when none is.
    uint32_t getValue() override;
    Dependee* getChangeEvent() override { return changeEvent; }

    size_t buttonCount() const { return buttons.size(); }
    ViewLabel* getLabel() const { return label; }
    RadioButton* getButton(size_t index) const { return buttons[index].button; }

private:
    struct Button {
        uint32_t id;
        RefPtr<RadioButton> button;
        RefPtr<Subscription> subscription;
    };
    void onClick(IEvent* event);

    string name;
    uint32_t* value;
    RefPtr<IEnum> items;
    bool horizontal;
    vector<Button> buttons;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<Dependee> changeEvent;
    RefPtr<IBase> pane;
};

// Each answers a new view bound to the member. The generic edit
// combo's member is of any kind: its getValue answers 0.
RefPtr<ComboView> createComboView(const string& name, uint32_t* value, const RefPtr<IEnum>& items,
                                  const ComboViewArgs& args = ComboViewArgs());
RefPtr<EditComboView> createEditComboView(const string& name, void* value, const RefPtr<Convertor>& convertor,
                                          const RefPtr<IEnum>& presets);
// The member is what createMacAddressConvertor reads.
RefPtr<EditComboView> createMacComboView(const string& name, void* value, const RefPtr<IEnum>& presets);
RefPtr<RadioView> createRadioView(const string& name, uint32_t* value, const RefPtr<IEnum>& items, bool horizontal);
