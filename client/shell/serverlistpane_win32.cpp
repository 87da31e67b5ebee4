#include <winsock2.h>
#include <windows.h>

#include "client/shell/serverlistpane.h"

#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/numbertext.h"
#include "base/objectinterface.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/checkbox.h"
#include "gui/combobox.h"
#include "gui/editcontrol.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/messagebox.h"
#include "gui/panes.h"
#include "gui/table.h"

namespace {

const MapEntry modeChoices[] = {{ServerEntry::modePlain, "plain"}, {ServerEntry::modeSecure, "secure"}, {0, nullptr}};

string portText(int32_t port) {
    return formatNumber(uint32_t(port), 10);
}

}  // namespace

bool parsePortText(const string& text, int32_t& port) {
    if (text.empty() || text.size() > 5)
        return false;
    uint32_t value = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value > 65535)
        return false;
    port = int32_t(value);
    return true;
}

ServerListPane::ServerListPane(IBase* parent, ServerList* servers, const function<void()>& onConnect)
    : servers(servers), onConnect(onConnect), subscriptions(new SubscriptionList), portMode(ServerEntry::modeSecure) {
    pane = createBorderPane(parent, 4, 4);
    pane->setMargins(Rect(200, 0, 200, 0));

    buttons = createButtonBar(pane, true);
    buttons->setMargins(Rect(5, 4, 3, 3));
    buttons->addItem(connectItem, "Connect", nullptr, nullptr, "");
    buttons->addSpacer(2);
    buttons->addItem(saveItem, "Save", nullptr, nullptr, "");
    buttons->addItem(removeItem, "Remove", nullptr, nullptr, "");
    buttons->setDefaultId(connectItem);
    pane->setRight(buttons);

    form = createFormPane(pane);
    form->setMargins(Rect(4, 4, 4, 4));
    address = createEdit(form, false, true, false, true, nullptr);
    form->addRowAfter(createLabel(form, "Server", false), address, nullptr, nullptr);
    mode = createComboBox(form, getEnum(modeChoices), false, false, nullptr, -1, -1);
    form->addRowAfter(createLabel(form, "Mode", false), mode, nullptr, nullptr);
    port = createEdit(form, false, true, false, true, nullptr);
    port->setWidthChars(8);
    form->addRowAfter(createLabel(form, "Port", false), port, nullptr, nullptr);
    user = createEdit(form, false, true, false, true, nullptr);
    form->addRowAfter(createLabel(form, "User Name", false), user, nullptr, nullptr);
    password = createEdit(form, false, true, true, true, nullptr);
    form->addRowAfter(createLabel(form, "Password", false), password, nullptr, nullptr);
    remember = createCheckBox(form, "");
    form->addRowAfter(createLabel(form, "Remember Password", false), remember, nullptr, nullptr);
    comment = createEdit(form, false, true, false, true, nullptr);
    form->addRowAfter(createLabel(form, "Comment", false), comment, nullptr, nullptr);
    pane->setCenter(form);

    table = createTable(pane);
    if (table) {
        table->addColumn(createTextCell(uint32_t(memberOffset(&ServerEntry::address))), "Address", 100, true);
        table->addColumn(createTextCell(uint32_t(memberOffset(&ServerEntry::username))), "User Name", 100, true);
        table->addColumn(createTextCell(uint32_t(memberOffset(&ServerEntry::comment))), "Comment", 400, true);
        table->setPreferredRows(10);
        table->setSource(servers->savedEntries()->enumeration());
        pane->setBottom(table->getWindow());
        subscriptions->subscribe(table->getSelectionEvent(), new FunctionListener([this](IEvent*) { onSelect(); }));
        subscriptions->subscribe(table->getActivateEvent(), new FunctionListener([this](IEvent*) { onActivate(); }));
    }

    subscriptions->subscribe(buttons->getClickEvent(connectItem), new FunctionListener([this](IEvent*) { connect(); }));
    subscriptions->subscribe(buttons->getClickEvent(saveItem), new FunctionListener([this](IEvent*) { saveEntry(); }));
    subscriptions->subscribe(buttons->getClickEvent(removeItem),
                             new FunctionListener([this](IEvent*) { removeEntries(); }));
    subscriptions->subscribe(mode->getSelectEvent(), new FunctionListener([this](IEvent*) { onModeChanged(); }));
    showEntry();
}

ServerListPane::~ServerListPane() {
    subscriptions = nullptr;
}

IBase* ServerListPane::getIface(uint32_t number) {
    if (number == windowInterface)
        return pane ? pane->getWindow() : nullptr;
    return nullptr;
}

IWindow* ServerListPane::getWindow() const {
    return pane ? pane->getWindow() : nullptr;
}

int32_t ServerListPane::shownMode() const {
    uint32_t value = 0;
    if (mode->getValue(&value) && value == uint32_t(ServerEntry::modePlain))
        return ServerEntry::modePlain;
    return ServerEntry::modeSecure;
}

void ServerListPane::showEntry() {
    ServerEntry* entry = servers->defaultEntry();
    address->setText(entry->address);
    portMode = entry->mode == ServerEntry::modePlain ? ServerEntry::modePlain : ServerEntry::modeSecure;
    mode->setValue(uint32_t(portMode));
    plainPort = portText(entry->port);
    securePort = portText(entry->portSecure);
    port->setText(portMode == ServerEntry::modePlain ? plainPort : securePort);
    user->setText(entry->username);
    password->setText(entry->password);
    remember->setChecked(entry->rememberPassword);
    comment->setText(entry->comment);
}

void ServerListPane::onModeChanged() {
    int32_t now = shownMode();
    if (now == portMode)
        return;
    // The field keeps the port of the mode it showed; the other comes back.
    (portMode == ServerEntry::modePlain ? plainPort : securePort) = port->getTrimmedText();
    portMode = now;
    port->setText(now == ServerEntry::modePlain ? plainPort : securePort);
}

bool ServerListPane::storeForm() {
    (portMode == ServerEntry::modePlain ? plainPort : securePort) = port->getTrimmedText();
    int32_t plain = 0;
    int32_t secure = 0;
    const char* problem = nullptr;
    if (!parsePortText(plainPort, plain) || !parsePortText(securePort, secure))
        problem = "The port must be a number from 0 to 65535.";
    else if (address->getTrimmedText().empty())
        problem = "The server's address is missing.";
    if (problem) {
        showMessageBox(pane, "Error", problem, nullptr);
        return false;
    }
    ServerEntry* entry = servers->defaultEntry();
    entry->address = address->getTrimmedText();
    entry->mode = shownMode();
    entry->port = plain;
    entry->portSecure = secure;
    entry->username = user->getTrimmedText();
    entry->password = password->getText();
    entry->rememberPassword = remember->isChecked();
    entry->comment = comment->getText();
    return true;
}

void ServerListPane::connect() {
    if (!storeForm())
        return;
    RefPtr<ServerListPane> hold = this;
    servers->connectRequested = true;
    if (onConnect)
        onConnect();
}

void ServerListPane::saveEntry() {
    if (!storeForm())
        return;
    servers->saveDefault();
}

void ServerListPane::removeEntries() {
    if (!table)
        return;
    vector<uint32_t> ids;
    table->getSelection(ids);
    for (uint32_t id : ids)
        servers->savedEntries()->removeById(id);
}

void ServerListPane::onSelect() {
    vector<uint32_t> ids;
    table->getSelection(ids);
    if (ids.empty())
        return;
    if (ServerEntry* chosen = servers->savedEntries()->get(ids[0])) {
        servers->select(chosen);
        showEntry();
    }
}

void ServerListPane::onActivate() {
    connect();
}
