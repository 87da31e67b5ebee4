#pragma once
// The pane the main window shows while it is not connected: an object form
// on the server list's default entry (address, mode, the port of that mode,
// user name, password, whether to remember it, comment), the buttons
// Connect, Save and Remove beside it, and the saved servers in a table
// under it. Choosing a saved server puts it into the form; Connect stores
// the form and lets the main window connect with it.

#include "base/function.h"
#include "base/request.h"
#include "base/subscriptionlist.h"
#include "client/shell/serverlist.h"
#include "gui/windowowner.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

class BorderPane;
class ButtonBar;
class CheckBox;
class ComboBox;
class ComboView;
class FieldView;
class ITextControl;
class ObjectForm;
class SwitchView;
class Table;

class ServerListPane : public Counted<IBase> {
public:
    enum : int { connectItem = 1, saveItem = 3, removeItem = 4 };

    // onSaved: the saved servers changed (Save, Remove).
    ServerListPane(IBase* parent, ServerList* servers, const function<void()>& onConnect,
                   const function<void()>& onSaved);
    ~ServerListPane() override;

    // windowInterface: the pane's window.
    IBase* getIface(uint32_t number) override;

    // How the pane asks a Yes/No question: answers the question's handle
    // (letting go of it closes the question), null when it cannot ask.
    typedef function<RefPtr<Request>(const string& title, const string& text, const function<void(bool)>& answer)> Asker;
    void setAsker(const Asker& asker) { ask = asker; }
    // How the pane tells what went wrong (a box of the main window); without
    // one, a box over the pane.
    typedef function<void(const string& title, const string& text)> Teller;
    void setTeller(const Teller& teller) { tell = teller; }

    // The buttons' handlers. Where no secret store runs, Connect and Save
    // with a password to remember first ask whether to keep it readable:
    // No remembers nothing. Connect and Save without remembering, and
    // Remove, delete the server's password from the desktop's secret store.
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
    ServerList* getServers() const { return servers; }
    BorderPane* getPane() const { return pane; }
    ButtonBar* getButtons() const { return buttons; }
    Table* getTable() const { return table; }
    ObjectForm* getForm() const { return form; }
    ITextControl* getAddressField() const;
    // The port of the mode shown.
    ITextControl* getPortField() const;
    ComboBox* getModeField() const;
    ITextControl* getUserField() const;
    ITextControl* getPasswordField() const;
    CheckBox* getRememberField() const;

private:
    void whenRememberDecided(const function<void()>& then);
    // The mode chosen: a port given for the other mode goes along.
    void onModeChosen();
    // The default entry does not remember its password: forgets the one
    // remembered for its server. True when a saved entry changed.
    bool forgetUnremembered();
    void forgetPassword(const ServerEntry& server);

    RefPtr<ServerList> servers;
    function<void()> onConnect;
    Asker ask;
    Teller tell;
    RefPtr<Request> question;
    function<void()> onSaved;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<BorderPane> pane;
    RefPtr<ButtonBar> buttons;
    RefPtr<ObjectForm> form;
    RefPtr<FieldView> address;
    RefPtr<ComboView> mode;
    RefPtr<SwitchView> ports;
    RefPtr<FieldView> plainPort;
    RefPtr<FieldView> securePort;
    RefPtr<FieldView> user;
    RefPtr<FieldView> password;
    RefPtr<IBase> remember;
    RefPtr<FieldView> comment;
    RefPtr<Table> table;
    // The mode whose port the form shows.
    uint32_t shownMode = 0;
};
