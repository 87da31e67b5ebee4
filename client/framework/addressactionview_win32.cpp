#include "gui/win32.h"

#include "client/framework/addressactionview.h"

#include "base/membercallback.h"
#include "client/framework/deviceactions.h"
#include "client/framework/devicemenu.h"
#include "client/session/clientsession.h"
#include "gui/buttonbar.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/panes.h"
#include "gui/viewlabel.h"

AddressActionView::AddressActionView(const string& caption, uint32_t* member, ClientSession* session,
                                     const AddressActionArgs& args)
    : caption(caption), member(member), working(member ? *member : 0), session(session), readOnly(args.shownOnly) {
    if (readOnly) {
        inner = createIpInfoView(caption, &working);
    } else {
        field = createIpFieldView(caption, &working, args.allowZero);
        inner = field.get();
    }
}

AddressActionView::~AddressActionView() {
    actionSubscription = nullptr;
    shownMenu = nullptr;
}

RefPtr<IBase> AddressActionView::createLabel(IBase* parent) {
    return createViewLabel(parent, caption + ":");
}

RefPtr<IBase> AddressActionView::createWidget(IBase* parent, IBase* label) {
    pane = createBorderPane(parent);
    flow = createFlowPane(pane, FlowPaneArgs().noStretch());
    pane->setCenter(flow);
    inner->createWidget(flow, label);
    buttons = createButtonBar(pane);
    buttons->setMargins(Rect(2, 0, 0, 0));
    buttons->addIconItem(actionItem, "Action", getResourceCache()->getIcon(2049), nullptr);
    buttons->setItemDropDown(actionItem, true);
    buttons->setItemHeight(actionItem, 21);
    pane->setRight(buttons);
    actionSubscription = subscribe(buttons->getClickEvent(actionItem), this, &AddressActionView::onAction);
    return pane;
}

void AddressActionView::load() {
    if (member)
        working = *member;
    inner->load();
}

void AddressActionView::refresh() {
    if (member && !inner->isChanged())
        working = *member;
    inner->refresh();
}

void AddressActionView::store() {
    inner->store();
    if (member)
        *member = working;
}

void AddressActionView::enable() {
    enabling.enable();
    inner->enable();
}

void AddressActionView::disable() {
    enabling.disable();
    inner->disable();
}

// Read without storing the row, so that it stays changed and the form
// still applies the typed address later; a text that is no address leaves
// the working address as it was.
uint32_t AddressActionView::shownAddress() {
    if (field && field->getEdit()) {
        string text = field->getEdit()->getTrimmedText();
        Convertor* convertor = field->getConvertor();
        if (convertor->isValid(text))
            convertor->fromString(&working, text);
    }
    return working;
}

void AddressActionView::onAction(ButtonBarClick* event) {
    showMenu(event ? event->getPoint() : Point());
}

DeviceMenu* AddressActionView::deviceMenu() {
    if (!devices)
        devices = new DeviceMenu(session, DeviceMenu::Commands{addDeviceCommand, deviceSettingsCommand,
                                                               showOnMapCommand, toolsCommand});
    return devices;
}

void AddressActionView::showMenu(Point screen) {
    DeviceTarget target{false, shownAddress()};
    menu = createPopupMenu();
    deviceMenu()->addTools(menu, nullptr);
    deviceMenu()->addDeviceItems(menu, target);
    shownMenu = nullptr;
    shownMenu = showPopupMenu(menu, listenerOf(this, &AddressActionView::onChoice), screen, 0);
}

void AddressActionView::onChoice(MenuChoice* event) {
    RefPtr<AddressActionView> keep(this);
    shownMenu = nullptr;
    if (event)
        run(*event);
}

void AddressActionView::run(const MenuChoice& choice) {
    // An address typed since the menu opened is the one acted on.
    DeviceTarget target{false, shownAddress()};
    deviceMenu()->run(choice, target, pane, ToolRunArgs());
}

RefPtr<View> createAddressActionView(const string& caption, uint32_t* member, ClientSession* session,
                                     bool zeroAllowed) {
    return new AddressActionView(caption, member, session,
                                 zeroAllowed ? AddressActionArgs().zeroAllowed() : AddressActionArgs());
}

RefPtr<View> createReadOnlyAddressActionView(const string& caption, uint32_t* member, ClientSession* session) {
    return new AddressActionView(caption, member, session, AddressActionArgs().zeroAllowed().readOnly());
}
