#include "gui/win32.h"

#include "gui/combobox.h"

#include "base/enum.h"
#include "base/membercallback.h"
#include "base/widestring.h"
#include "gui/comboorder.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"
#include "gui/windowposbatch.h"

namespace {

const char* const unknownName = "(unknown)";
// The drop-down list's room below the field.
const int listRoom = 400;
// The platform's field window is its entry's height and this much more; a
// field height answered while the box is made counts this much more than
// one set later.
const int fieldFrame = 6;
const int measuredFieldExtra = 4;

}  // namespace

ComboBox::ComboBox(IEnum* items, bool editable, bool sorted, Font* font)
    : items(items),
      sorted(sorted),
      editable(editable),
      font(font ? font : getDefaultGuiFont()),
      widthChars(0),
      selectFirst(true),
      autoWidth(false),
      hasIcons(false) {}

ComboBox::~ComboBox() {}

string ComboBox::itemText(BaseObject* item) {
    string name = item && items ? items->getName(item) : string();
    return name.empty() ? string(unknownName) : name;
}

string ComboBox::itemTextOf(uint32_t id) {
    return itemText(items ? items->get(id) : nullptr);
}

int ComboBox::indexOf(uint32_t id) const {
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id)
            return int(i);
    }
    return -1;
}

size_t ComboBox::namePosition(const string& name) {
    vector<string> names;
    for (uint32_t id : ids)
        names.push_back(itemTextOf(id));
    return comboInsertPosition(names, name);
}

void ComboBox::setWidthChars(uint32_t chars) {
    widthChars = chars;
}

void ComboBox::setAutoWidth(bool value) {
    autoWidth = value;
}

void ComboBox::setEnabled(bool enabled) {
    if (window)
        window->enable(enabled);
}

bool ComboBox::isEnabled() {
    return window && window->isEnabled();
}

void ComboBox::setSelectFirst(bool value) {
    selectFirst = value;
}

bool ComboBox::isDroppedDown() {
    return window && window->send(CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void ComboBox::getEditSelection(int* start, int* end) {
    DWORD from = 0;
    DWORD to = 0;
    if (window)
        window->send(CB_GETEDITSEL, WPARAM(&from), LPARAM(&to));
    *start = int(from);
    *end = int(to);
}

void ComboBox::setEditSelection(int start, int end) {
    if (window)
        window->send(CB_SETEDITSEL, 0, MAKELPARAM(WORD(start), WORD(end)));
}

void ComboBox::setValue(uint32_t id) {
    int index = indexOf(id);
    if (index >= 0 && window)
        window->send(CB_SETCURSEL, WPARAM(index), 0);
}

void ComboBox::selectFirstItem() {
    if (!ids.empty())
        setValue(ids[0]);
}

bool ComboBox::getValue(uint32_t* id) {
    if (!window)
        return false;
    LRESULT index = window->send(CB_GETCURSEL, 0, 0);
    if (index < 0 || size_t(index) >= ids.size())
        return false;
    *id = ids[size_t(index)];
    return true;
}

string ComboBox::getText() {
    uint32_t id = 0;
    if (items && getValue(&id)) {
        BaseObject* item = items->get(id);
        string name = item ? items->getName(item) : string();
        if (!name.empty())
            return name;
    }
    return window ? window->getText() : string();
}

string ComboBox::getTrimmedText() {
    uint32_t id = 0;
    if (items && getValue(&id)) {
        BaseObject* item = items->get(id);
        string name = item ? items->getName(item) : string();
        if (!name.empty())
            return name;
    }
    return window ? window->getTrimmedText() : string();
}

void ComboBox::setText(const string& text) {
    if (window)
        window->setText(text);
}

void ComboBox::reload() {
    onListChange(ListChange::reset, nullptr);
}

Dependee* ComboBox::getSelectEvent() {
    return getWindowEventRegistry()->getEvent(window, WM_COMMAND, CBN_SELENDOK);
}

Dependee* ComboBox::getEditChangeEvent() {
    return getWindowEventRegistry()->getEvent(window, WM_COMMAND, CBN_EDITCHANGE);
}

void ComboBox::measureItem(BaseObject* item) {
    if (!window || !window->getHandle())
        return;
    // Not measured yet: the next size request measures every item, this
    // one among them; taken alone it could make the box narrower than the
    // names it holds.
    if (maxItemSize == Point())
        return;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return;
    dc->selectFont(getDefaultGuiFont());
    Point size = dc->getTextSize(itemText(item));
    Point largest = size.max(maxItemSize);
    if (largest != maxItemSize) {
        maxItemSize = Point(largest.x + 5, largest.y);
        widenList();
        if (IWindow* top = getParentWindow(window))
            top->fitToWorkArea();
    }
}

void ComboBox::widenList() {
    if (!window || !window->getHandle())
        return;
    HMONITOR monitor = MonitorFromWindow(window->getHandle(), MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {sizeof info};
    int screen = GetMonitorInfoW(monitor, &info) ? int(info.rcWork.right - info.rcWork.left) : 1024;
    int wanted = maxItemSize.x + (hasIcons ? 20 : 4) + 8 + GetSystemMetrics(SM_CXVSCROLL);
    window->send(CB_SETDROPPEDWIDTH, WPARAM(wanted < screen ? wanted : screen), 0);
}

int ComboBox::fieldTextWidth() {
    if (!window || !window->getHandle())
        return 0;
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(window->getHandle(), &info))
        return int(info.rcItem.right - info.rcItem.left) - (hasIcons ? 20 : 4);
    return window->getClientRect().width() - GetSystemMetrics(SM_CXVSCROLL) - 8;
}

RefPtr<IWindow> ComboBox::createTooltip(Point) {
    uint32_t id = 0;
    if (editable || !getValue(&id))
        return nullptr;
    string name = itemTextOf(id);
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return nullptr;
    dc->selectFont(font);
    if (dc->getTextSize(name).x <= fieldTextWidth())
        return nullptr;
    return ::createTooltip(name);
}

void ComboBox::fillFromEnum() {
    window->send(CB_RESETCONTENT, 0, 0);
    ids.clear();
    staleNames.clear();
    hasIcons = false;
    if (!items)
        return;
    vector<string> names;
    for (BaseObject* item = items->next(nullptr); item; item = items->next(item)) {
        string name = itemText(item);
        size_t at = sorted ? comboInsertPosition(names, name) : names.size();
        names.insert(names.begin() + at, name);
        ids.insert(ids.begin() + at, item->getId());
        if (items->getIcon(item))
            hasIcons = true;
    }
    for (const string& name : names) {
        WideString text(name);
        window->send(CB_ADDSTRING, 0, LPARAM(text.text));
    }
}

bool ComboBox::renameInPlace(BaseObject* item) {
    int index = item ? indexOf(item->getId()) : -1;
    if (index < 0)
        return true;
    uint32_t chosenId = 0;
    bool chosen = getValue(&chosenId);
    // Without a choice the general path may make one.
    if (!chosen && selectFirst)
        return false;
    string name = itemText(item);
    StaleName* stale = nullptr;
    for (StaleName& entry : staleNames) {
        if (entry.id == item->getId())
            stale = &entry;
    }
    string current;
    if (stale) {
        current = stale->name;
    } else {
        ownTexts = true;
        LRESULT length = window->send(CB_GETLBTEXTLEN, WPARAM(index), 0);
        vector<char16_t> text(size_t(length > 0 ? length : 0) + 1);
        window->send(CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
        ownTexts = false;
        current = wideToUtf8(text.data());
    }
    if (current == name)
        return true;
    // Pushes rename often (a filter's counts): rewriting a list entry costs
    // the platform far more than noting the text, which a closed list needs
    // only when it is read or opened; an open list shows it at once.
    if (stale)
        stale->name = name;
    else
        staleNames.push_back(StaleName{item->getId(), name});
    if (isDroppedDown()) {
        LRESULT top = window->send(CB_GETTOPINDEX, 0, 0);
        writeStaleNames();
        window->send(CB_SETTOPINDEX, WPARAM(top > 0 ? top : 0), 0);
    }
    if (autoWidth)
        measureItem(item);
    // The closed field shows only the choice; an open list repaints the
    // rows it rewrote by itself.
    if (chosen && chosenId == item->getId())
        window->invalidate(true);
    return true;
}

void ComboBox::writeStaleNames() {
    if (staleNames.empty() || ownTexts || !window || !window->getHandle())
        return;
    ownTexts = true;
    vector<StaleName> pending;
    pending.swap(staleNames);
    uint32_t chosenId = 0;
    bool chosen = getValue(&chosenId);
    for (const StaleName& entry : pending) {
        int index = indexOf(entry.id);
        if (index < 0)
            continue;
        WideString wide(entry.name);
        window->send(CB_DELETESTRING, WPARAM(index), 0);
        window->send(CB_INSERTSTRING, WPARAM(index), LPARAM(wide.text));
    }
    if (chosen) {
        int chosenIndex = indexOf(chosenId);
        if (window->send(CB_GETCURSEL, 0, 0) != chosenIndex)
            window->send(CB_SETCURSEL, WPARAM(chosenIndex), 0);
    }
    ownTexts = false;
}

void ComboBox::onListChange(ListChange code, BaseObject* item) {
    if (!window || !window->getHandle())
        return;
    RefPtr<ComboBox> held(this);
    // Pushes rename items often (a filter's counts change with every
    // status change): an unsorted list keeps the entry where it is, so only
    // its text is rewritten, without freezing and restoring the whole box.
    if (code == ListChange::changed && !sorted && !editable && renameInPlace(item))
        return;
    if (code != ListChange::reset)
        writeStaleNames();
    window->send(WM_SETREDRAW, FALSE, 0);
    uint32_t chosenId = 0;
    bool chosen = getValue(&chosenId);
    string text = window->getText();
    LRESULT top = window->send(CB_GETTOPINDEX, 0, 0);
    int selectionStart = 0;
    int selectionEnd = 0;
    getEditSelection(&selectionStart, &selectionEnd);
    switch (code) {
    case ListChange::added: {
        if (!item)
            break;
        string name = itemText(item);
        size_t at = sorted ? namePosition(name) : ids.size();
        ids.insert(ids.begin() + at, item->getId());
        WideString wide(name);
        window->send(CB_INSERTSTRING, WPARAM(at), LPARAM(wide.text));
        if (autoWidth)
            measureItem(item);
        break;
    }
    case ListChange::changed: {
        int index = item ? indexOf(item->getId()) : -1;
        string name = itemText(item);
        bool same = false;
        if (index >= 0) {
            LRESULT length = window->send(CB_GETLBTEXTLEN, WPARAM(index), 0);
            vector<char16_t> current(size_t(length > 0 ? length : 0) + 1);
            window->send(CB_GETLBTEXT, WPARAM(index), LPARAM(current.data()));
            same = wideToUtf8(current.data()) == name;
        }
        if (index < 0 || same) {
            // Nothing changed: switched back on without a repaint.
            window->send(WM_SETREDRAW, TRUE, 0);
            return;
        }
        window->send(CB_DELETESTRING, WPARAM(index), 0);
        ids.erase(ids.begin() + index);
        size_t at = sorted ? namePosition(name) : size_t(index);
        ids.insert(ids.begin() + at, item->getId());
        WideString wide(name);
        window->send(CB_INSERTSTRING, WPARAM(at), LPARAM(wide.text));
        if (chosen && chosenId == item->getId())
            window->send(CB_SETCURSEL, WPARAM(at), 0);
        if (autoWidth)
            measureItem(item);
        break;
    }
    case ListChange::removed: {
        int index = item ? indexOf(item->getId()) : -1;
        if (index >= 0) {
            ids.erase(ids.begin() + index);
            window->send(CB_DELETESTRING, WPARAM(index), 0);
        }
        break;
    }
    case ListChange::moved:
        // The box keeps the order it was filled in.
        break;
    case ListChange::reset:
        fillFromEnum();
        if (chosen)
            setValue(chosenId);
        if (autoWidth) {
            maxItemSize = Point();
            if (IWindow* topLevel = getParentWindow(window))
                topLevel->fitToWorkArea();
        }
        break;
    }
    uint32_t ignored = 0;
    if (editable) {
        if (!text.empty())
            window->setText(text);
    } else if (selectFirst && !getValue(&ignored) && !ids.empty()) {
        uint32_t none = uint32_t(-1);
        setValue(indexOf(none) >= 0 ? none : indexOf(0) >= 0 ? 0 : ids[0]);
        WindowMessageEvent event(window, WM_COMMAND, CBN_SELENDOK);
        getWindowEventRegistry()->fire(window, WM_COMMAND, CBN_SELENDOK, &event);
    }
    if (!window->getHandle())
        return;
    window->send(CB_SETTOPINDEX, WPARAM(top > 0 ? top : 0), 0);
    setEditSelection(selectionStart, selectionEnd);
    window->send(WM_SETREDRAW, TRUE, 0);
    window->invalidate(true);
}

void ComboBox::onDrawItem(WindowMessageEvent* message) {
    const DRAWITEMSTRUCT* draw = static_cast<const DRAWITEMSTRUCT*>(message->data);
    if (!draw)
        return;
    message->result = TRUE;
    RefPtr<DC> dc = wrapDC(window, draw->hDC);
    if (!dc)
        return;
    Rect rect(draw->rcItem.left, draw->rcItem.top, draw->rcItem.right, draw->rcItem.bottom);
    BaseObject* item = nullptr;
    bool entry = draw->itemID != UINT(-1) && draw->itemID < ids.size();
    if (entry && items)
        item = items->get(ids[draw->itemID]);
    bool selected = (draw->itemState & ODS_SELECTED) != 0;
    Color background(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    Color text = selected ? Color(COLOR_HIGHLIGHTTEXT)
                 : item   ? items->getTextColor(item)
                          : Color(COLOR_WINDOWTEXT);
    RefPtr<Brush> fill = createSolidBrush(background);
    dc->fillRect(rect, fill);
    // The empty selection field shows nothing.
    if (!entry)
        return;
    Icon* icon = item && items ? items->getIcon(item) : nullptr;
    if (icon)
        hasIcons = true;
    dc->selectFont(font);
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(text);
    string name = itemText(item);
    Point size = dc->getTextSize(name);
    // A name wider than any field is made for ends with "..." where its row
    // ends; a shorter one is drawn as it is.
    int left = rect.left + (hasIcons ? 20 : 4);
    int top = rect.top + (rect.height() - size.y) / 2;
    if (size.x > maxFieldTextWidth)
        dc->textOutEllipsized(left, top, name, rect.right - left);
    else
        dc->textOut(left, top, name);
    if (icon)
        dc->drawIcon(rect.left, rect.top, icon, 0);
    if (selected)
        dc->drawFocusRect(rect);
}

void ComboBox::onDestroy() {
    enumSubscription = nullptr;
}

Point ComboBox::getPreferredSize(int maxWidth, int maxHeight) {
    if (!window || !window->getHandle())
        return Point();
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return Point();
    dc->selectFont(getDefaultGuiFont());
    if (maxItemSize == Point()) {
        bool any = false;
        for (uint32_t id : ids) {
            maxItemSize = maxItemSize.max(dc->getTextSize(itemTextOf(id)));
            any = true;
        }
        if (!any)
            maxItemSize = dc->getTextSize(unknownName);
        widenList();
    }
    TEXTMETRICW metrics = {};
    dc->getTextMetrics(&metrics);
    int width = maxItemSize.x < maxFieldTextWidth ? maxItemSize.x : maxFieldTextWidth;
    if (widthChars) {
        int chars = int(widthChars) * dc->getTextSize("W").x + 7;
        width = chars > width ? chars : width;
    }
    width = width > 30 ? width : 30;
    width += 2 * (metrics.tmInternalLeading + GetSystemMetrics(SM_CXEDGE)) + GetSystemMetrics(SM_CXVSCROLL);
    width = width > maxWidth ? width : maxWidth;
    int height = int(window->send(CB_GETITEMHEIGHT, WPARAM(-1), 0)) + 6;
    return Point(width, height);
}

bool ComboBox::onSetRect(WindowPosBatch* batch, const Rect& rect, uint32_t flags) {
    if (!window || !window->getHandle())
        return false;
    // The platform keeps the field's height apart from the list's, so the
    // window never has the height asked for; and sizing a box whose list is
    // open hides the list while the list keeps the mouse captured, which
    // leaves every later click of the program ignored. So a box asked again
    // for where it is stays as it is, and one that moves closes its list
    // first, which lets the mouse go.
    bool showing = (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0;
    Rect field = window->getRect();
    if (!showing && rect == placedRect && field.left == rect.left && field.top == rect.top &&
        field.width() == rect.width())
        return true;
    placedRect = rect;
    closeList();
    // An owner-drawn box keeps the list's room it was made with: placed as
    // tall as its field it moves alone, and only a new width places its list.
    // An editable one learns its heights after it is made and takes the room
    // here.
    Rect room(rect.left, rect.top, rect.right, editable ? rect.bottom + listRoom : rect.top + field.height());
    if (batch && batch->getHandle() && !(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) {
        batch->setHandle(DeferWindowPos(batch->getHandle(), window->getHandle(), nullptr, room.left, room.top,
                                        room.width(), room.height(), flags | SWP_NOZORDER));
        if (batch->getHandle())
            return true;
    }
    SetWindowPos(window->getHandle(), nullptr, room.left, room.top, room.width(), room.height(),
                 flags | SWP_NOZORDER);
    return true;
}

void ComboBox::closeList() {
    if (!isDroppedDown())
        return;
    window->send(CB_SHOWDROPDOWN, FALSE, 0);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    HWND captured = GetCapture();
    if (captured && (captured == window->getHandle() ||
                     (GetComboBoxInfo(window->getHandle(), &info) && captured == info.hwndList)))
        ReleaseCapture();
}

Color ComboBox::getBackgroundColor() {
    return Color(isEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
}

Color ComboBox::getTextColor() {
    return Color(isEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

bool ComboBox::stepByKey(bool down) {
    int count = int(window->send(CB_GETCOUNT, 0, 0));
    int at = int(window->send(CB_GETCURSEL, 0, 0));
    int next = at < 0 ? 0 : down ? at + 1 : at - 1;
    if (count <= 0 || next < 0 || next >= count || next == at)
        return true;
    RefPtr<ComboBox> keep = this;
    window->send(CB_SETCURSEL, WPARAM(next), 0);
    // A pick, as the list's Enter makes it.
    WindowMessageEvent event(window, WM_COMMAND, CBN_SELENDOK);
    getWindowEventRegistry()->fire(window, WM_COMMAND, CBN_SELENDOK, &event);
    return true;
}

bool ComboBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Down and Up on a closed list pick the next or previous entry, as in
    // any dialog (the platform's box opened the list, and Tab left the old
    // value); Alt+Down still opens it.
    if (message == WM_KEYDOWN && (wParam == VK_DOWN || wParam == VK_UP) && !editable && window &&
        !isDroppedDown() && GetKeyState(VK_MENU) >= 0) {
        writeStaleNames();
        *result = 0;
        return stepByKey(wParam == VK_DOWN);
    }
    switch (message) {
    // What reads the list's texts, opens the list, or picks by typing.
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case CB_SHOWDROPDOWN:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        writeStaleNames();
        break;
    default:
        break;
    }
    if (message != WM_GETDLGCODE)
        return false;
    *result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    const MSG* queried = reinterpret_cast<const MSG*>(lParam);
    if (queried && queried->message == WM_KEYDOWN && (queried->wParam == VK_RETURN || queried->wParam == VK_ESCAPE) &&
        isDroppedDown())
        *result |= DLGC_WANTALLKEYS;
    return true;
}

RefPtr<ComboBox> createComboBox(IBase* parent, const ComboBoxArgs& args) {
    IEnum* items = args.items;
    bool editable = args.editable;
    int fieldHeight = args.itemHeight == -1 ? 15 : args.itemHeight;
    int entryHeight = args.listItemHeight == -1 ? fieldHeight : args.listItemHeight;
    ComboBox* box = new ComboBox(items, editable, args.sorted, args.font);
    uint32_t style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP |
                     (editable ? CBS_DROPDOWN | CBS_HASSTRINGS
                               : CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    // An owner-drawn box is told its heights while it is made (each height
    // or font given later places the box and its list again), and is made
    // as tall as its field and its list's room in whole entries, so that the
    // list takes that room once and keeps it when the layout places the
    // field alone.
    WindowStart start;
    if (!editable) {
        int listHeight = 2 + (listRoom - 2) / entryHeight * entryHeight;
        start.measured(fieldHeight - measuredFieldExtra, entryHeight)
            .at(Rect(0, 0, 0, fieldHeight + fieldFrame + listHeight));
    }
    box->window = createWindow(parent, box, "COMBOBOX", string(), style, 0, start);
    if (!box->window)
        return box;
    box->drawSubscription = subscribe(getWindowEventRegistry()->getEvent(box->window, WM_DRAWITEM, 0),
        box, &ComboBox::onDrawItem);
    // An owner-drawn box draws with its own font. An editable one takes the
    // font first: a new font makes the control measure its heights again,
    // which would undo the heights asked for. A parent that did not answer
    // the measuring has them set here too.
    if (editable)
        box->window->setFont(getDefaultGuiFont());
    if (editable || box->window->send(CB_GETITEMHEIGHT, 0, 0) != entryHeight) {
        box->window->send(CB_SETITEMHEIGHT, WPARAM(-1), fieldHeight);
        box->window->send(CB_SETITEMHEIGHT, 0, entryHeight);
    }
    box->window->send(CB_SETEXTENDEDUI, 1, 0);
    box->reload();
    if (items)
        box->enumSubscription = items->subscribe([box](ListChange code, BaseObject* item) { box->onListChange(code, item); });
    return box;
}
