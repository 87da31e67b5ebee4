#include "gui/win32.h"

#include "client/framework/formfields.h"

#include "client/framework/activehours.h"
#include "client/framework/axislabellayout.h"
#include "client/framework/colorbutton.h"
#include "client/framework/colorlist.h"
#include "client/framework/enumaxislabellayout.h"
#include "client/framework/formfield.h"
#include "client/framework/numberslider.h"
#include "client/framework/rangetrack.h"
#include "client/framework/sliderpresets.h"
#include "client/framework/trackselect.h"
#include "client/framework/trackselectwithcombo.h"
#include "base/numberconvertors.h"
#include "base/timeconvertors.h"
#include "common/typedmap.h"
#include "common/session.h"

namespace {

class ProgressField : public FormField {
public:
    ProgressField(const string& caption, uint32_t* member, uint32_t maximum)
        : FormField(caption, member), maximum(maximum) {}
    RefPtr<FieldControl> createControl(IBase* parent) override { return new ProgressControl(parent, maximum); }

private:
    uint32_t maximum;
};

class ColorField : public FormField {
public:
    ColorField(const string& caption, uint32_t* member, Session* session)
        : FormField(caption, member), session(session) {}
    RefPtr<FieldControl> createControl(IBase* parent) override { return new ColorButton(parent, session); }

private:
    RefPtr<Session> session;
};

class ColorListField : public FormField {
public:
    ColorListField(const string& caption, vector<uint32_t>* member, Session* session, size_t minimum, size_t maximum)
        : FormField(caption, member), session(session), minimum(minimum), maximum(maximum) {}
    RefPtr<FieldControl> createControl(IBase* parent) override {
        return new ColorListControl(parent, session, minimum, maximum);
    }

private:
    RefPtr<Session> session;
    size_t minimum;
    size_t maximum;
};

class ActiveHoursField : public FormField {
public:
    ActiveHoursField(const string& caption, vector<uint32_t>* member) : FormField(caption, member) {}
    RefPtr<FieldControl> createControl(IBase* parent) override { return new ActiveHoursEditor(parent); }
};

class RangeTrackField : public FormField {
public:
    RangeTrackField(const string& caption, vector<double>* member, const RefPtr<AxisLabelLayout>& layout,
                    Session* session)
        : FormField(caption, member), layout(layout), session(session) {}
    RefPtr<FieldControl> createControl(IBase* parent) override {
        return new RangeTrack(parent, layout, session, nullptr);
    }

private:
    RefPtr<AxisLabelLayout> layout;
    RefPtr<Session> session;
};

class TrackSelectField : public FormField {
public:
    TrackSelectField(const string& caption, uint32_t* member, Session* session, int minimum, int maximum,
                     const string& leftText, const string& rightText)
        : FormField(caption, member), session(session), minimum(minimum), maximum(maximum), leftText(leftText),
          rightText(rightText) {}
    RefPtr<FieldControl> createControl(IBase* parent) override {
        RefPtr<EnumAxisLabelLayout> layout(new EnumAxisLabelLayout());
        layout->addLabel(minimum, leftText);
        layout->addLabel(maximum, rightText);
        return new IntTrackSelect(parent, layout, session, nullptr, minimum, maximum, 1);
    }

private:
    RefPtr<Session> session;
    int minimum;
    int maximum;
    string leftText;
    string rightText;
};

class NumberSliderField : public FormField {
public:
    NumberSliderField(const string& caption, uint32_t* member, Session* session, uint32_t minimum, uint32_t maximum)
        : FormField(caption, member), session(session), minimum(minimum), maximum(maximum) {}
    RefPtr<FieldControl> createControl(IBase* parent) override {
        return new NumberSlider(parent, session, minimum, maximum);
    }

private:
    RefPtr<Session> session;
    uint32_t minimum;
    uint32_t maximum;
};

class PresetSelectField : public FormField {
public:
    PresetSelectField(const string& caption, uint32_t* member, Session* session, const vector<uint32_t>& presets,
                      const vector<string>* names, Convertor* convertor, uint32_t minimum, uint32_t maximum,
                      bool withDefault)
        : FormField(caption, member), session(session), presets(presets), convertor(convertor), minimum(minimum),
          maximum(maximum), withDefault(withDefault) {
        if (names)
            this->names = *names;
    }
    RefPtr<FieldControl> createControl(IBase* parent) override {
        SliderPresets positions = buildSliderPresets(presets, names.empty() ? nullptr : &names, convertor, minimum,
                                                     maximum, withDefault);
        RefPtr<EnumAxisLabelLayout> layout(new EnumAxisLabelLayout());
        RefPtr<TypedMap<BaseObject>> items(new TypedMap<BaseObject>());
        for (size_t i = 0; i < positions.values.size(); ++i) {
            layout->addLabel(double(i), positions.labels[i]);
            items->add(new BaseObject(BaseObject::noId, positions.labels[i]));
        }
        RefPtr<Convertor> comboConvertor(createPresetConvertor(convertor, positions, withDefault));
        return new TrackSelectWithCombo(parent, session, layout, positions.values, comboConvertor, items);
    }

private:
    RefPtr<Session> session;
    vector<uint32_t> presets;
    vector<string> names;
    RefPtr<Convertor> convertor;
    uint32_t minimum;
    uint32_t maximum;
    bool withDefault;
};

} // namespace

RefPtr<View> createProgressField(const string& caption, uint32_t* member, uint32_t maximum) {
    return new ProgressField(caption, member, maximum);
}

RefPtr<View> createColorField(const string& caption, uint32_t* member, Session* session) {
    return new ColorField(caption, member, session);
}

RefPtr<View> createColorListField(const string& caption, vector<uint32_t>* member, Session* session, size_t minimum,
                           size_t maximum) {
    return new ColorListField(caption, member, session, minimum, maximum);
}

RefPtr<View> createActiveHoursField(const string& caption, vector<uint32_t>* member) {
    return new ActiveHoursField(caption, member);
}

RefPtr<View> createRangeTrackField(const string& caption, vector<double>* member, const RefPtr<AxisLabelLayout>& layout,
                            Session* session) {
    return new RangeTrackField(caption, member, layout, session);
}

RefPtr<View> createTrackSelectField(const string& caption, uint32_t* member, Session* session, int minimum, int maximum,
                             const string& leftText, const string& rightText) {
    return new TrackSelectField(caption, member, session, minimum, maximum, leftText, rightText);
}

RefPtr<View> createNumberSliderField(const string& caption, uint32_t* member, Session* session, uint32_t minimum,
                              uint32_t maximum) {
    return new NumberSliderField(caption, member, session, minimum, maximum);
}

RefPtr<View> createIntervalSelectField(const string& caption, uint32_t* member, Session* session, uint32_t minimum,
                                uint32_t maximum, bool withDefault) {
    RefPtr<Convertor> convertor(createTimeIntervalConvertor(minimum, maximum, 1));
    return new PresetSelectField(caption, member, session, intervalPresets(), &intervalPresetNames(), convertor,
                                 minimum, maximum, withDefault);
}

RefPtr<View> createNumberSelectField(const string& caption, uint32_t* member, Session* session, uint32_t minimum,
                              uint32_t maximum, bool withDefault, const vector<uint32_t>& presets) {
    RefPtr<Convertor> convertor(createNumberConvertor(10, minimum, maximum));
    return new PresetSelectField(caption, member, session, presets.empty() ? defaultNumberPresets() : presets,
                                 nullptr, convertor, minimum, maximum, withDefault);
}

RefPtr<View> createConvertorSelectField(const string& caption, uint32_t* member, Session* session, Convertor* convertor,
                                 bool withDefault, const vector<uint32_t>& presets) {
    return new PresetSelectField(caption, member, session, presets.empty() ? defaultNumberPresets() : presets,
                                 nullptr, convertor, 0, 0xFFFFFFFFu, withDefault);
}
