#include "gui/win32.h"

#include "gui/messagebox.h"

#include "base/membercallback.h"
#include "gui/buttonbar.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/mainwindow.h"
#include "gui/modalparent.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "gui/windowposbatch.h"

namespace {

const char* const boxClass = "zorvanix_mbox";

// The window a box speaks for: the top-level window of the one given (a
// control, a pane); with none given, the window the user works in now,
// else the main window. The box is owned by it, keeps it disabled and gives
// it the activation back, so that it never falls behind another window.
RefPtr<IWindow> ownerWindow(IBase* given) {
    IWindow* window = queryInterface<IWindow>(given);
    HWND handle = window ? window->getHandle() : GetActiveWindow();
    HWND root = handle ? GetAncestor(handle, GA_ROOT) : nullptr;
    IWindow* found = root ? windowFromHandle(root) : nullptr;
    if (!found && !window)
        found = getMainWindow();
    return found ? found : window;
}

}  // namespace

MessageBox::MessageBox() : answered(false), holdsParent(false) {}

IBase* MessageBox::getIface(uint32_t number) {
    return WindowOwner::getIface(number);
}

void MessageBox::setResultListener(EventListener* listener) {
    resultListener = listener;
}

void MessageBox::setText(const string& newText) {
    if (text)
        text->setText(newText);
    if (!window)
        return;
    Rect place = window->getRect();
    window->setRect(nullptr, Rect(place.origin(), getPreferredSize(0, 0)), SWP_NOZORDER | SWP_NOACTIVATE);
}

void MessageBox::addButton(EventListener* listener, const string& label) {
    if (!buttons)
        return;
    int id = int(firstExtraButtonId + extraListeners.size());
    buttons->addItem(id, label, nullptr, nullptr, "");
    subscriptions->subscribe(buttons->getClickEvent(id), this, &MessageBox::onClick);
    extraListeners.push_back(listener);
}

void MessageBox::show() {
    if (!window)
        return;
    if (parent && !holdsParent) {
        holdModalParent(parent);
        holdsParent = true;
    }
    Rect place = messageBoxRect(getPreferredSize(0, 0), getDesktopRect());
    window->setRect(nullptr, place, SWP_NOZORDER);
    // A tooltip of the window below would cover the box.
    hideTooltipUntilMoved();
    window->show(true);
    window->update();
}

void MessageBox::close() {
    if (window)
        window->destroy();
}

void MessageBox::layout() {
    if (!window || !text || !buttons)
        return;
    Point client = window->getClientRect().size();
    Point label = text->getPreferredSize(0, 0);
    // A text taller than the box (capped to the desktop) is cut at the
    // bottom rather than pushing the buttons out of the box: the room left
    // above the margins, the gap and the button row's own height.
    int room = client.y - 12 - 5 - 12 - buttons->getPreferredSize(0, 0).y;
    if (label.y > room)
        label.y = room < 0 ? 0 : room;
    MessageBoxPlaces places = layoutMessageBox(client, label);
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    text->getWindow()->setRect(batch, places.label, SWP_NOZORDER);
    buttons->getWindow()->setRect(batch, places.buttons, SWP_NOZORDER);
}

Point MessageBox::getPreferredSize(int maxWidth, int maxHeight) {
    if (!window || !text || !buttons)
        return Point();
    Point client = messageBoxClientSize(text->getPreferredSize(0, 0), buttons->getPreferredSize(0, 0));
    return window->adjustRect(client);
}

bool MessageBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_CLOSE)
        return false;
    *result = 0;
    return true;
}

void MessageBox::letParentGo() {
    if (holdsParent) {
        holdsParent = false;
        releaseModalParent(parent);
    }
}

void MessageBox::onClick(ButtonBarClick* click) {
    if (!click)
        return;
    RefPtr<MessageBox> keep = this;
    letParentGo();
    uint32_t id = uint32_t(click->getId());
    if (id >= firstExtraButtonId) {
        uint32_t index = id - firstExtraButtonId;
        if (index < extraListeners.size() && extraListeners[index]) {
            RefPtr<EventListener> listener = extraListeners[index];
            ValueEvent value(index);
            listener->onEvent(&value);
        }
    } else if (resultListener) {
        RefPtr<EventListener> listener = resultListener;
        // Told once: the destruction below must not tell it 0 as well.
        answered = true;
        ValueEvent value(messageBoxAnswer(id));
        listener->onEvent(&value);
    }
    close();
}

void MessageBox::onFocus(IEvent*) {
    // The bar takes the keys: Enter presses the default button.
    if (buttons && buttons->getWindow())
        buttons->getWindow()->setFocus();
}

void MessageBox::onWindowDestroyed(IEvent*) {
    RefPtr<MessageBox> keep = this;
    if (!answered && resultListener) {
        answered = true;
        RefPtr<EventListener> listener = resultListener;
        ValueEvent value(0);
        listener->onEvent(&value);
    }
    letParentGo();
    // With two boxes over one window the window stays disabled until the
    // last one goes; only then does it take input and the activation back.
    IWindow* back = parent ? parent.get() : getMainWindow();
    if (back && back->getHandle() && modalParentHolds(back) == 0) {
        back->enable(true);
        SetActiveWindow(back->getHandle());
    }
    subscriptions = nullptr;
    release();
}

RefPtr<MessageBox> createMessageBox(IBase* parent, const string& title, const string& text, uint32_t buttonMask) {
    static bool registered;
    if (!registered)
        registered = registerWindowClass(boxClass, 0, true, HBRUSH(COLOR_BTNFACE + 1), nullptr, 0, 0);
    MessageBox* box = new MessageBox;
    box->parent = ownerWindow(parent);
    box->subscriptions = createSubscriptionList();
    box->window = createWindow(box->parent.get(), box, boxClass, title, WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION, 0);
    // Without a window nothing would let the box go: it holds itself only
    // when it has one.
    if (!box->window)
        return box;
    box->retain();
    box->subscriptions->subscribe(box->window->getDestroyEvent(), box, &MessageBox::onWindowDestroyed);
    box->subscriptions->subscribe(box->window->getFocusEvent(), box, &MessageBox::onFocus);
    box->text = createLabel(box->window, text, LabelArgs().wrapping());
    box->buttons = createButtonBar(box->window);
    static const struct {
        uint32_t id;
        const char* text;
    } standard[] = {{messageBoxOk, "Ok"}, {messageBoxCancel, "Cancel"}, {messageBoxYes, "Yes"}, {messageBoxNo, "No"}};
    for (const auto& button : standard) {
        box->buttons->addTrailingItem(int(button.id), button.text, nullptr, nullptr, "");
        box->subscriptions->subscribe(box->buttons->getClickEvent(int(button.id)), box, &MessageBox::onClick);
        box->buttons->setItemVisible(int(button.id), (buttonMask & button.id) != 0);
    }
    // The last of these in the mask is the default; Escape presses nothing.
    for (uint32_t id : {uint32_t(messageBoxOk), uint32_t(messageBoxCancel), uint32_t(messageBoxYes)}) {
        if (buttonMask & id)
            box->buttons->setDefaultId(int(id));
    }
    return box;
}

MessageBox* showMessageBox(IBase* parent, const string& title, const string& text,
                           const RefPtr<EventListener>& listener) {
    RefPtr<MessageBox> box = createMessageBox(parent, title, text, messageBoxOk);
    box->setResultListener(listener);
    box->show();
    return box;
}

MessageBox* showQuestionBox(IBase* parent, const string& title, const string& text,
                            const RefPtr<EventListener>& listener) {
    RefPtr<MessageBox> box = createMessageBox(parent, title, text, messageBoxYes | messageBoxNo);
    box->setResultListener(listener);
    box->show();
    return box;
}
