#include "gui/win32.h"

#include "client/tools/probewindow.h"

#include "base/membercallback.h"
#include "base/subscriptionlist.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/session/clientsession.h"
#include "client/tools/toolframe.h"
#include "gui/buttonbar.h"
#include "gui/dialogkeys.h"
#include "gui/panes.h"
#include "gui/statusbar.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"

const vector<uint32_t>& pingSizePresets() {
    static const vector<uint32_t> presets = {28, 32, 64, 128, 256, 512, 1024, 1500, 2500, 5000, 10000, 65535};
    return presets;
}

ProbeWindow::ProbeWindow(ClientSession* session, const char* title, int formColumns)
    : session(session), subscriptions(createSubscriptionList()) {
    frame = createTopWindow(nullptr, title, nullptr, 0, 0, true, Point());
    RefPtr<BorderPane> upper = createBorderPane(frame.get());
    grid = createGridPane(upper.get(), GridPaneArgs().gaps(6, 6));
    grid->setColumns(formColumns);
    upper->setTop(grid.get());
    buttons = createRunButtons(upper.get(), false,
                               listenerOf(this, &ProbeWindow::onButton),
                               subscriptions);
    upper->setBottom(buttons.get());
    frame->setTop(upper.get());
    status = createStatusBar(frame.get());
    status->addTextField(0);
    frame->setBottom(status.get());
    if (IWindow* window = frame->getWindow()) {
        subscriptions->subscribe(window->getDestroyEvent(), this, &ProbeWindow::onDestroyed);
        subscriptions->subscribe(window->getFocusEvent(), this, &ProbeWindow::onFocus);
    }
}

ProbeWindow::~ProbeWindow() = default;

IBase* ProbeWindow::getIface(uint32_t number) {
    return frame ? frame->getIface(number) : nullptr;
}

void ProbeWindow::loadState(const Message& state) {
    if (table)
        table->loadState(state);
}

void ProbeWindow::saveState(Message& state) {
    if (table)
        table->saveState(state);
}

ObjectForm* ProbeWindow::addForm(IBase* object) {
    RefPtr<ObjectForm> form = createObjectForm(grid.get(), object, false);
    forms.push_back(form);
    return form.get();
}

ObjectTable* ProbeWindow::addTable(IEnum* source, const char* name, int rows) {
    table = new ObjectTable(frame.get(), session.get(), source, name);
    table->getTable()->setPreferredRows(rows);
    frame->setCenter(table->getBody());
    return table.get();
}

void ProbeWindow::finish() {
    for (const RefPtr<ObjectForm>& form : forms)
        form->load();
    persistence = createPersistentDependence(this, this);
    showAtPreferredSize(frame.get());
}

void ProbeWindow::setStatus(const string& text) {
    statusText = text;
    status->setText(0, text);
    dropHeldPaint(status->getWindow());
}

void ProbeWindow::setRunningButtons(bool running) {
    buttons->setDefaultId(running ? buttonStop : buttonStart);
    dropHeldPaint(buttons->getWindow());
}

void ProbeWindow::holdPaint() {
    paintHeld = true;
}

void ProbeWindow::releasePaint() {
    if (!paintHeld)
        return;
    paintHeld = false;
    // Whatever was dropped meanwhile, an exposure's too.
    for (IWindow* window : {status->getWindow(), buttons->getWindow()})
        if (window)
            window->invalidate(false);
}

void ProbeWindow::dropHeldPaint(IWindow* window) {
    if (paintHeld && window && window->getHandle())
        ValidateRect(window->getHandle(), nullptr);
}

void ProbeWindow::setFrom(uint32_t agent) {
    from = agent;
    for (const RefPtr<ObjectForm>& form : forms)
        form->load();
}

void ProbeWindow::close() {
    RefPtr<ProbeWindow> hold(this);
    stop();
    if (!destroyed)
        if (IWindow* window = frame->getWindow())
            window->destroy();
}

bool ProbeWindow::formHasFocus() const {
    HWND focus = GetFocus();
    IWindow* forms = grid ? grid->getWindow() : nullptr;
    return focus && forms && forms->getHandle() && IsChild(forms->getHandle(), focus);
}

void ProbeWindow::onButton(ButtonBarClick* event) {
    RefPtr<ProbeWindow> hold(this);
    // Enter in a field of the forms runs the tool with what they show (a
    // new address typed into To), whatever the default button is now.
    if (event->isDefaultPress() && formHasFocus()) {
        start();
        return;
    }
    switch (event->getId()) {
    case buttonStart:
        start();
        break;
    case buttonStop:
        stop();
        break;
    case buttonClose:
        close();
        break;
    default:
        break;
    }
}

void ProbeWindow::onDestroyed(IEvent*) {
    RefPtr<ProbeWindow> hold(this);
    destroyed = true;
    stop();
}

void ProbeWindow::onFocus(IEvent*) {
    if (!forms.empty())
        if (IWindow* window = queryInterface<IWindow>(forms[0].get()))
            focusFirst(window);
}
