#pragma once
// Two containers that put a heading above one content window, stacked over
// the full width.
//
// GroupBox draws its title into an etched line, may carry a widget in the
// title (a check box that switches the group on) and small icon buttons at
// the right end of the line, and passes label-column alignment on to its
// content so that nested forms line up. TitledPane draws a title with an
// optional icon into an etched line and fires an event when the title line
// is clicked; the child window created last under it is its content.

#include "base/color.h"
#include "base/event.h"
#include "base/geometry.h"
#include "gui/caption.h"
#include "gui/interfacenumbers.h"
#include "gui/layoutitem.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class Icon;

// What a title button's listener receives.
class TitleButtonEvent : public IEvent {
public:
    TitleButtonEvent(IBase* source, uint32_t index) : source(source), index(index) {}
    // Not retained for the caller.
    IBase* getSource() const { return source; }
    uint32_t getIndex() const { return index; }

private:
    RefPtr<IBase> source;
    uint32_t index;
};

class GroupBox : public WindowOwner {
public:
    static const uint32_t interfaceNumber = groupControlInterface;

    IBase* getIface(uint32_t number) override;

    // Left, top, right, bottom; (6, 6, 5, 5) at first. Top and bottom space
    // the content, the left one counts in the label alignment.
    void setMargins(const Rect& margins);
    void setTitleColor(const Color& color);
    // Appends a visible button; the listener gets a TitleButtonEvent.
    void addTitleButton(Icon* icon, EventListener* listener);
    // An index beyond the buttons does nothing.
    void setTitleButtonVisible(uint32_t index, bool visible);
    // Any object with a window; by default it is shown exactly while the
    // content has the visible style.
    void setTitleWidget(IBase* widget);
    // Any object with a window, or null; its ILayoutItem, when it has one,
    // takes part in the label alignment.
    void setContent(IBase* content);
    void setTitle(const string& title);
    const string& getTitle() const { return title; }
    // The caption interface: the title and its colour; the background is
    // the box's own.
    void setText(const string& text) { setTitle(text); }
    void setTextColor(Color color) { setTitleColor(color); }
    void setBackgroundColor(Color color) {}

    // The content's label width plus the left margin and 2.
    int getLabelWidth();
    void setLabelWidth(int width);

    // The rectangle of a visible title button, empty for a hidden one.
    Rect getTitleButtonRect(uint32_t index);

    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<GroupBox> createGroupBox(IBase* parent, const string& title);
    GroupBox();

    struct TitleButton {
        RefPtr<Icon> icon;
        RefPtr<EventListener> listener;
        bool visible = true;
    };
    // The title's size with the visible buttons, without a widget.
    Point measureTitle();
    int titleButtonAt(const Point& point);
    int frameTop(const Point& title);
    void paint(HDC given);

    string title;
    Rect margins;
    Color titleColor;
    RefPtr<IWindow> content;
    RefPtr<IWindow> titleWidget;
    RefPtr<ILayoutItem> contentLayout;
    bool titleWidgetFollowsContent;
    int pressedButton;
    bool pressedInside;
    Point titleWidgetSize;
    vector<TitleButton> titleButtons;
    LayoutItemPart<GroupBox> layoutItem{this};
    CaptionPart<GroupBox> caption{this};
};

class TitledPane : public WindowOwner {
public:
    IBase* getIface(uint32_t number) override;

    void setIcon(Icon* icon);
    // Fired with a WidgetEvent whose source is the pane when the title line
    // is clicked, or Space is released while a focusable pane has the
    // keyboard focus.
    Dependee* getClickEvent() { return clickEvent; }
    // A tab stop itself (its content's controls follow it in the tab
    // order), drawing the focus around the title.
    void setFocusable(bool focusable);
    // Any object with a window, or null.
    void setContent(IBase* content);
    void setTitle(const string& title);

    // Passed on to the content unchanged; 0 without one.
    int getLabelWidth();
    void setLabelWidth(int width);

    // A child window made under the pane becomes its content.
    void addChild(IWindow* child) override;
    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<TitledPane> createTitledPane(IBase* parent, const string& title);
    TitledPane();

    Point measureTitle();
    void paint(HDC given);

    string title;
    RefPtr<IWindow> content;
    RefPtr<ILayoutItem> contentLayout;
    RefPtr<Icon> icon;
    RefPtr<Dependee> clickEvent;
    bool pressed;
    bool spaceDown;
    LayoutItemPart<TitledPane> layoutItem{this};
};

// New containers in child canvas windows of the parent, shown,
// with WS_CLIPCHILDREN and WS_EX_CONTROLPARENT (the keyboard reaches the
// content).
RefPtr<GroupBox> createGroupBox(IBase* parent, const string& title);
RefPtr<TitledPane> createTitledPane(IBase* parent, const string& title);
