#include "gui/win32.h"

#include "client/views/wizard.h"

#include "base/membercallback.h"
#include "base/numbertext.h"
#include "base/subscriptionlist.h"
#include "client/framework/objectform.h"
#include "client/session/confirmer.h"
#include "common/amirror.h"
#include "gui/buttonbar.h"
#include "gui/mainwindow.h"
#include "gui/messagebox.h"
#include "gui/panes.h"
#include "gui/statusbar.h"
#include "gui/topwindow.h"
#include "gui/window.h"

Wizard::Wizard(IBase* owner, const string& title)
    : subscriptions(createSubscriptionList()), replyLimit(Confirmer::defaultReplyTimeLimit) {
    top = createTopWindow(owner, title, nullptr, 0, 0, false, Point());
    IWindow* window = top->getWindow();
    if (window)
        subscriptions->subscribe(window->getDestroyEvent(),
                                 listenerOf(this, &Wizard::onDestroyed));
    body = createBorderPane(top.get());
    top->setCenter(body.get());
    stack = createCardPane(body.get());
    body->setCenter(stack.get());
    buttons = createButtonBar(body.get());
    buttons->setMargins(Rect(5, 6, 5, 5));
    buttons->addItem(buttonBack, "&Back", nullptr, nullptr, "");
    buttons->addItem(buttonNext, "&Next", nullptr, nullptr, "");
    buttons->addSpacer(buttonSeparator);
    buttons->addItem(buttonCancel, "Cancel", nullptr, nullptr, "");
    RefPtr<EventListener> clicks = listenerOf(this, &Wizard::onButton);
    for (int id : {int(buttonBack), int(buttonNext), int(buttonCancel)})
        subscriptions->subscribe(buttons->getClickEvent(id), clicks);
    buttons->setDefaultId(buttonNext);
    buttons->setCancelId(buttonCancel);
    body->setBottom(buttons.get());
    top->setInput(&frameInput);
    status = createStatusBar(top.get());
    status->addTextField(0);
    status->setText(0, string());
    top->setBottom(status.get());
}

Wizard::~Wizard() {
    subscriptions = nullptr;
    if (!top)
        return;
    top->setInput(nullptr);
    if (IWindow* window = top->getWindow())
        window->destroy();
}

bool Wizard::FrameInput::onActivate(bool active, bool) {
    if (active)
        wizard->focusPage();
    return false;
}

IBase* Wizard::getIface(uint32_t number) {
    return top ? top->getIface(number) : nullptr;
}

ObjectForm* Wizard::addPage(IBase* object, const string&) {
    RefPtr<ObjectForm> form = createObjectForm(stack.get(), object, false);
    int margins[4] = {8, 8, 8, 4};
    form->setMargins(margins);
    pages.push_back(form);
    return form.get();
}

void Wizard::start() {
    for (RefPtr<ObjectForm>& page : pages)
        page->load();
    IWindow* window = top->getWindow();
    if (window) {
        Point size = top->getPreferredSize(-1, -1);
        window->setRect(nullptr, Rect(100, 100, 100 + size.x, 100 + size.y), 0);
        window->show(true);
    }
    showPage(0, false);
}

void Wizard::showPage(int index, bool forceFinish) {
    if (closing || index < 0 || index >= pageCount())
        return;
    RefPtr<Wizard> hold(this);
    position = index;
    buttons->setItemText(buttonNext, index == pageCount() - 1 || forceFinish ? "&Finish" : "&Next");
    buttons->setItemEnabled(buttonBack, index != 0);
    stack->setActive(index);
    focusPage();
    onStep();
    if (!closing)
        pages[size_t(index)]->refresh();
}

void Wizard::focusPage() {
    IWindow* frame = top ? top->getWindow() : nullptr;
    if (!frame || closing || position < 0 || position >= pageCount())
        return;
    // Only while the wizard is the active window: never take the focus
    // from another one.
    if (GetActiveWindow() != frame->getHandle())
        return;
    if (IWindow* page = queryInterface<IWindow>(pages[size_t(position)].get()))
        page->setFocus();
}

void Wizard::next() {
    if (closing || position < 0 || position >= pageCount())
        return;
    RefPtr<Wizard> hold(this);
    if (!pages[size_t(position)]->apply(false))
        return;
    ++position;
    if (position < pageCount()) {
        showPage(position, false);
        return;
    }
    onStep();
    // A last step that waits for the server keeps the window: it may be
    // refused, and what was typed must stay.
    if (!outstanding)
        close();
}

void Wizard::back() {
    if (closing || position <= 0)
        return;
    --position;
    showPage(position, false);
}

void Wizard::close() {
    if (closing)
        return;
    RefPtr<Wizard> hold(this);
    if (top && top->getWindow())
        top->getWindow()->destroy();
    else
        onDestroyed(nullptr);
}

void Wizard::setButtonsEnabled(bool enabled) {
    if (closing)
        return;
    buttons->setItemEnabled(buttonBack, enabled && position != 0);
    buttons->setItemEnabled(buttonNext, enabled);
}

void Wizard::releaseSelf() {
    // The last reference may be this one: let go after the call returns.
    RefPtr<Wizard> last = self;
    self = nullptr;
}

bool Wizard::sendCommand(AMirror* mirror, uint32_t command, BaseObject* object, bool undoable, const Reply& reply) {
    if (!mirror)
        return false;
    RefPtr<Wizard> hold(this);
    RefPtr<Request> handle = mirror->request(
        command,
        [hold, reply](const Message& answer) {
            hold->replyTimer.stop();
            hold->outstanding = false;
            reply(answer);
        },
        object, undoable);
    if (!handle)
        return false;
    // The replies of the wizard's requests live as long as it does.
    requests.push_back(handle);
    outstanding = true;
    setButtonsEnabled(false);
    if (replyLimit) {
        RefCounted* waited = handle.get();
        replyTimer.start(replyLimit, [this, waited, reply] {
            RefPtr<Wizard> held(this);
            // A late reply finds nothing waiting for it.
            for (size_t at = 0; at < requests.size(); ++at)
                if (requests[at].get() == waited) {
                    requests.erase(requests.begin() + at);
                    break;
                }
            outstanding = false;
            Message failed;
            failed.setError("the server did not answer within " + formatNumber((replyLimit + 999) / 1000, 10) + " s");
            reply(failed);
        });
    }
    return true;
}

void Wizard::stepFailed(const string& text, int page, bool forceFinish) {
    RefPtr<Wizard> hold(this);
    showError(text);
    if (closing) {
        releaseSelf();
        return;
    }
    showPage(page, forceFinish);
    setButtonsEnabled(true);
}

string Wizard::failureText(const string& step, const string& error, const string& removed) {
    string text = step + " failed: " + error + ".";
    if (!removed.empty())
        text += " " + removed + " was removed again.";
    return text;
}

string Wizard::namedObject(const string& kind, const string& name) {
    return name.empty() ? "The " + kind : "The " + kind + " \"" + name + "\"";
}

void Wizard::removeObject(AMirror* mirror, uint32_t id) {
    if (!mirror || id == BaseObject::noId)
        return;
    RefPtr<BaseObject> named = mirror->createObject();
    named->id = id;
    // Only what differs from a new object: the id.
    sendUnanswered(mirror->request(AMirror::commandRemove, AMirror::ReplyCallback(), named.get(), false,
                                   MASK_CONFIG | SAVE_NON_DEFAULT));
}

void Wizard::showError(const string& text) {
    IBase* owner = !closing && top && top->getWindow() ? static_cast<IBase*>(top.get()) : getMainWindow();
    errorBox = showMessageBox(owner, "Error", text, nullptr);
}

void Wizard::onButton(ButtonBarClick* event) {
    switch (event->getId()) {
    case buttonBack:
        back();
        break;
    case buttonNext:
        next();
        break;
    case buttonCancel:
        close();
        break;
    default:
        break;
    }
}

void Wizard::onDestroyed(IEvent*) {
    if (closing)
        return;
    RefPtr<Wizard> hold(this);
    closing = true;
    if (position < pageCount()) {
        position = closedPosition;
        onStep();
    }
}
