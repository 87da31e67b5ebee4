#pragma once
// Boolean options: the custom-drawn CheckBox, toggled by the mouse and by
// space (toggle), plus (set) and minus (clear), which fires its change
// event with a WidgetEvent; and RadioButton, a thin wrapper of the
// platform's automatic radio button for exclusive choices.
//
// A check box answers windowInterface with its window, captionInterface
// with its caption part and checkControlInterface with itself.

#include "base/color.h"
#include "base/event.h"
#include "gui/caption.h"
#include "gui/drawingobjects.h"
#include "gui/interfacenumbers.h"
#include "gui/interfacepart.h"
#include "gui/keyboardtargets.h"
#include "gui/windowinput.h"
#include "gui/windowowner.h"
#include "gui/windowpart.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>


class ICheckControl : public IBase {
public:
    static const uint32_t interfaceNumber = checkControlInterface;

    virtual void setTextColor(Color color) = 0;
    virtual void setTooltip(const string& tooltip) = 0;
    // Fires nothing.
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual void setCheckIcons(Icon* icon, Icon* disabledIcon) = 0;
    // Fired with a WidgetEvent when the user toggles, sets or clears.
    virtual Dependee* getChangeEvent() = 0;
    virtual void setText(const string& caption) = 0;
};

class CheckBox : public Counted<ICheckControl>, public WindowInput {
public:
    IBase* getIface(uint32_t number) override;

    void setTextColor(Color color) override;
    void setTooltip(const string& tooltip) override;
    void setChecked(bool checked) override;
    bool isChecked() override { return checked; }
    void setEnabled(bool enabled) override;
    bool isEnabled() override;
    void setCheckIcons(Icon* icon, Icon* disabledIcon) override;
    Dependee* getChangeEvent() override { return changeEvent; }
    // The caption may hold a mnemonic (gui/mnemonic.h): Alt with its key
    // toggles the box as a click does.
    void setText(const string& caption) override;
    void setBackgroundColor(Color) {}
    bool takeMnemonic(uint32_t key);

    IWindow* getWindow() const { return window; }
    // Drawn pressed now (tests).
    bool looksPressed() const { return (pressed && hot) || keysDown != 0; }

private:
    friend RefPtr<CheckBox> createCheckBox(IBase* parent, const string& caption);
    class OwnerPart;
    CheckBox();
    Point getPreferredSize(int maxWidth, int maxHeight);
    RefPtr<IWindow> createTooltip(Point point);
    bool onMouseDown(const MouseInput& mouse) override;
    bool onMouseMove(const MouseInput& mouse) override;
    bool onMouseUp(const MouseInput& mouse) override;
    bool onKeyDown(const KeyInput& key) override;
    bool onKeyUp(const KeyInput& key) override;
    bool onFocusChanged(bool focused) override;
    void onPaint(HDC) override { paint(); }
    void paint();
    void fireChange();
    bool mouseInside(const Point& point);

    Color textColor;
    string caption;
    string tooltip;
    bool checked;
    bool pressed;
    bool hot;
    int keysDown;
    RefPtr<Icon> checkIcon;
    RefPtr<Icon> disabledCheckIcon;
    RefPtr<IWindow> window;
    RefPtr<Dependee> changeEvent;
    size_t marked = string::npos;
    uint32_t mnemonicKey = 0;

    class MnemonicPart : public InterfacePart<IMnemonicTarget, CheckBox> {
    public:
        using InterfacePart::InterfacePart;
        bool takeMnemonic(uint32_t key) override { return owner->takeMnemonic(key); }
        void noteMnemonics(MnemonicKeys& taken, bool giveFree) override;
    };
    MnemonicPart mnemonicPart{this};

    class OwnerPart : public WindowPart<CheckBox> {
    public:
        explicit OwnerPart(CheckBox* box) : WindowPart(box) {}
        Point getPreferredSize(int maxWidth, int maxHeight) override {
            return owner->getPreferredSize(maxWidth, maxHeight);
        }
        RefPtr<IWindow> createTooltip(Point point) override { return owner->createTooltip(point); }
    };
    OwnerPart ownerPart{this};
    CaptionPart<CheckBox> captionPart{this};
};

// The platform's automatic radio button; a group starts with the button
// made with `firstOfGroup`.
class RadioButton : public WindowOwner {
public:
    void setChecked(bool checked);
    bool isChecked();
    // Every command notification of the button.
    Dependee* getClickEvent();
    // The text, one check-box image and 6 pixels between.
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    friend RefPtr<RadioButton> createRadioButton(IBase* parent, const string& caption, bool firstOfGroup);
    RadioButton() {}
    Point preferred;
};

// A new check box with its canvas window (WS_CHILD, WS_VISIBLE,
// WS_TABSTOP).
RefPtr<CheckBox> createCheckBox(IBase* parent, const string& caption);
RefPtr<RadioButton> createRadioButton(IBase* parent, const string& caption, bool firstOfGroup);
// The size of one image of the system's check-box bitmap (OBM_CHECKBOXES),
// or 13 x 13 where the platform has none.
Point getCheckImageSize();
