#pragma once
// The pane the main window shows while it is not connected: a form on the
// server list's default entry (address, mode, the port of that mode, user
// name, password, whether to remember it, comment), the saved servers in a
// table, and the buttons Connect, Save and Remove. Choosing a saved server
// puts it into the form; Connect stores the form and lets the main window
// connect with it.

#include "base/function.h"
#include "base/subscriptionlist.h"
#include "client/shell/serverlist.h"
#include "gui/windowowner.h"
#include "refcounted.h"
#include "refptr.h"
#include "text.h"

class BorderPane;
class ButtonBar;
class CheckBox;
class ComboBox;
class EditControl;
class FormPane;
class Table;

class ServerListPane : public Counted<IBase> {
public:
    enum : int { connectItem = 1, saveItem = 3, removeItem = 4 };

    ServerListPane(IBase* parent, ServerList* servers, const function<void()>& onConnect);
    ~ServerListPane() override;

    // windowInterface: the pane's window.
    IBase* getIface(uint32_t number) override;

    // The buttons' handlers.
    void connect();
    void saveEntry();
    void removeEntries();
    // The table's.
    void onSelect();
    void onActivate();

    // Shows the default entry's values.
    void showEntry();
    // Takes the form's values into the default entry; false (and a message
    // box) when one is not valid.
    bool storeForm();

    IWindow* getWindow() const;
    BorderPane* getPane() const { return pane; }
    ButtonBar* getButtons() const { return buttons; }
    Table* getTable() const { return table; }
    EditControl* getAddressField() const { return address; }
    EditControl* getPortField() const { return port; }
    ComboBox* getModeField() const { return mode; }
    EditControl* getUserField() const { return user; }
    EditControl* getPasswordField() const { return password; }

private:
    void onModeChanged();
    int32_t shownMode() const;

    RefPtr<ServerList> servers;
    function<void()> onConnect;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<BorderPane> pane;
    RefPtr<ButtonBar> buttons;
    RefPtr<FormPane> form;
    RefPtr<EditControl> address;
    RefPtr<ComboBox> mode;
    RefPtr<EditControl> port;
    RefPtr<EditControl> user;
    RefPtr<EditControl> password;
    RefPtr<CheckBox> remember;
    RefPtr<EditControl> comment;
    RefPtr<Table> table;
    // The two ports while the form is shown; the field edits the one of
    // the mode shown.
    string plainPort;
    string securePort;
    int32_t portMode;
};

// "0" to "65535" in base 10, nothing else; false otherwise.
bool parsePortText(const string& text, int32_t& port);
