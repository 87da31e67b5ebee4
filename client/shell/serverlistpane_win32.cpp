#include <winsock2.h>
#include <windows.h>

#include "client/shell/serverlistpane.h"

#include "base/enum.h"
#include "base/numbertext.h"
#include "base/functionlistener.h"
#include "base/objectinterface.h"
#include "client/framework/objectform.h"
#include "client/framework/switchview.h"
#include "client/shell/shellsettings.h"
#include "core/platform/secretstore.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/messagebox.h"
#include "gui/panes.h"
#include "gui/table.h"

namespace {

// The members of the mode and the ports are 32-bit numbers the views read
// as unsigned.
uint32_t* unsignedMember(int32_t* member) {
    return reinterpret_cast<uint32_t*>(member);
}

}  // namespace

ServerListPane::ServerListPane(IBase* parent, ServerList* servers, const function<void()>& onConnect,
                               const function<void()>& onSaved)
    : servers(servers), onConnect(onConnect), onSaved(onSaved), subscriptions(new SubscriptionList) {
    pane = createBorderPane(parent, BorderPaneArgs().gaps(4, 4));
    pane->setMargins(Rect(200, 0, 200, 0));

    // Made in the order Tab takes them: the fields, the buttons, the table.
    ServerEntry* entry = servers->defaultEntry();
    form = createObjectForm(pane, entry, false);
    const int margins[4] = {4, 4, 4, 4};
    form->setMargins(margins);
    address = createTextFieldView("&Server", &entry->address, 1, serverTextLimit);
    form->addView(address, nullptr);
    mode = createComboView("&Mode", unsignedMember(&entry->mode), getEnum(serverModeChoices));
    form->addView(mode, nullptr);
    // The port row edits the port of the mode chosen, each kept as it was
    // typed while the other shows.
    ports = form->addChoiceSwitch(mode.get());
    ports->addPage(uint32_t(ServerMode::plain));
    plainPort = createNumberFieldView("&Port", unsignedMember(&entry->port), 10, 0, 65535);
    ports->addView(plainPort, nullptr);
    ports->addPage(uint32_t(ServerMode::secure));
    securePort = createNumberFieldView("&Port", unsignedMember(&entry->portSecure), 10, 0, 65535);
    ports->addView(securePort, nullptr);
    user = createTextFieldView("&User Name", &entry->username, 0, serverTextLimit);
    form->addView(user, nullptr);
    password = createPasswordFieldView("Pass&word", &entry->password);
    form->addView(password, nullptr);
    RefPtr<CheckView> rememberView = createCheckView("&Remember Password", &entry->rememberPassword);
    remember = rememberView.get();
    form->addView(rememberView, nullptr);
    comment = createTextFieldView("C&omment", &entry->comment, 0, serverTextLimit);
    form->addView(comment, nullptr);
    pane->setCenter(form);

    buttons = createButtonBar(pane, ButtonBarArgs().vertical());
    buttons->setMargins(Rect(5, 4, 3, 3));
    buttons->addItem(connectItem, "&Connect", nullptr, nullptr, "");
    buttons->addSpacer(2);
    buttons->addItem(saveItem, "S&ave", nullptr, nullptr, "");
    buttons->addItem(removeItem, "Remo&ve", nullptr, nullptr, "");
    buttons->setDefaultId(connectItem);
    pane->setRight(buttons);

    table = createTable(pane);
    if (table) {
        table->addColumn(createTextCell(uint32_t(memberOffset(&ServerEntry::address))), "Address", ColumnArgs(100));
        table->addColumn(createTextCell(uint32_t(memberOffset(&ServerEntry::username))), "User Name", ColumnArgs(100));
        table->addColumn(createTextCell(uint32_t(memberOffset(&ServerEntry::comment))), "Comment", ColumnArgs(400));
        table->setPreferredRows(10);
        table->setSource(servers->savedEntries()->enumeration());
        pane->setBottom(table->getWindow());
        subscriptions->subscribe(table->getSelectionEvent(), new FunctionListener([this](IEvent*) { onSelect(); }));
        subscriptions->subscribe(table->getActivateEvent(), new FunctionListener([this](IEvent*) { onActivate(); }));
    }

    subscriptions->subscribe(mode->getChangeEvent(), new FunctionListener([this](IEvent*) { onModeChosen(); }));
    subscriptions->subscribe(buttons->getClickEvent(connectItem), new FunctionListener([this](IEvent*) { connect(); }));
    subscriptions->subscribe(buttons->getClickEvent(saveItem), new FunctionListener([this](IEvent*) { saveEntry(); }));
    subscriptions->subscribe(buttons->getClickEvent(removeItem),
                             new FunctionListener([this](IEvent*) { removeEntries(); }));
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

ITextControl* ServerListPane::getAddressField() const {
    return address->getEdit();
}

ITextControl* ServerListPane::getPortField() const {
    return (mode->getValue() == uint32_t(ServerMode::plain) ? plainPort : securePort)->getEdit();
}

ComboBox* ServerListPane::getModeField() const {
    return mode->getComboBox();
}

ITextControl* ServerListPane::getUserField() const {
    return user->getEdit();
}

ITextControl* ServerListPane::getPasswordField() const {
    return password->getEdit();
}

CheckBox* ServerListPane::getRememberField() const {
    return static_cast<CheckView*>(remember.get())->getCheckBox();
}

void ServerListPane::showEntry() {
    shownMode = uint32_t(servers->defaultEntry()->mode);
    form->load();
}

void ServerListPane::onModeChosen() {
    uint32_t chosen = mode->getValue();
    if (chosen == shownMode || (chosen != uint32_t(ServerMode::plain) && chosen != uint32_t(ServerMode::secure)))
        return;
    // A port the user gave is the one used in either mode: it goes along
    // unless the other mode has a port of its own (not its default).
    const ServerEntry defaults;
    bool toPlain = chosen == uint32_t(ServerMode::plain);
    ITextControl* from = (toPlain ? securePort : plainPort)->getEdit();
    ITextControl* to = (toPlain ? plainPort : securePort)->getEdit();
    uint32_t fromDefault = uint32_t(toPlain ? defaults.portSecure : defaults.port);
    uint32_t toDefault = uint32_t(toPlain ? defaults.port : defaults.portSecure);
    string typed = from ? from->getTrimmedText() : string();
    string other = to ? to->getTrimmedText() : string();
    uint32_t given = 0, kept = 0;
    if (from && to && parseUnsigned32(typed.c_str(), typed.c_str() + typed.size(), 10, given) && given &&
        given != fromDefault && parseUnsigned32(other.c_str(), other.c_str() + other.size(), 10, kept) &&
        kept == toDefault)
        to->setText(formatNumber(given, 10));
    shownMode = chosen;
}

bool ServerListPane::storeForm() {
    return form->apply(false);
}

void ServerListPane::connect() {
    if (!storeForm())
        return;
    whenRememberDecided([this] {
        RefPtr<ServerListPane> hold = this;
        forgetUnremembered();
        // The server chosen, and the password it remembers (or the one it
        // forgot), reach the disk now, as Save's do: a program killed after
        // Connect keeps them.
        servers->userChose = true;
        if (onSaved)
            onSaved();
        servers->connectRequested = true;
        if (onConnect)
            onConnect();
    });
}

void ServerListPane::saveEntry() {
    if (!storeForm())
        return;
    whenRememberDecided([this] {
        RefPtr<ServerListPane> hold = this;
        forgetUnremembered();
        servers->userChose = true;
        servers->saveDefault();
        if (onSaved)
            onSaved();
    });
}

void ServerListPane::whenRememberDecided(const function<void()>& then) {
    ServerEntry* entry = servers->defaultEntry();
    if (!entry->rememberPassword || entry->password.empty() || entry->passwordReadable ||
        platform::secretStoreAvailable()) {
        then();
        return;
    }
    if (question)
        return;
    auto decided = [this, then](bool yes) {
        RefPtr<ServerListPane> hold = this;
        question = nullptr;
        ServerEntry* entry = servers->defaultEntry();
        if (yes) {
            entry->passwordReadable = true;
        } else {
            entry->rememberPassword = false;
            showEntry();
        }
        then();
    };
    question = ask ? ask("Remember Password",
                         "No secret store of the desktop is running: the password would be kept in the settings "
                         "file, where anyone who has a copy of that file can read it. Remember it anyway?",
                         decided)
                   : nullptr;
    if (!question)
        decided(false);
}

bool ServerListPane::forgetUnremembered() {
    ServerEntry* entry = servers->defaultEntry();
    if (entry->rememberPassword)
        return false;
    ServerEntry* saved = servers->findSaved(entry->address, entry->username);
    bool savedChanged = saved && saved->rememberPassword;
    forgetPassword(*entry);
    return savedChanged;
}

void ServerListPane::forgetPassword(const ServerEntry& server) {
    string problem;
    if (servers->forgetPassword(server, problem))
        return;
    if (tell)
        tell("Password not forgotten", problem);
    else
        showMessageBox(getWindow(), "Password not forgotten", problem, nullptr);
}

void ServerListPane::removeEntries() {
    if (!table)
        return;
    vector<uint32_t> ids;
    table->getSelection(ids);
    RefPtr<ServerListPane> hold = this;
    ServerEntry* entry = servers->defaultEntry();
    bool defaultRemembered = entry->rememberPassword;
    for (uint32_t id : ids) {
        RefPtr<ServerEntry> removed = servers->savedEntries()->get(id);
        servers->savedEntries()->removeById(id);
        if (removed && (removed->rememberPassword || removed->passwordInStore))
            forgetPassword(*removed);
    }
    if (entry->rememberPassword != defaultRemembered)
        showEntry();
    if (!ids.empty() && onSaved)
        onSaved();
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
