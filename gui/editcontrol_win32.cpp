#include "gui/win32.h"

#include "gui/editcontrol.h"

#include "base/membercallback.h"
#include "base/widestring.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/menu.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"

#include <winsock2.h>

#include <string.h>

namespace {

// The room the platform's field keeps for its caret after the text: it
// scrolls a text whose end comes closer to the right margin.
const int caretRoom = 2;

}  // namespace

EditControl::EditControl() : widthChars(5), heightLines(1), backgroundColor(COLOR_WINDOW) {}

IBase* EditControl::getIface(uint32_t number) {
    if (number == textControlInterface)
        return &textControlPart;
    return WindowOwner::getIface(number);
}

void EditControl::setText(const string& text) {
    if (!window || !window->getHandle()) {
        return;
    }
    DWORD start = 0;
    DWORD end = 0;
    window->send(EM_GETSEL, WPARAM(&start), LPARAM(&end));
    LRESULT line = window->send(EM_GETFIRSTVISIBLELINE, 0, 0);
    window->setText(text);
    // The selection first: setting it may scroll the caret into view.
    window->send(EM_SETSEL, start, end);
    LRESULT now = window->send(EM_GETFIRSTVISIBLELINE, 0, 0);
    if (now != line)
        window->send(EM_LINESCROLL, 0, line - now);
}

void EditControl::setBackgroundColor(Color color) {
    backgroundColor = color;
    if (window)
        window->invalidate(true);
}

void EditControl::setWidthChars(uint32_t chars) {
    widthChars = chars;
    preferred = Point();
}

void EditControl::setHeightLines(uint32_t lines) {
    heightLines = lines;
    preferred = Point();
}

string EditControl::getText() {
    return window ? window->getText() : string();
}

string EditControl::getTrimmedText() {
    return window ? window->getTrimmedText() : string();
}

void EditControl::setEnabled(bool enabled) {
    if (window)
        window->enable(enabled);
}

bool EditControl::isEnabled() {
    return window && window->isEnabled();
}

void EditControl::setEditable(bool editable) {
    if (window)
        window->send(EM_SETREADONLY, !editable, 0);
}

bool EditControl::isEditable() {
    return window && !(window->getStyle() & ES_READONLY);
}

void EditControl::setPasswordChar(char character) {
    if (window)
        window->send(EM_SETPASSWORDCHAR, WPARAM(static_cast<unsigned char>(character)), 0);
}

Dependee* EditControl::getChangeEvent() {
    return getWindowEventRegistry()->getEvent(window, WM_COMMAND, EN_CHANGE);
}

Dependee* EditControl::getCharEvent() {
    return getWindowEventRegistry()->getEvent(window, WM_CHAR, 0);
}

void EditControl::setSelection(int start, int end) {
    if (window)
        window->send(EM_SETSEL, WPARAM(start), LPARAM(end));
}

void EditControl::getSelection(int* start, int* end) {
    DWORD from = 0;
    DWORD to = 0;
    if (window)
        window->send(EM_GETSEL, WPARAM(&from), LPARAM(&to));
    *start = int(from);
    *end = int(to);
}

void EditControl::undo() {
    if (window)
        window->send(WM_UNDO, 0, 0);
}

void EditControl::cut() {
    if (window)
        window->send(WM_CUT, 0, 0);
}

void EditControl::copy() {
    if (window)
        window->send(WM_COPY, 0, 0);
}

void EditControl::paste() {
    if (window)
        window->send(WM_PASTE, 0, 0);
}

void EditControl::clear() {
    if (window)
        window->send(WM_CLEAR, 0, 0);
}

Color EditControl::getBackgroundColor() {
    if (isEnabled() && isEditable())
        return backgroundColor;
    return Color(COLOR_BTNFACE);
}

Color EditControl::getTextColor() {
    return Color(isEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

Point EditControl::getPreferredSize(int maxWidth, int maxHeight) {
    if (preferred == Point() && window && window->getHandle()) {
        RefPtr<DC> dc = createWindowDC(window);
        if (dc) {
            dc->selectFont(getDefaultGuiFont());
            TEXTMETRICW metrics = {};
            dc->getTextMetrics(&metrics);
            preferred = Point(int(widthChars) * dc->getTextSize("W").x + 7, int(heightLines) * metrics.tmHeight + 7);
        }
    }
    bool multiLine = window && (window->getStyle() & ES_MULTILINE);
    int width = preferred.x;
    if (!multiLine) {
        int text = textWidth();
        if (text > width)
            width = text;
    }
    return Point(width > maxWidth ? width : maxWidth, multiLine && maxHeight > preferred.y ? maxHeight : preferred.y);
}

int EditControl::textWidth() {
    int extent = textExtent();
    if (extent == 0)
        return 0;
    if (extent > maxNaturalTextWidth)
        extent = maxNaturalTextWidth;
    // The text and the caret's room after it between the margins, inside
    // the frame.
    DWORD margins = DWORD(window->send(EM_GETMARGINS, 0, 0));
    int frame = 0;
    if (window->getExStyle() & WS_EX_CLIENTEDGE)
        frame += 2 * GetSystemMetrics(SM_CXEDGE);
    if (window->getStyle() & WS_BORDER)
        frame += 2 * GetSystemMetrics(SM_CXBORDER);
    return extent + caretRoom + LOWORD(margins) + HIWORD(margins) + frame;
}

int EditControl::textExtent() {
    if (!window || !window->getHandle() || (window->getStyle() & (ES_PASSWORD | ES_MULTILINE)))
        return 0;
    string text = window->getText();
    if (text == measuredText)
        return measuredExtent;
    measuredText = text;
    measuredExtent = 0;
    if (text.empty())
        return 0;
    // The platform draws the field's text: its own measure.
    HWND handle = window->getHandle();
    HDC dc = GetDC(handle);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, HFONT(window->send(WM_GETFONT, 0, 0)));
    WideString units(text);
    SIZE size = {};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(units.text), units.length, &size);
    SelectObject(dc, old);
    ReleaseDC(handle, dc);
    measuredExtent = int(size.cx);
    return measuredExtent;
}

void EditControl::showFromStart() {
    if (window->send(EM_GETFIRSTVISIBLELINE, 0, 0) == 0)
        return;
    int extent = textExtent();
    DWORD margins = DWORD(window->send(EM_GETMARGINS, 0, 0));
    if (extent == 0 || extent + caretRoom + LOWORD(margins) + HIWORD(margins) > window->getClientRect().width())
        return;
    // The caret to the start scrolls back; the selection put back keeps its
    // end in view, which the whole text now is.
    DWORD start = 0;
    DWORD end = 0;
    window->send(EM_GETSEL, WPARAM(&start), LPARAM(&end));
    window->send(EM_SETSEL, 0, 0);
    window->send(EM_SETSEL, start, end);
}

namespace {

// WM_CHAR of an edit field: the character and the key data.
class CharEvent : public WindowMessageEvent {
public:
    CharEvent(IWindow* window, WPARAM character, LPARAM keyData)
        : WindowMessageEvent(window, WM_CHAR, 0), character(character), keyData(keyData) {}

    WPARAM character;
    LPARAM keyData;
};

}  // namespace

bool EditControl::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_GETDLGCODE) {
        const MSG* queried = reinterpret_cast<const MSG*>(lParam);
        if (queried && queried->message == WM_KEYDOWN &&
            (queried->wParam == VK_ESCAPE ||
             (queried->wParam == VK_RETURN && !(window->getStyle() & ES_WANTRETURN)))) {
            *result = 0;
            return true;
        }
        return false;
    }
    if (message == WM_LBUTTONDBLCLK && !window->hasFocus()) {
        // A click, Tab away and a click at the same place come as a double
        // click, which the platform's field answers by selecting a word
        // without taking the focus: what is typed next would go to the
        // control Tab reached. Take it, as the single click does.
        window->setFocus();
        return false;
    }
    if (message == WM_SIZE) {
        // A field scrolled while it was narrow (its text selected when it
        // took the focus) keeps the platform's offset when it grows: a
        // name that fits now showed without its first letters.
        window->processDefaultMsg(message, wParam, lParam, result);
        showFromStart();
        return true;
    }
    if (message == WM_CHAR) {
        RefPtr<IWindow> held = window;
        CharEvent event(window, wParam, lParam);
        getWindowEventRegistry()->fire(window, WM_CHAR, 0, &event);
    }
    return false;
}

bool EditControl::makeWindow(IBase* parent, const EditArgs& args) {
    uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (args.isMultiLine) {
        style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
        if (!args.isEnterToDialog)
            style |= ES_WANTRETURN;
    } else {
        style |= ES_AUTOHSCROLL;
    }
    if (args.isPassword)
        style |= ES_PASSWORD;
    window = createWindow(parent, this, "EDIT", string(), style, args.hasClientEdge ? WS_EX_CLIENTEDGE : 0);
    if (!window)
        return false;
    Font* font = args.textFont;
    textFont = font;
    window->setFont(font ? font : getDefaultGuiFont());
    return true;
}

RefPtr<EditControl> createEdit(IBase* parent, const EditArgs& args) {
    EditControl* edit = new EditControl;
    edit->makeWindow(parent, args);
    return edit;
}

namespace {

enum AddressCommand {
    commandUndo = 1,
    commandCut = 3,
    commandCopy = 4,
    commandPaste = 5,
    commandDelete = 6,
    commandSelectAll = 8,
    commandLookup = 10,
};

}  // namespace

AddressEdit::AddressEdit() : lookupMessage(-1), forwardTask(nullptr), reverseTask(nullptr) {
    widthChars = 8;
    memset(forwardBuffer, 0, sizeof forwardBuffer);
    memset(reverseBuffer, 0, sizeof reverseBuffer);
}

AddressEdit::~AddressEdit() {
    cancelLookups();
}

void AddressEdit::cancelLookups() {
    // A cancelled look-up never writes into the buffers, and the message
    // number goes back only once no look-up can reach it.
    if (forwardTask)
        WSACancelAsyncRequest(HANDLE(forwardTask));
    if (reverseTask)
        WSACancelAsyncRequest(HANDLE(reverseTask));
    forwardTask = nullptr;
    reverseTask = nullptr;
    if (lookupMessage != -1) {
        if (MessageWindow* messages = getMessageWindow())
            messages->freeMessage(uint32_t(lookupMessage));
        lookupMessage = -1;
    }
}

void AddressEdit::onDestroy() {
    cancelLookups();
    tooltipSubscription = nullptr;
    tooltip = nullptr;
    tooltipWindow = nullptr;
    menuSubscription = nullptr;
}

bool AddressEdit::allocateMessage() {
    // The look-ups need Winsock started, whether or not the network layer
    // has started it yet; once per process, kept to its end.
    static bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        return false;
    if (lookupMessage != -1)
        return true;
    MessageWindow* messages = getMessageWindow();
    if (!messages)
        return false;
    lookupMessage = messages->allocMessage(listenerOf(this, &AddressEdit::onLookupReply));
    return lookupMessage != -1;
}

void AddressEdit::lookupAddress() {
    string text = getText();
    if (forwardTask)
        WSACancelAsyncRequest(HANDLE(forwardTask));
    forwardTask = nullptr;
    if (!allocateMessage())
        return;
    MessageWindow* messages = getMessageWindow();
    forwardTask = WSAAsyncGetHostByName(HWND(messages->getHandle()), UINT(lookupMessage), text.c_str(),
                                        forwardBuffer, int(sizeof forwardBuffer));
}

void AddressEdit::onLookupReply(IMsgEvent* reply) {
    void* task = reinterpret_cast<void*>(reply->wParam);
    bool failed = WSAGETASYNCERROR(reply->lParam) != 0;
    RefPtr<AddressEdit> held(this);
    if (task && task == forwardTask) {
        forwardTask = nullptr;
        const hostent* host = reinterpret_cast<const hostent*>(forwardBuffer);
        if (!failed && host->h_addr_list && host->h_addr_list[0] && window) {
            in_addr address;
            memcpy(&address, host->h_addr_list[0], sizeof address);
            window->setText(inet_ntoa(address));
        }
    } else if (task && task == reverseTask) {
        reverseTask = nullptr;
        const hostent* host = reinterpret_cast<const hostent*>(reverseBuffer);
        if (!failed && tooltip && host->h_name)
            tooltip->setText(host->h_name);
    }
}

bool AddressEdit::isMenuItemEnabled(int command) {
    int start = 0;
    int end = 0;
    getSelection(&start, &end);
    int length = window ? int(window->send(WM_GETTEXTLENGTH, 0, 0)) : 0;
    switch (command) {
    case commandUndo:
        return window && window->send(EM_CANUNDO, 0, 0) != 0;
    case commandCut:
    case commandCopy:
    case commandDelete:
        return start != end;
    case commandSelectAll:
        return !(start == 0 && end == length);
    }
    return true;
}

void AddressEdit::onMenuChoice(MenuChoice* event) {
    switch (event->getId()) {
    case commandUndo:
        undo();
        break;
    case commandCut:
        cut();
        break;
    case commandCopy:
        copy();
        break;
    case commandPaste:
        paste();
        break;
    case commandDelete:
        clear();
        break;
    case commandSelectAll:
        setSelection(0, -1);
        break;
    case commandLookup:
        lookupAddress();
        break;
    }
}

void AddressEdit::onTooltipDestroyed(IEvent* event) {
    if (reverseTask)
        WSACancelAsyncRequest(HANDLE(reverseTask));
    reverseTask = nullptr;
    tooltip = nullptr;
    tooltipWindow = nullptr;
    tooltipSubscription = nullptr;
}

RefPtr<IWindow> AddressEdit::createTooltip(Point point) {
    string text = getText();
    unsigned long address = inet_addr(text.c_str());
    if (address == INADDR_NONE && text != "255.255.255.255")
        return nullptr;
    in_addr parsed;
    parsed.s_addr = address;
    tooltip = createTooltipWidget(inet_ntoa(parsed));
    tooltipWindow = tooltip->getWindow();
    if (!tooltipWindow) {
        tooltip = nullptr;
        return nullptr;
    }
    tooltipSubscription = subscribe(tooltipWindow->getDestroyEvent(), this, &AddressEdit::onTooltipDestroyed);
    if (address != 0 && address != INADDR_NONE && !reverseTask && allocateMessage()) {
        MessageWindow* messages = getMessageWindow();
        reverseTask = WSAAsyncGetHostByAddr(HWND(messages->getHandle()), UINT(lookupMessage),
                                            reinterpret_cast<const char*>(&parsed.s_addr), 4, AF_INET,
                                            reverseBuffer, int(sizeof reverseBuffer));
    }
    return tooltipWindow;
}

bool AddressEdit::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_CONTEXTMENU)
        return EditControl::onMessage(message, wParam, lParam, result);
    window->setFocus();
    RefPtr<IMenu> menu = createPopupMenu();
    menu->addItem(commandUndo, "Undo", false);
    menu->addSeparator(2);
    menu->addItem(commandCut, "Cut", false);
    menu->addItem(commandCopy, "Copy", false);
    menu->addItem(commandPaste, "Paste", false);
    menu->addItem(commandDelete, "Delete", false);
    menu->addSeparator(7);
    menu->addItem(commandSelectAll, "Select All", false);
    menu->addSeparator(9);
    menu->addItem(commandLookup, "Lookup Address", false);
    for (int command : {commandUndo, commandCut, commandCopy, commandDelete, commandSelectAll}) {
        if (!isMenuItemEnabled(command))
            menu->enableItem(command, false);
    }
    Point screen(lParam);
    menuSubscription =
        showPopupMenu(menu, listenerOf(this, &AddressEdit::onMenuChoice),
                      screen.x == -1 && screen.y == -1 ? Point() : screen, 0);
    *result = 0;
    return true;
}

RefPtr<AddressEdit> createAddressEdit(IBase* parent) {
    AddressEdit* edit = new AddressEdit;
    edit->makeWindow(parent, EditArgs().clientEdge());
    return edit;
}
