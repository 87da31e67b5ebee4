#pragma once
// An editor row for an IP address with an "Action" button beside it, whose
// menu runs a tool on the address, opens the device that has it, shows
// that device on its map, or starts adding a device with it. The menu acts
// on the address the field shows, applied or not. The row wraps an address
// field (an info view when read-only) and forwards the View operations to
// it; the bound member changes only on store.

#include "base/event.h"
#include "base/geometry.h"
#include "gui/enablecount.h"
#include "gui/view.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class BorderPane;
class ButtonBar;
class ButtonBarClick;
class ClientSession;
class DeviceMenu;
class FlowPane;
class IMenu;
class IpFieldView;
class MenuChoice;

// The options of an address with its device menu, the defaults left out:
// the address 0.0.0.0 taken, or the address only shown (its menu still acts
// on it).
struct AddressActionArgs {
    AddressActionArgs& zeroAllowed() {
        allowZero = true;
        return *this;
    }
    AddressActionArgs& readOnly() {
        shownOnly = true;
        return *this;
    }

    bool allowZero = false;
    bool shownOnly = false;
};

class AddressActionView : public Counted<View> {
public:
    // Menu entries; a tool's entry has the tool's id.
    enum { addDeviceCommand = 100, deviceSettingsCommand = 101, showOnMapCommand = 102, toolsCommand = 103 };
    enum { actionItem = 1 };

    AddressActionView(const string& caption, uint32_t* member, ClientSession* session,
                      const AddressActionArgs& args = AddressActionArgs());
    ~AddressActionView() override;

    bool isValid() override { return inner->isValid(); }
    void getError(string& title, string& text, bool focus) override { inner->getError(title, text, focus); }
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    void refresh() override;
    bool isChanged() override { return inner->isChanged(); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }

    // The address the field shows now, when it is one (else the working
    // address).
    uint32_t shownAddress();
    // Builds and shows the action menu at the screen point.
    void showMenu(Point screen);
    // What a chosen menu entry does.
    void run(const MenuChoice& choice);
    // A menu is shown or about to be (its choice not reported yet).
    bool isMenuPending() const { return shownMenu; }
    View* getInner() const { return inner; }
    ButtonBar* getButtons() const { return buttons; }
    BorderPane* getPane() const { return pane; }
    IMenu* getMenu() const { return menu; }

private:
    DeviceMenu* deviceMenu();
    void onAction(ButtonBarClick* event);
    void onChoice(MenuChoice* event);

    string caption;
    uint32_t* member;
    uint32_t working;
    RefPtr<ClientSession> session;
    bool readOnly;
    EnableCount enabling;
    RefPtr<View> inner;
    RefPtr<IpFieldView> field;
    RefPtr<BorderPane> pane;
    RefPtr<FlowPane> flow;
    RefPtr<ButtonBar> buttons;
    RefPtr<Subscription> actionSubscription;
    RefPtr<IMenu> menu;
    RefPtr<DeviceMenu> devices;
    // Releasing it cancels a menu that has not opened yet.
    RefPtr<IBase> shownMenu;
};

// Each answers a new view (count 0) bound to the member (an IPv4 address,
// network byte order). The field takes 0.0.0.0 only when zero is allowed.
RefPtr<View> createAddressActionView(const string& caption, uint32_t* member, ClientSession* session, bool zeroAllowed);
RefPtr<View> createReadOnlyAddressActionView(const string& caption, uint32_t* member, ClientSession* session);
