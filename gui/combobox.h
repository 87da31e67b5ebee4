#pragma once
// Choices from an enumeration (types, profiles, agents, filter values,
// zoom levels): the platform's "COMBOBOX" whose list mirrors an IEnum and
// follows its changes while it lives. The value is the id of the chosen
// item. An editable box also takes free text; a non-editable one is an
// owner-drawn drop-down list that shows each item's icon and colour.
//
// getIface answers windowInterface with the window.

#include "base/event.h"
#include "base/listchange.h"
#include "gui/windowowner.h"
#include "refptr.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class BaseObject;
class Font;
class IEnum;

class ComboBox : public WindowOwner {
public:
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
    void clearEditSelection();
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
    Color getBackgroundColor() override;
    Color getTextColor() override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend ComboBox* createComboBox(IBase* parent, IEnum* items, bool editable, bool sorted, Font* font,
                                    int itemHeight, int listItemHeight);
    ComboBox(IEnum* items, bool editable, bool sorted, Font* font);
    void onListChange(ListChange code, BaseObject* item);
    void onDrawItem(IEvent* event);
    string itemText(BaseObject* item);
    string itemTextOf(uint32_t id);
    size_t namePosition(const string& name);
    int indexOf(uint32_t id) const;
    void measureItem(BaseObject* item);
    void fillFromEnum();

    RefPtr<IEnum> items;
    RefPtr<RefCounted> enumSubscription;
    bool sorted;
    bool editable;
    RefPtr<Font> font;
    vector<uint32_t> ids;
    RefPtr<RefCounted> drawSubscription;
    uint32_t widthChars;
    bool selectFirst;
    bool autoWidth;
    Point maxItemSize;
    bool hasIcons;
};

// A new box (count 0) over the enumeration (may be null). `itemHeight` is
// the height of the selection field (15 for -1), `listItemHeight` of the
// list's entries (`itemHeight` for -1); `font` draws the entries (the
// default GUI font for null).
ComboBox* createComboBox(IBase* parent, IEnum* items, bool editable, bool sorted, Font* font, int itemHeight,
                         int listItemHeight);
