#pragma once
// Text field views: a one-line (or multi-line) edit control whose text is
// the member's value as its Convertor shows it, checked while the user
// types and parsed back on store. IpFieldView uses the address field, which
// can look host names up. The factories bind a field to a member of a given
// kind with the right Convertor.
//
// Typing never rewrites the field: a text the Convertor does not accept
// turns the caption red, and a number out of range is pulled into it
// (Convertor::normalize) only when the field loses the focus or is stored.

#include "base/addressconvertors.h"
#include "base/convertor.h"
#include "base/event.h"
#include "gui/editcontrol.h"
#include "gui/enablecount.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class Font;

class FieldView : public Counted<View> {
public:
    FieldView(const string& name, void* value, const RefPtr<Convertor>& convertor, uint32_t width, uint32_t lines,
              bool enterToDialog, Font* font);
    ~FieldView() override;

    bool isValid() override { return !error; }
    void getError(string& title, string& text, bool focus) override;
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }
    // textControlInterface answers the edit control.
    IBase* getIface(uint32_t number) override;

    // Makes the edit control (the address field in IpFieldView).
    virtual RefPtr<ITextControl> createEdit(IBase* parent, bool multiLine);

    void setPasswordChar(char character) { passwordChar = character; }
    ITextControl* getEdit() const { return edit; }
    ViewLabel* getLabel() const { return label; }
    Convertor* getConvertor() const { return convertor; }
    const string& getName() const { return name; }
    // The row state while a label is registered, else labelUnchanged.
    LabelState getState() const;
    // Pulls an out-of-range text into range (nothing for an accepted text or
    // one the Convertor cannot mend), without a change event of its own.
    void normalizeText();
    // Empties the edit without a change of the row: state labelUnchanged.
    void showEmpty();

protected:
    void setState(LabelState state);
    void onChange(IEvent* event);
    void onKillFocus(IEvent* event);

    string name;
    void* value;
    bool error;
    RefPtr<Convertor> convertor;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<ITextControl> edit;
    RefPtr<Subscription> changeSubscription;
    RefPtr<Subscription> focusSubscription;
    bool loading;
    uint32_t width;
    uint32_t lines;
    char passwordChar;
    bool enterToDialog;
    RefPtr<Font> font;
    EnableCount enabling;
};

class IpFieldView : public FieldView {
public:
    IpFieldView(const string& name, uint32_t* value, bool allowZero);
    RefPtr<ITextControl> createEdit(IBase* parent, bool multiLine) override;
};

// Each answers a new view bound to the member.
RefPtr<FieldView> createFieldView(const string& name, void* value, const RefPtr<Convertor>& convertor, uint32_t width,
                                  uint32_t lines, bool enterToDialog, Font* font);
RefPtr<FieldView> createTextFieldView(const string& name, string* value, uint32_t minimumLength,
                                      uint32_t maximumLength);
RefPtr<FieldView> createPasswordFieldView(const string& name, string* value);
RefPtr<FieldView> createNumberFieldView(const string& name, uint32_t* value, uint32_t base, uint32_t minimum,
                                 uint32_t maximum);
RefPtr<FieldView> createU64FieldView(const string& name, uint64_t* value);
RefPtr<FieldView> createIntegerFieldView(const string& name, int32_t* value, int32_t minimum, int32_t maximum);
// The options of the network and range fields, the defaults left out: the
// address 0.0.0.0 taken, and an address with bits outside its mask refused.
//
//     createNetworkFieldView("Destination", &row->dst, AddressArgs().zeroAllowed())
// The member is what createNetworkAddressConvertor reads (address and mask).
RefPtr<FieldView> createNetworkFieldView(const string& name, void* value, const AddressArgs& args = AddressArgs());
// The member is what createIpRangeConvertor reads.
RefPtr<FieldView> createIpRangeFieldView(const string& name, void* value, const AddressArgs& args = AddressArgs());
// The member is what createMacAddressConvertor reads.
RefPtr<FieldView> createMacFieldView(const string& name, void* value);
RefPtr<FieldView> createTimeFieldView(const string& name, uint32_t* value, uint32_t unitsPerSecond, uint32_t minimum,
                               uint32_t maximum);
RefPtr<IpFieldView> createIpFieldView(const string& name, uint32_t* value, bool allowZero);
