#pragma once
// Choices from an enumeration (types, profiles, agents, filter values,
// zoom levels): the platform's "COMBOBOX" whose list mirrors an IEnum and
// follows its changes while it lives. The value is the id of the chosen
// item. An editable box also takes free text; a non-editable one is an
// owner-drawn drop-down list that shows each item's icon and colour.
// A name from elsewhere never widens a window beyond its screen: the field
// is at most maxFieldTextWidth wide for its text and ends a longer choice
// with "..." (its tooltip shows it whole); the open list is as wide as its
// widest name, within the screen.
//
// getIface answers windowInterface with the window.

#include "base/event.h"
#include "base/listchange.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class BaseObject;
class Font;
class IEnum;
class WindowMessageEvent;

// What a new combo box is: its entries (an enumeration, may be null), a
// list to choose from or a text field with presets (editable), the entries
// sorted by name or in the enumeration's order, the font of the entries
// (the default GUI font for null), the height of the selection field (15
// for -1) and of the list's entries (the field's for -1).
//   createComboBox(parent, ComboBoxArgs(items).sortedByName())
struct ComboBoxArgs {
    explicit ComboBoxArgs(IEnum* items = nullptr) : items(items) {}
    ComboBoxArgs& editableText() {
        editable = true;
        return *this;
    }
    ComboBoxArgs& sortedByName(bool byName = true) {
        sorted = byName;
        return *this;
    }
    ComboBoxArgs& heights(int field, int listEntry) {
        itemHeight = field;
        listItemHeight = listEntry;
        return *this;
    }

    IEnum* items;
    bool editable = false;
    bool sorted = false;
    Font* font = nullptr;
    int itemHeight = -1;
    int listItemHeight = -1;
};

class ComboBox : public WindowOwner {
public:
    // Pixels of text the field is made wide for, at most.
    static const int maxFieldTextWidth = 300;

    ~ComboBox() override;

    // A least width in "W" characters (0: none).
    void setWidthChars(uint32_t chars);
    // The preferred width follows the widest item.
    void setAutoWidth(bool autoWidth);
    void setEnabled(bool enabled);
    bool isEnabled();
    // When nothing is chosen after the list changed, choose an item (true
    // at first).
    void setSelectFirst(bool selectFirst);
    bool isDroppedDown();
    void getEditSelection(int* start, int* end);
    void setEditSelection(int start, int end);
    // An id not in the list changes nothing; fires nothing.
    void setValue(uint32_t id);
    void selectFirstItem();
    // False when nothing is chosen.
    bool getValue(uint32_t* id);
    // The chosen item's name, or the window text.
    string getText();
    string getTrimmedText();
    void setText(const string& text);
    // Fills the list anew from the enumeration.
    void reload();
    // CBN_SELENDOK: the user chose an entry, or the box chose one itself
    // after a change of the list. A signal: listeners read getValue.
    Dependee* getSelectEvent();
    Dependee* getEditChangeEvent();

    // The ids in list order (tests).
    const vector<uint32_t>& getIds() const { return ids; }

    void onDestroy() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onSetRect(WindowPosBatch* batch, const Rect& rect, uint32_t flags) override;
    // The chosen name whole, when the field cuts it.
    RefPtr<IWindow> createTooltip(Point point) override;
    Color getBackgroundColor() override;
    Color getTextColor() override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<ComboBox> createComboBox(IBase* parent, const ComboBoxArgs& args);
    ComboBox(IEnum* items, bool editable, bool sorted, Font* font);
    void onListChange(ListChange code, BaseObject* item);
    // Rewrites a renamed item of an unsorted list in place, or notes its new
    // text while the list is closed; false when the general path must do it.
    bool renameInPlace(BaseObject* item);
    // Writes the noted texts into the list.
    void writeStaleNames();
    // The next (or previous) entry picked, as Down (Up) on the closed list
    // does; always true (the key is used).
    bool stepByKey(bool down);
    void onDrawItem(WindowMessageEvent* message);
    string itemText(BaseObject* item);
    string itemTextOf(uint32_t id);
    size_t namePosition(const string& name);
    int indexOf(uint32_t id) const;
    void measureItem(BaseObject* item);
    // The open list as wide as the widest name, within the screen.
    void widenList();
    // The width the field has for the chosen name.
    int fieldTextWidth();
    void fillFromEnum();
    // Closes an open list and lets go of the mouse.
    void closeList();

    RefPtr<IEnum> items;
    RefPtr<Subscription> enumSubscription;
    bool sorted;
    bool editable;
    RefPtr<Font> font;
    vector<uint32_t> ids;
    RefPtr<Subscription> drawSubscription;
    uint32_t widthChars;
    bool selectFirst;
    bool autoWidth;
    Point maxItemSize;
    bool hasIcons;
    // The rectangle the layout gave last.
    Rect placedRect;
    // Renamed entries of a closed list whose text the list does not hold
    // yet: the field draws names from the enumeration, so the list's own
    // texts are needed only when something reads them or the list opens.
    struct StaleName {
        uint32_t id;
        string name;
    };
    vector<StaleName> staleNames;
    // While the box itself reads or writes the list's texts.
    bool ownTexts = false;
};

// A new box as the arguments say.
RefPtr<ComboBox> createComboBox(IBase* parent, const ComboBoxArgs& args);
