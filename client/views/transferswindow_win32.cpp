#include "gui/win32.h"

#include "client/views/transferswindow.h"

#include "base/configview.h"
#include "base/convertor.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/clientcells.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/session/clientsession.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/checkbox.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

namespace {

// The direction member is a bool: "download" when set.
class DirectionConvertor : public Convertor {
public:
    string toString(const void* value) override { return Transfer::directionName(*static_cast<const bool*>(value)); }
};

}  // namespace

TransfersView::TransfersView(ClientSession* session, BorderPane* pane)
    : session(session), transfers(session ? session->transferList() : nullptr),
      subscriptions(createSubscriptionList()) {
    IBase* parent = pane;
    if (!pane) {
        frame = createTopWindow(nullptr, "Transfers", nullptr, 0, 0, true, Point());
        parent = frame.get();
    }
    IEnum* rows = transfers ? transfers->transfers()->enumeration() : nullptr;
    table = new ObjectTable(parent, session, rows, "Transfers");
    RefPtr<ConfigView> config = createSessionConfigView(session);
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    RefPtr<Convertor> states = createSelectionConvertor(getEnum(transferStateChoices));
    RefPtr<Convertor> direction = new DirectionConvertor;
    table->addColumn(createNumberCell(uint32_t(memberOffset(&BaseObject::id)), 10), "#", ColumnArgs(50));
    table->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "File",
                     ColumnArgs(120).takesFreeWidth());
    table->addColumn(createDateCell(uint32_t(memberOffset(&Transfer::startTime)), config.get()), "Time",
                     ColumnArgs(120));
    table->addColumn(
        createDeviceCell(uint32_t(memberOffset(&Transfer::device)), devices ? devices->enumeration() : getEmptyEnum()),
        "Device", ColumnArgs(80));
    table->addColumn(createMemberCell(uint32_t(memberOffset(&Transfer::download)), direction.get()),
                     "Direction", ColumnArgs(80));
    table->addColumn(createMemberCell(uint32_t(memberOffset(&Transfer::state)), states.get()), "Status",
                     ColumnArgs(80));
    table->addColumn(createBarCell(uint32_t(memberOffset(&Transfer::progress)), 1, 0, 100), "Progress", ColumnArgs(70));
    table->addColumn(createTextCell(uint32_t(memberOffset(&Transfer::error))), "Error", ColumnArgs(120));
    table->addDeviceMember(memberOffset(&Transfer::device));
    ButtonBar* bar = table->getMainBar();
    bar->addItem(commandCleanup, "Cleanup", nullptr, nullptr, "Remove the transfers that have ended");
    subscriptions->subscribe(bar->getClickEvent(commandCleanup),
                             listenerOf(this, &TransfersView::onCleanup));
    Table* widget = table->getTable();
    subscriptions->subscribe(widget->getContextMenuEvent(),
                             listenerOf(this, &TransfersView::onContextMenu));
    subscriptions->subscribe(widget->getMenuCommandEvent(),
                             listenerOf(this, &TransfersView::onMenuCommand));
    if (transfers)
        transferSubscription = transfers->getNotifier()->subscribe(
            [this](ListChange code, BaseObject* transfer) { onTransfers(code, transfer); });
    if (pane) {
        pane->setCenter(table->getBody());
        return;
    }
    frame->setCenter(table->getBody());
    check = createCheckBox(frame.get(), "C&lose window when all transfers finished");
    frame->setBottom(check.get());
    subscriptions->subscribe(check->getChangeEvent(), listenerOf(this, &TransfersView::onCheck));
    if (IWindow* window = frame->getWindow()) {
        subscriptions->subscribe(window->getDestroyEvent(),
                                 listenerOf(this, &TransfersView::onDestroyed));
        persistence = createPersistentDependence(this, this);
    } else {
        closed = true;
    }
}

TransfersView::~TransfersView() {
    transferSubscription = nullptr;
    subscriptions = nullptr;
    if (frame && !closed)
        if (IWindow* window = frame->getWindow())
            window->destroy();
}

IBase* TransfersView::getIface(uint32_t number) {
    if (frame)
        return frame->getIface(number);
    return table ? table->getIface(number) : nullptr;
}

void TransfersView::loadState(const Message& state) {
    table->loadState(state);
    if (!frame)
        return;
    closeWhenFinished = state.getBool("closeWhenFinished", false);
    check->setChecked(closeWhenFinished);
    if (closeWhenFinished)
        startCloseCheck();
}

void TransfersView::saveState(Message& state) {
    table->saveState(state);
    if (frame)
        state.setBool("closeWhenFinished", closeWhenFinished);
}

void TransfersView::run(int command, BaseObject* transfer) {
    RefPtr<TransfersView> hold(this);
    if (!transfers)
        return;
    switch (command) {
    case commandCleanup:
        transfers->removeFinished();
        break;
    case commandCancel:
        if (transfer && static_cast<Transfer*>(transfer)->state == TransferState::inProcess)
            transfers->cancel(transfer->id);
        break;
    case commandRemove:
        if (transfer)
            transfers->remove(transfer->id);
        break;
    default:
        break;
    }
}

void TransfersView::onTransfers(ListChange code, BaseObject* transfer) {
    if (closed)
        return;
    if (code == ListChange::added) {
        if (frame)
            if (IWindow* window = frame->getWindow())
                SetWindowPos(window->getHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    if (code != ListChange::changed || !transfer)
        return;
    table->getTable()->showItem(transfer->id);
    if (closeWhenFinished && transfers->isIdle())
        startCloseCheck();
}

void TransfersView::onContextMenu(MenuEvent* menuEvent) {
    Transfer* transfer = static_cast<Transfer*>(menuEvent->getObject());
    if (!transfer)
        return;
    if (transfer->state == TransferState::inProcess)
        menuEvent->getMenu()->addItem(commandCancel, "Cancel", false);
    menuEvent->getMenu()->addItem(commandRemove, "Remove", false);
}

void TransfersView::onMenuCommand(MenuChoice* choice) {
    if (table->isDeviceCommand(*choice))
        return;
    vector<uint32_t> ids;
    table->getTable()->getSelection(ids);
    if (ids.size() != 1 || !transfers)
        return;
    run(choice->getId(), transfers->find(ids[0]));
}

void TransfersView::onCleanup(IEvent*) {
    run(commandCleanup, nullptr);
}

void TransfersView::onCheck(IEvent*) {
    closeWhenFinished = check->isChecked();
}

void TransfersView::onDestroyed(IEvent*) {
    closed = true;
    closeTimer.stop();
}

void TransfersView::startCloseCheck() {
    closeTimer.start(closeDelay, [this] { closeCheck(); });
}

void TransfersView::closeCheck() {
    RefPtr<TransfersView> hold(this);
    closeTimer.stop();
    if (closed || !closeWhenFinished || (transfers && !transfers->isIdle()))
        return;
    if (IWindow* window = frame ? frame->getWindow() : nullptr)
        window->destroy();
}

void openTransfersWindow(ClientSession* session) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows || windows->activate("transfer", 0, true))
        return;
    RefPtr<TransfersView> view = new TransfersView(session, nullptr);
    if (!view->isClosed())
        windows->addWindow(view.get(), "transfer", 0, 0);
}
