#pragma once
// Text entry: the platform's "EDIT" control wrapped by EditControl, which
// answers the text-control interface ITextControl that forms and property
// views use for every text field; and AddressEdit, the field for host
// addresses, whose context menu adds "Lookup Address" (a host name becomes
// its IPv4 address through an asynchronous look-up) and whose tooltip
// shows the address typed and, once a reverse look-up answers, the host
// name.
//
// getIface answers windowInterface with the window and
// textControlInterface with the ITextControl part.

#include "base/color.h"
#include "base/event.h"
#include "gui/interfacenumbers.h"
#include "gui/interfacepart.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class Font;
class IMsgEvent;
class MenuChoice;
class Tooltip;
struct EditArgs;

class ITextControl : public IBase {
public:
    static const uint32_t interfaceNumber = textControlInterface;

    virtual void setText(const string& text) = 0;
    virtual void setBackgroundColor(Color color) = 0;
    virtual void setTextColor(Color color) = 0;
    virtual void setWidthChars(uint32_t chars) = 0;
    virtual void setHeightLines(uint32_t lines) = 0;
    virtual string getText() = 0;
    // Without leading and trailing blanks and tabs.
    virtual string getTrimmedText() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual void setEditable(bool editable) = 0;
    virtual bool isEditable() = 0;
    virtual void setPasswordChar(char character) = 0;
    // Every change of the text, by the user or by setText.
    virtual Dependee* getChangeEvent() = 0;
    // Every character typed (a WindowMessageEvent with the character).
    virtual Dependee* getCharEvent() = 0;
    virtual void setSelection(int start, int end) = 0;
    virtual void getSelection(int* start, int* end) = 0;
    virtual void undo() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void clear() = 0;
};

class EditControl : public WindowOwner {
public:
    IBase* getIface(uint32_t number) override;

    // Keeps the selection and the first visible line.
    void setText(const string& text);
    void setBackgroundColor(Color color);
    // The edit control draws its own text colour.
    void setTextColor(Color) {}
    void setWidthChars(uint32_t chars);
    void setHeightLines(uint32_t lines);
    string getText();
    string getTrimmedText();
    void setEnabled(bool enabled);
    bool isEnabled();
    void setEditable(bool editable);
    bool isEditable();
    void setPasswordChar(char character);
    Dependee* getChangeEvent();
    Dependee* getCharEvent();
    void setSelection(int start, int end);
    void getSelection(int* start, int* end);
    void undo();
    void cut();
    void copy();
    void paste();
    void clear();

    Color getBackgroundColor() override;
    Color getTextColor() override;
    // At least `widthChars` "W" wide; a one-line field opens wide enough
    // for the text it holds, up to maxNaturalTextWidth of it (a longer value
    // from elsewhere scrolls, as the title ends in "...").
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    static const int maxNaturalTextWidth = 400;

protected:
    friend RefPtr<EditControl> createEdit(IBase* parent, const EditArgs& args);
    EditControl();
    bool makeWindow(IBase* parent, const EditArgs& args);

    uint32_t widthChars;
    uint32_t heightLines;
    Point preferred;
    Color backgroundColor;
    // The font the field was made with: WM_SETFONT lends only its handle.
    RefPtr<Font> textFont;

private:
    // The width the field needs for its text whole (up to
    // maxNaturalTextWidth of it), frame and margins included; 0 for a
    // password and a multi-line field.
    int textWidth();
    // The width of its whole text as the platform draws it, measured again
    // when the text changed.
    int textExtent();
    // Scrolls a one-line field back to its first character when its whole
    // text fits.
    void showFromStart();

    string measuredText;
    int measuredExtent = 0;

    class TextControlPart : public InterfacePart<ITextControl, EditControl> {
    public:
        using InterfacePart::InterfacePart;
        void setText(const string& text) override { owner->setText(text); }
        void setBackgroundColor(Color color) override { owner->setBackgroundColor(color); }
        void setTextColor(Color color) override { owner->setTextColor(color); }
        void setWidthChars(uint32_t chars) override { owner->setWidthChars(chars); }
        void setHeightLines(uint32_t lines) override { owner->setHeightLines(lines); }
        string getText() override { return owner->getText(); }
        string getTrimmedText() override { return owner->getTrimmedText(); }
        void setEnabled(bool enabled) override { owner->setEnabled(enabled); }
        bool isEnabled() override { return owner->isEnabled(); }
        void setEditable(bool editable) override { owner->setEditable(editable); }
        bool isEditable() override { return owner->isEditable(); }
        void setPasswordChar(char character) override { owner->setPasswordChar(character); }
        Dependee* getChangeEvent() override { return owner->getChangeEvent(); }
        Dependee* getCharEvent() override { return owner->getCharEvent(); }
        void setSelection(int start, int end) override { owner->setSelection(start, end); }
        void getSelection(int* start, int* end) override { owner->getSelection(start, end); }
        void undo() override { owner->undo(); }
        void cut() override { owner->cut(); }
        void copy() override { owner->copy(); }
        void paste() override { owner->paste(); }
        void clear() override { owner->clear(); }
    };
    TextControlPart textControlPart{this};
};

class AddressEdit : public EditControl {
public:
    ~AddressEdit() override;

    // Starts the name look-up of the text ("Lookup Address"); a look-up
    // still pending is cancelled first.
    void lookupAddress();
    // The context menu's items, as shown now (tests): whether the item of
    // the command is enabled.
    bool isMenuItemEnabled(int command);
    // Pending look-ups (tests).
    bool isLookupPending() const { return forwardTask != nullptr; }
    bool isReverseLookupPending() const { return reverseTask != nullptr; }
    Tooltip* getTooltip() const { return tooltip; }
    // The message number of the look-up replies, -1 before the first.
    int32_t getLookupMessage() const { return lookupMessage; }

    RefPtr<IWindow> createTooltip(Point point) override;
    void onDestroy() override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<AddressEdit> createAddressEdit(IBase* parent);
    AddressEdit();
    bool allocateMessage();
    void cancelLookups();
    void onLookupReply(IMsgEvent* reply);
    void onMenuChoice(MenuChoice* choice);
    void onTooltipDestroyed(IEvent* event);

    // Large enough for any host entry the platform answers
    // (MAXGETHOSTSTRUCT), so that no reply is cut or overruns.
    char forwardBuffer[1024];
    char reverseBuffer[1024];
    int32_t lookupMessage;
    RefPtr<Tooltip> tooltip;
    void* forwardTask;
    void* reverseTask;
    RefPtr<IBase> menuSubscription;
    RefPtr<IWindow> tooltipWindow;
    RefPtr<Subscription> tooltipSubscription;
};

// A new field: an "EDIT" window, single-line with automatic
// horizontal scrolling, or multi-line (with a line break on Enter unless
// `enterToDialog`), in the font given or the default GUI font.
//   createEdit(parent, EditArgs().multiLine().clientEdge())
struct EditArgs {
    EditArgs& multiLine(bool lines = true) {
        isMultiLine = lines;
        return *this;
    }
    // Enter goes to the dialog (its default button) in a multi-line field.
    EditArgs& enterToDialog(bool toDialog = true) {
        isEnterToDialog = toDialog;
        return *this;
    }
    EditArgs& password(bool hidden = true) {
        isPassword = hidden;
        return *this;
    }
    EditArgs& clientEdge(bool edge = true) {
        hasClientEdge = edge;
        return *this;
    }
    EditArgs& font(const RefPtr<Font>& given) {
        textFont = given;
        return *this;
    }

    bool isMultiLine = false;
    bool isEnterToDialog = false;
    bool isPassword = false;
    bool hasClientEdge = false;
    // Lent for the createEdit call, whose control keeps it.
    Font* textFont = nullptr;
};
RefPtr<EditControl> createEdit(IBase* parent, const EditArgs& args = EditArgs());
// A single-line field with a client edge, 8 "W" wide.
RefPtr<AddressEdit> createAddressEdit(IBase* parent);
