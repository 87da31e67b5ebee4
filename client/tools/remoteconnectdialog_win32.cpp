#include "gui/win32.h"

#include "client/tools/remoteconnectdialog.h"

#include "base/addresstext.h"
#include "base/enum.h"
#include "base/ipaddress.h"
#include "base/membercallback.h"
#include "base/subscriptionlist.h"
#include "client/framework/addressactionview.h"
#include "client/framework/objectform.h"
#include "client/framework/switchview.h"
#include "client/session/clientsession.h"
#include "client/tools/terminalsession.h"
#include "client/tools/toolframe.h"
#include "common/devicetypes.h"
#include "gui/displaytext.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/dialogkeys.h"
#include "gui/fieldview.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

RemoteConnectDialog::RemoteConnectDialog(ClientSession* session, Device* device)
    : session(session), device(device), target(new Target), subscriptions(createSubscriptionList()) {
    target->mac.resize(6, 0);
    string name = device ? device->name : string();
    frame = createTopWindow(nullptr, string("Make Connection From") + " " + isolatedName(name), nullptr, 0, 0, false,
                            Point());
    form = createObjectForm(frame.get(), target.get(), false);
    RefPtr<View> type = createRadioView("Type", &target->type, getEnum(terminalConnectionChoices), true);
    form->addView(type);
    SwitchView* pages = form->addChoiceSwitch(type.get());
    pages->addPage(uint32_t(TerminalKind::telnet));
    pages->addView(createAddressActionView("Address", &target->address, session, false));
    pages->addPage(uint32_t(TerminalKind::ssh));
    pages->addView(createAddressActionView("Address", &target->address, session, false));
    pages->addView(createTextFieldView("User Name", &target->user, 0, 255));
    // The router's neighbours are not fetched here: the MAC address is
    // typed.
    pages->addPage(uint32_t(TerminalKind::macTelnet));
    pages->addView(createMacFieldView("MAC", &target->mac));
    frame->setCenter(form->getIface(windowInterface));
    buttons = createButtonBar(frame.get());
    buttons->setMargins(Rect(5, 4, 3, 3));
    buttons->addTrailingItem(buttonConnect, "Connect", nullptr, nullptr, "");
    buttons->addTrailingItem(buttonCancel, "Cancel", nullptr, nullptr, "");
    buttons->setDefaultId(buttonConnect);
    buttons->setCancelId(buttonCancel);
    frame->setBottom(buttons.get());
    RefPtr<EventListener> clicks = listenerOf(this, &RemoteConnectDialog::onButton);
    subscriptions->subscribe(buttons->getClickEvent(buttonConnect), clicks);
    subscriptions->subscribe(buttons->getClickEvent(buttonCancel), clicks);
    if (IWindow* window = frame->getWindow())
        subscriptions->subscribe(window->getFocusEvent(), this, &RemoteConnectDialog::onFocus);
    form->load();
    showAtPreferredSize(frame.get());
}

RemoteConnectDialog::~RemoteConnectDialog() = default;

IBase* RemoteConnectDialog::getIface(uint32_t number) {
    return frame ? frame->getIface(number) : nullptr;
}

void RemoteConnectDialog::connect() {
    RefPtr<RemoteConnectDialog> hold(this);
    if (!form->apply(false))
        return;
    string text =
        target->type == TerminalKind::macTelnet ? formatPhysAddress(target->mac) : ipToString(target->address);
    openTerminalSession(session, device, TerminalKind(target->type), text, target->user, target->password);
    cancel();
}

void RemoteConnectDialog::cancel() {
    if (IWindow* window = frame->getWindow())
        window->destroy();
}

void RemoteConnectDialog::onButton(ButtonBarClick* event) {
    RefPtr<RemoteConnectDialog> hold(this);
    if (event->getId() == buttonConnect)
        connect();
    else
        cancel();
}

void RemoteConnectDialog::onFocus(IEvent*) {
    if (IWindow* window = queryInterface<IWindow>(form.get()))
        focusFirst(window);
}

RemoteConnectDialog* openRemoteConnectDialog(ClientSession* session, Device* device) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows)
        return nullptr;
    RefPtr<RemoteConnectDialog> dialog = new RemoteConnectDialog(session, device);
    windows->addWindow(dialog.get(), "remote", 0, 0);
    return dialog.get();
}
