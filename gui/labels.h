#pragma once
// The small custom-drawn widgets of every form and window: the text label
// (plain, word-wrapped, or a sunken value field whose text the user can
// select and copy), the etched separator line, the placeholder box that
// stands in for a missing widget and reports clicks, and the indicator (a
// lamp with a caption). Each is a counted owner of a canvas window; a new
// one starts at 0 and its creator takes the first reference. getIface
// answers windowInterface with the window, and a label captionInterface.

#include "base/color.h"
#include "base/event.h"
#include "gui/caption.h"
#include "gui/drawingobjects.h"
#include "gui/interfacepart.h"
#include "gui/keyboardtargets.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class DC;
class MenuChoice;

struct LabelArgs;

class TextLabel : public WindowOwner {
public:
    IBase* getIface(uint32_t number) override;

    // The text shown; a long one is shortened with "..." to the width.
    void setText(const string& text);
    // The text is a caption of the program's with a mnemonic
    // (gui/mnemonic.h): shown without its mark, the marked character
    // underlined, and Alt with the key takes the focus to the control after
    // the label. Texts from elsewhere are shown as they are.
    void setMnemonicCaption(bool caption);
    // The label asks no more room than "..." needs, however long its text:
    // a text from elsewhere (a name a server sends) never widens a window.
    void setShrinkable(bool shrinkable);
    void setTextColor(Color color);
    void setBackgroundColor(Color color);
    const string& getText() const { return text; }
    // The text as shown now (tests).
    const string& getShownText() const { return shown; }
    // The selection, in UTF-16 units of the shown text (tests).
    int getSelectionAnchor() const { return anchor; }
    int getSelectionCaret() const { return caret; }
    // Puts the selected part of the text on the clipboard (as UTF-16 and
    // as UTF-8 bytes); false when the clipboard refused.
    bool copySelection();
    void select(int anchor, int caret);

    Point getPreferredSize(int maxWidth, int maxHeight) override;
    void layout() override;
    RefPtr<IWindow> createTooltip(Point point) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<TextLabel> createLabel(IBase* parent, const string& text, const LabelArgs& args);
    friend RefPtr<TextLabel> createValueLabel(IBase* parent, const string& text, uint32_t widthChars);
    TextLabel();
    // The text and the window, once the kind of label is set.
    void createWindow(IBase* parent, const string& text);
    void shorten(int width);
    int indexAt(int x);
    void paint();
    void onMenuChoice(MenuChoice* choice);
    void underlineMnemonic(DC* dc, int x, int y, const vector<int32_t>& widths);

    class MnemonicPart : public InterfacePart<IMnemonicTarget, TextLabel> {
    public:
        using InterfacePart::InterfacePart;
        bool takeMnemonic(uint32_t key) override;
        void noteMnemonics(MnemonicKeys& taken, bool giveFree) override;
    };

    Color textColor;
    Color backgroundColor;
    Point preferred;
    string text;
    string shown;
    uint32_t widthChars;
    bool valueField;
    bool wrap;
    bool selecting;
    int anchor;
    int caret;
    bool mnemonicCaption;
    bool shrinkable;
    // The marked character of a mnemonic caption (byte offset in `text`)
    // and its key, 0 for none.
    size_t marked;
    uint32_t mnemonicKey;
    RefPtr<IBase> menuSubscription;
    CaptionPart<TextLabel> caption{this};
    MnemonicPart mnemonic{this};
};

// Two etched lines along the client area.
class Separator : public WindowOwner {
public:
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<Separator> createSeparator(IBase* parent, bool vertical);
    explicit Separator(bool vertical) : vertical(vertical) {}
    bool vertical;
};

// A sunken box of a fixed size; a click calls the listener with a
// WidgetEvent of the box.
class PlaceholderBox : public WindowOwner {
public:
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<PlaceholderBox> createPlaceholderBox(IBase* parent, Point size,
                                                       const RefPtr<EventListener>& listener);
    PlaceholderBox(Point size, EventListener* listener) : size(size), listener(listener) {}
    Point size;
    RefPtr<EventListener> listener;
};

// A lamp (the green one, or the given icon, when on; the grey one when off)
// with a caption.
class Indicator : public WindowOwner {
public:
    void setTooltip(const string& tooltip);
    bool isOn() const { return on; }
    void setOn(bool on);

    RefPtr<IWindow> createTooltip(Point point) override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<Indicator> createIndicator(IBase* parent, const string& caption);
    explicit Indicator(const string& caption) : caption(caption), on(false) {}
    void paint();
    string caption;
    string tooltip;
    bool on;
    RefPtr<Icon> onIcon;
};

// A plain label; `wrapping` breaks the text at words.
//   createLabel(parent, text, LabelArgs().wrapping())
struct LabelArgs {
    LabelArgs& wrapping(bool atWords = true) {
        wrap = atWords;
        return *this;
    }

    bool wrap = false;
};
RefPtr<TextLabel> createLabel(IBase* parent, const string& text, const LabelArgs& args = LabelArgs());
// A sunken value field `widthChars` "W" wide (0: as wide as its text) whose
// text can be selected and copied; it takes double clicks.
RefPtr<TextLabel> createValueLabel(IBase* parent, const string& text, uint32_t widthChars);
RefPtr<Separator> createSeparator(IBase* parent, bool vertical);
RefPtr<PlaceholderBox> createPlaceholderBox(IBase* parent, Point size, const RefPtr<EventListener>& listener);
RefPtr<Indicator> createIndicator(IBase* parent, const string& caption);
