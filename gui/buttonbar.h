#pragma once
// The one toolbar and button-row widget: dialog buttons ("Ok", "Cancel",
// "Apply"), window toolbars, the find bar and the buttons of form fields.
// A custom-drawn row (or column) of push items, each with an id, a text, an
// icon and a tooltip; clicking an item fires the item's own event (a
// ButtonBarClick). The bar answers the dialog keys (gui/keyboardtargets.h):
// Enter presses its default item, Escape its cancel item, Tab moves a focus
// mark from item to item.
//
//     RefPtr<ButtonBar> buttons = createButtonBar(pane);
//     buttons->addTrailingItem(1, "Ok", nullptr, nullptr, "");
//     buttons->addTrailingItem(2, "Cancel", nullptr, nullptr, "");
//     buttons->setDefaultId(1);
//     buttons->setCancelId(2);
//     okSubscription = subscribe(buttons->getClickEvent(1), listener);
//
// getIface answers windowInterface with the window, buttonBarInterface and
// buttonBarItemsInterface with its parts, nothing else.

#include "base/event.h"
#include "base/geometry.h"
#include "gui/buttonbarlayout.h"
#include "gui/interfacepart.h"
#include "gui/keyboardtargets.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ButtonBar;
struct ButtonBarArgs;
class Icon;

// The click of one item: the bar, the item id and the screen point where a
// drop-down menu of the item opens.
class ButtonBarClick : public IEvent {
public:
    ButtonBarClick(ButtonBar* bar, int id, Point point);
    ~ButtonBarClick() override;

    ButtonBar* getSource() const { return source; }
    int getId() const { return id; }
    Point getPoint() const { return point; }
    // Enter pressed the default item (pressDefault), wherever the focus is.
    bool isDefaultPress() const { return defaultPress; }
    void markDefaultPress() { defaultPress = true; }

private:
    RefPtr<ButtonBar> source;
    int id;
    Point point;
    bool defaultPress = false;
};

class ButtonBar : public WindowOwner {
public:
    ~ButtonBar() override;

    IBase* getIface(uint32_t number) override;

    // -1: none.
    void setDefaultId(int id);
    void setCancelId(int id);
    void setMargins(const Rect& margins);
    // Leading items lie from the left (top) edge, trailing ones from the
    // right (bottom) edge; within a group items are ordered by id, equal
    // ids in the order of adding. The item keeps the icons and copies the
    // texts.
    void addItem(int id, const string& text, Icon* icon, Icon* disabledIcon, const string& tooltip);
    void addTrailingItem(int id, const string& text, Icon* icon, Icon* disabledIcon, const string& tooltip);
    void addIconItem(int id, const string& tooltip, Icon* icon, Icon* disabledIcon);
    // 4 pixels of room that draw nothing.
    void addSpacer(int id);
    void addTrailingSpacer(int id);
    void setItemEnabled(int id, bool enabled);
    // Drawn pressed while set.
    void setItemDown(int id, bool down);
    void setItemVisible(int id, bool visible);
    // A small drop-down arrow before the text.
    void setItemDropDown(int id, bool dropDown);
    void setItemText(int id, const string& text);
    void setItemTooltip(int id, const string& tooltip);
    // A fixed height (0: automatic).
    void setItemHeight(int id, int height);
    // The first item with the id; unknown ids do nothing.
    void removeItem(int id);
    // Fires the item's event when it exists and is enabled; nothing else.
    void click(int id);
    // The item's event; for an unknown id the source that never fires.
    Dependee* getClickEvent(int id);
    bool hasDefault();
    bool hasCancel();
    void pressDefault();
    void pressCancel();
    // Moves the focus mark; false when it ran past either end.
    bool moveFocus(bool forward);
    // The mark on the first (last) item that takes it.
    bool enterFocus(bool forward);
    // Item texts may hold a mnemonic (gui/mnemonic.h): Alt with its key
    // presses the item. Answers whether an enabled item has the key.
    bool takeMnemonic(uint32_t key);

    RefPtr<IWindow> createTooltip(Point point) override;
    void onSysColorChange() override;
    // A negative width or height is not offered; barAnySize in the answer
    // stands for any size.
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Tests: the index of the item that is pressed (focused), or -1.
    int getPressedIndex() const;
    int getFocusIndex() const;
    size_t itemCount() const { return items.size(); }
    int itemIdAt(size_t index) const;
    // False for unknown ids.
    bool isItemDown(int id) const;
    bool isItemEnabled(int id) const;
    // The text as shown; empty for unknown ids.
    string getItemText(int id) const;
    // Empty for unknown ids.
    string getItemTooltip(int id) const;
    Rect getItemRect(int id);

    struct Item;

private:
    friend RefPtr<ButtonBar> createButtonBar(IBase* parent, const ButtonBarArgs& args);
    class ButtonBarPart;
    class ItemsPart;

    explicit ButtonBar(bool vertical);
    void insert(Item* item, bool trailing);
    Item* find(int id) const;
    int indexOf(const Item* item) const;
    void shapes(vector<BarItemShape>& out) const;
    void measure();
    int hitTest(const Point& point);
    Rect itemRect(const Item* item);
    Point popupPoint(const Item* item, const Point& client);
    void fireClick(Item* item, const Point& client, bool defaultPress = false);
    void paint();
    bool focusable(const Item* item) const;
    static void setCaption(Item* item, const string& caption);

    bool vertical;
    Rect margins;
    vector<Item*> items;
    size_t leadingCount;
    Item* pressedItem;
    Item* focusItem;
    int defaultId;
    int cancelId;
    bool measured;

    class ButtonBarPart : public InterfacePart<IButtonBar, ButtonBar> {
    public:
        using InterfacePart::InterfacePart;
        bool hasDefault() override { return owner->hasDefault(); }
        bool hasCancel() override { return owner->hasCancel(); }
        void pressDefault() override { owner->pressDefault(); }
        void pressCancel() override { owner->pressCancel(); }
    };
    class ItemsPart : public InterfacePart<IButtonBarItems, ButtonBar> {
    public:
        using InterfacePart::InterfacePart;
        bool moveFocus(bool forward) override { return owner->moveFocus(forward); }
        bool enterFocus(bool forward) override { return owner->enterFocus(forward); }
    };
    class MnemonicPart : public InterfacePart<IMnemonicTarget, ButtonBar> {
    public:
        using InterfacePart::InterfacePart;
        bool takeMnemonic(uint32_t key) override { return owner->takeMnemonic(key); }
        void noteMnemonics(MnemonicKeys& taken, bool giveFree) override;
    };
    ButtonBarPart buttonBarPart{this};
    ItemsPart itemsPart{this};
    MnemonicPart mnemonicPart{this};
};

// A new bar with its canvas window (WS_CHILD, WS_VISIBLE,
// WS_TABSTOP) under the parent; items lie left to right, or top to bottom
// when `vertical`.
//   createButtonBar(parent, ButtonBarArgs().vertical())
struct ButtonBarArgs {
    ButtonBarArgs& vertical(bool topToBottom = true) {
        isVertical = topToBottom;
        return *this;
    }

    bool isVertical = false;
};
RefPtr<ButtonBar> createButtonBar(IBase* parent, const ButtonBarArgs& args = ButtonBarArgs());
