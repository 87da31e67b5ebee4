#pragma once
// Read-only property views: the member's value as its Convertor writes it,
// in a sunken value label or, for long texts, a read-only multi-line edit.
// The view follows the Convertor's change event (an enumeration whose item
// names change), loading again on each. It reports no change, is never
// enabled (validation skips it) and stores nothing. OptionalInfoView shows
// nothing for a member that holds the Convertor's unset value.

#include "base/convertor.h"
#include "base/event.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class IEnum;

class InfoView : public Counted<View> {
public:
    InfoView(const string& name, const void* value, const RefPtr<Convertor>& convertor, uint32_t width, uint32_t lines,
             bool optional);
    ~InfoView() override;

    bool isValid() override { return true; }
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override {}
    bool isChanged() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return false; }
    // textControlInterface: the widget's text control (multi-line kind);
    // windowInterface: the widget's window.
    IBase* getIface(uint32_t number) override;

    // The text shown now (tests).
    string getShownText();
    ViewLabel* getLabel() const { return label; }

private:
    void onConvertorChange(IEvent* event);

    string name;
    const void* value;
    RefPtr<Convertor> convertor;
    uint32_t width;
    uint32_t lines;
    bool optional;
    RefPtr<ViewLabel> label;
    RefPtr<IBase> widget;
    RefPtr<Subscription> convertorSubscription;
};

// Each answers a new view bound to the member.
RefPtr<InfoView> createInfoView(const string& name, const void* value, const RefPtr<Convertor>& convertor,
                                uint32_t width, uint32_t lines);
RefPtr<InfoView> createTextInfoView(const string& name, const string* value);
RefPtr<InfoView> createNumberInfoView(const string& name, const uint32_t* value, uint32_t base);
RefPtr<InfoView> createU64InfoView(const string& name, const uint64_t* value);
RefPtr<InfoView> createIntegerInfoView(const string& name, const int32_t* value);
RefPtr<InfoView> createFixedPointInfoView(const string& name, const int32_t* value, uint32_t divisor);
RefPtr<InfoView> createMacInfoView(const string& name, const void* value);
RefPtr<InfoView> createIpInfoView(const string& name, const uint32_t* value);
RefPtr<InfoView> createNetworkInfoView(const string& name, const void* value);
RefPtr<InfoView> createTimeInfoView(const string& name, const uint32_t* value, uint32_t unitsPerSecond);
RefPtr<InfoView> createOptionalNumberInfoView(const string& name, const uint32_t* value, uint32_t base);
RefPtr<InfoView> createOptionalIpInfoView(const string& name, const uint32_t* value);
RefPtr<InfoView> createOptionalMacInfoView(const string& name, const void* value);
RefPtr<InfoView> createOptionalInfoView(const string& name, const void* value, const RefPtr<Convertor>& convertor);
