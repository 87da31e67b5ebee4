#include "gui/win32.h"

#include "client/views/routerpanel.h"

#include "base/configview.h"
#include "base/convertor.h"
#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/widestring.h"
#include "base/log.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/clientcells.h"
#include "client/framework/clipboard.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/session/transferlist.h"
#include "client/views/clientobjects.h"
#include "client/views/filedrop.h"
#include "client/views/filetabledrops.h"
#include "client/views/rowcells.h"
#include "client/views/sessionlists.h"
#include "common/namesbykey.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/filetype.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "common/quantityconvertors.h"
#include "common/routertypes.h"
#include "common/session.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "client/framework/objectedit.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/table.h"
#include "core/map.h"
#include "net/pendingreply.h"

#include <shellapi.h>

namespace {

const uint32_t refreshInterval = 10000;
const uint32_t trafficInterval = 1000;
const int iconPackageFile = 2500;
const int iconFolder = 2501;
const int iconFile = 2502;
const int iconCopy = 2121;
const int iconPaste = 2122;

// Request values: first fetch, periodic refresh.
struct FetchValues {
    uint32_t filter, acceptableAge, stdid;
};
const FetchValues firstFetch = {5, BaseObject::noId, BaseObject::noId};
const FetchValues periodicRefresh = {7, 10, BaseObject::noId};

RefPtr<ICellRenderer> text(size_t offset) {
    return createTextCell(cellAt(offset));
}

RefPtr<ICellRenderer> number(size_t offset) {
    return createNumberCell(cellAt(offset), 10);
}

// Empty while 0 (the convertors leave 0 unset).
RefPtr<ICellRenderer> quantity(size_t offset, const RefPtr<Convertor>& convertor) {
    return createOptionalCell(cellAt(offset), convertor, MemberCellArgs().rightAligned());
}

RefPtr<ICellRenderer> bytes64(size_t offset) {
    RefPtr<Convertor> convertor = createBytes64Convertor();
    return createMemberCell(cellAt(offset), convertor.get(), MemberCellArgs().rightAligned());
}

RefPtr<ObjectFilter> deviceFilter(uint32_t deviceId) {
    return fieldEqualsFilter(memberOffset(&ZorvanixObject::deviceID), deviceId);
}

// A device's files as a tree: a file's parent is the file of its device
// whose "oid" is its "container". Icons by the file's type.
class FileTree : public ForwardingEnum {
public:
    // Subscribed before any listener of the tree, so the index goes stale
    // before they hear of the change.
    explicit FileTree(IEnum* files) : ForwardingEnum(files) {
        subscription = files->subscribe([this](ListChange, BaseObject*) { stale = true; });
    }
    uint32_t getParentId(BaseObject* item) override {
        ZorvanixFile* file = static_cast<ZorvanixFile*>(item);
        if (file->container == BaseObject::noId)
            return BaseObject::noId;
        build();
        auto found = byKey.find(key(file->deviceID, file->container));
        // A file that is its own container stays at the top.
        if (found == byKey.end() || found->value == file->getId())
            return BaseObject::noId;
        return found->value;
    }
    Icon* getIcon(BaseObject* item) override {
        uint32_t type = static_cast<ZorvanixFile*>(item)->type;
        int icon = type == RouterFileType::package  ? iconPackageFile
                   : type == RouterFileType::folder ? iconFolder
                                                    : iconFile;
        return getResourceCache()->getIcon(icon);
    }
private:
    static uint64_t key(uint32_t device, uint32_t oid) { return uint64_t(device) << 32 | oid; }
    void build() {
        if (!stale)
            return;
        stale = false;
        byKey.clear();
        for (BaseObject* row = inner->next(nullptr); row; row = inner->next(row)) {
            ZorvanixFile* file = static_cast<ZorvanixFile*>(row);
            byKey[key(file->deviceID, file->oid)] = file->getId();
        }
    }

    RefPtr<Subscription> subscription;
    map<uint64_t, uint32_t> byKey;
    bool stale = true;
};

// The paths of the clipboard's file-drop list (empty when it holds none).
vector<string> clipboardFilePaths() {
    vector<string> paths;
    if (!IsClipboardFormatAvailable(CF_HDROP) || !OpenClipboard(nullptr))
        return paths;
    if (HDROP drop = static_cast<HDROP>(GetClipboardData(CF_HDROP))) {
        UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        // A list from another program is bounded like any outside input.
        const UINT limit = 10000;
        for (UINT index = 0; index < count && index < limit; ++index) {
            UINT length = DragQueryFileW(drop, index, nullptr, 0);
            if (length == 0 || length > 32767)
                continue;
            vector<wchar_t> name;
            name.resize(length + 1);
            if (DragQueryFileW(drop, index, name.data(), length + 1) == length)
                paths.push_back(wideToUtf8(reinterpret_cast<const char16_t*>(name.data())));
        }
    }
    CloseClipboard();
    return paths;
}

bool clipboardHoldsFiles() {
    return IsClipboardFormatAvailable(CF_HDROP) != 0;
}

}  // namespace

ZorvanixList::ZorvanixList(ClientSession* session, IWindow* parent, AMirror* mirror, const char* title,
                           unsigned options, uint32_t deviceId, Polling polling)
    : TypeListWindow(parent, mirror, session->confirmer(), session->registry()->rootView(),
                     getObjectOpener(session), title, TypeListWindow::ClipboardReader(), session),
      session(session),
      table(mirror),
      options(options),
      device(deviceId),
      polling(polling) {
    ObjectTable* objects = getTable();
    if (deviceId == BaseObject::noId) {
        objects->addDeviceMember(memberOffset(&ZorvanixObject::deviceID));
    } else {
        RefPtr<ObjectFilter> filter = deviceFilter(deviceId);
        objects->setBaseFilter(filter.get());
    }
    fetch();
}

void ZorvanixList::fetch() {
    requestZorvanixObjects(session.get(), table.get(), device, firstFetch.filter, firstFetch.acceptableAge,
                           firstFetch.stdid);
}

RefPtr<IBase> ZorvanixList::createEditor(ObjectArray* objects) {
    if (givesDevice && device != BaseObject::noId && objects) {
        for (size_t index = 0; index < objects->size(); ++index)
            static_cast<ZorvanixObject*>(objects->at(index))->deviceID = device;
    }
    return nullptr;
}

void ZorvanixList::setVisible(bool visible) {
    if (polling == Polling::none)
        return;
    if (!visible) {
        timer.stop();
        return;
    }
    // Shown again while already shown: the running timer keeps the pace.
    if (timer.pending())
        return;
    poll();
}

void ZorvanixList::poll() {
    if (polling == Polling::traffic)
        sendZorvanixCommand(session.get(), table.get(), RouterCommand::trafficPoll, device, BaseObject::noId);
    else
        requestZorvanixObjects(session.get(), table.get(), device, periodicRefresh.filter,
                               periodicRefresh.acceptableAge, periodicRefresh.stdid);
    schedule();
}

void ZorvanixList::schedule() {
    uint32_t delay = polling == Polling::traffic ? trafficInterval : refreshInterval;
    timer.start(delay, [this] {
        RefPtr<ZorvanixList> self(this);
        poll();
    });
}

ZorvanixPackageList::ZorvanixPackageList(ClientSession* session, IWindow* parent, uint32_t deviceId)
    : ZorvanixList(session, parent, sessionMirror<ClientZorvanixPackage>(session), "Zor Packages", 1028, deviceId,
                   Polling::none),
      commandSubscriptions(createSubscriptionList()) {
    addToolbar();
    ButtonBar* bar = getTable()->getMainBar();
    if (!bar)
        return;
    bar->addSpacer(separatorCommands);
    const struct {
        int id;
        const char* caption;
    } buttons[] = {{commandEnable, "Enable"},
                   {commandDisable, "Disable"},
                   {buttonUninstall, "Uninstall"},
                   {buttonUnschedule, "Unschedule"}};
    for (const auto& button : buttons) {
        bar->addItem(button.id, button.caption, nullptr, nullptr, "");
        commandSubscriptions->subscribe(bar->getClickEvent(button.id), this, &ZorvanixPackageList::onButton);
    }
}

ZorvanixPackageList::~ZorvanixPackageList() {
    commandSubscriptions = nullptr;
}

size_t ZorvanixPackageList::runPackageCommand(int button) {
    RouterCommand command;
    switch (button) {
    case commandEnable: command = RouterCommand::packageEnable; break;
    case commandDisable: command = RouterCommand::packageDisable; break;
    case buttonUninstall: command = RouterCommand::packageUninstall; break;
    case buttonUnschedule: command = RouterCommand::packageUnschedule; break;
    default: return 0;
    }
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    AMirror* packages = getMirror();
    size_t sent = 0;
    for (uint32_t id : ids) {
        ZorvanixPackage* package = packages ? static_cast<ZorvanixPackage*>(packages->find(id)) : nullptr;
        if (!package)
            continue;
        // A list of every device commands each package's own router.
        uint32_t target = getDevice() == BaseObject::noId ? package->deviceID : getDevice();
        if (sendZorvanixCommand(getSession(), packages, command, target, package->oid))
            ++sent;
    }
    return sent;
}

void ZorvanixPackageList::onButton(ButtonBarClick* click) {
    runPackageCommand(click->getId());
}

ZorvanixFileList::ZorvanixFileList(ClientSession* session, IWindow* parent, uint32_t deviceId)
    : ZorvanixList(session, parent, sessionMirror<ClientZorvanixFile>(session), "Zor Files", 1032, deviceId,
                   Polling::none),
      fileSubscriptions(createSubscriptionList()) {
    addToolbar();
    ObjectTable* objects = getTable();
    if (AMirror* files = getMirror()) {
        RefPtr<IEnum> tree = new FileTree(files->enumeration());
        objects->setSource(tree.get());
    }
    if (deviceId == BaseObject::noId)
        return;
    if (ButtonBar* bar = objects->getMainBar()) {
        bar->addItem(commandCopy, "Copy", getResourceCache()->getIcon(iconCopy), nullptr, "Copy");
        bar->addItem(commandPaste, "Paste", getResourceCache()->getIcon(iconPaste), nullptr, "Paste");
        fileSubscriptions->subscribe(bar->getClickEvent(commandCopy), this, &ZorvanixFileList::onButton);
        fileSubscriptions->subscribe(bar->getClickEvent(commandPaste), this, &ZorvanixFileList::onButton);
    }
    addRowMenu(fileSubscriptions.get(), listenerOf(this, &ZorvanixFileList::onMenu).get(),
               listenerOf(this, &ZorvanixFileList::onMenuChoice).get());
    RefPtr<EventListener> clipboardChanged = eventFunction<IEvent>([this](IEvent*) { updateButtons(); });
    fileSubscriptions->subscribe(getClipboard()->getChangeEvent(), clipboardChanged);
    updateButtons();
    // Files dropped on a row upload into its folder; rows dragged out come
    // down as files.
    dragDrop = new FileTableDragDrop(objects->getTable(), dropHandler(),
                                     [this](uint32_t rowId) { return folderOf(rowId); });
}

ZorvanixFileList::~ZorvanixFileList() {
    if (dragDrop && getTable())
        dragDrop->detach();
    dragDrop = nullptr;
    fileSubscriptions = nullptr;
    drops = nullptr;
}

void ZorvanixFileList::onSelectionChanged() {
    updateButtons();
}

void ZorvanixFileList::updateButtons() {
    ButtonBar* bar = getTable()->getMainBar();
    if (!bar || getDevice() == BaseObject::noId)
        return;
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    bar->setItemEnabled(commandCopy, !ids.empty());
    bar->setItemEnabled(commandPaste, clipboardHoldsFiles());
}

uint32_t ZorvanixFileList::pasteFolder() {
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    return folderOf(ids.empty() ? BaseObject::noId : ids[0]);
}

uint32_t ZorvanixFileList::folderOf(uint32_t rowId) {
    AMirror* files = getMirror();
    ZorvanixFile* file = files && rowId != BaseObject::noId ? static_cast<ZorvanixFile*>(files->find(rowId)) : nullptr;
    if (!file)
        return BaseObject::noId;
    return file->type == RouterFileType::folder ? file->oid : file->container;
}

void ZorvanixFileList::copySelected() {
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    TransferList* transfers = getSession()->transferList();
    if (ids.empty() || !transfers)
        return;
    // A download names the router file by its object id, as the rows do.
    vector<string> paths = dropHandler()->copyFiles(ids);
    // The files go on the clipboard once their downloads are done.
    if (!paths.empty())
        transfers->setClipboardFiles(paths);
}

void ZorvanixFileList::paste() {
    vector<string> paths = clipboardFilePaths();
    if (paths.empty())
        return;
    dropHandler()->paste(paths, pasteFolder(), false);
}

FileDropHandler* ZorvanixFileList::dropHandler() {
    if (drops)
        return drops.get();
    uint32_t device = getDevice();
    drops = new FileDropHandler(getSession(), fileTypeAny, device);
    RefPtr<AMirror> files = getMirror();
    drops->setNameOf([files, device](uint32_t id) -> string {
        ZorvanixFile* file = files ? static_cast<ZorvanixFile*>(files->find(id)) : nullptr;
        return file && file->deviceID == device ? file->name : string();
    });
    return drops.get();
}

void ZorvanixFileList::onButton(ButtonBarClick* click) {
    if (click->getId() == commandCopy)
        copySelected();
    else if (click->getId() == commandPaste)
        paste();
}

void ZorvanixFileList::onMenu(MenuEvent* event) {
    IMenu* menu = event->getMenu();
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    if (!ids.empty())
        menu->addBitmapItem(commandCopy, "Copy", getResourceCache()->getMenuBitmap(iconCopy));
    if (clipboardHoldsFiles())
        menu->addBitmapItem(commandPaste, "Paste", getResourceCache()->getMenuBitmap(iconPaste));
}

void ZorvanixFileList::onMenuChoice(MenuChoice* choice) {
    if (choice->getId() == commandCopy)
        copySelected();
    else if (choice->getId() == commandPaste)
        paste();
}

namespace {

struct ListBuild {
    ClientSession* session;
    IWindow* parent;
    uint32_t device;
    // The names of the device's interfaces, shared by the panel's lists.
    IEnum* interfaces;
    ConfigView* config;
    IEnum* devices;
};

ObjectTable* started(ZorvanixList* list) {
    list->addToolbar();
    return list->getTable();
}

// The first column of the registration and queue lists: the interface of
// a device's list, the device of a list of every device.
void addPlaceColumn(const ListBuild& b, ObjectTable* t, size_t interfaceOffset, int interfaceWidth) {
    if (b.device == BaseObject::noId)
        t->addColumn(createDeviceCell(cellAt(memberOffset(&ZorvanixObject::deviceID)), b.devices), "Device",
                     ColumnArgs(60));
    else
        t->addColumn(namedCell(interfaceOffset, b.interfaces), "Interface", ColumnArgs(interfaceWidth));
}

ZorvanixList* buildInterfaces(const ListBuild& b) {
    AMirror* mirror = routerInterfaceMirror(b.session->registry());
    if (!mirror)
        return nullptr;
    ZorvanixList* list = new ZorvanixList(b.session, b.parent, mirror, "Zor Interfaces", 1060, b.device,
                                          ZorvanixList::Polling::traffic);
    ObjectTable* t = started(list);
    t->addColumn(text(memberOffset(&BaseObject::name)), "Name", ColumnArgs(95).takesFreeWidth());
    t->addColumn(namedCell(memberOffset(&ZorvanixInterface::type), getEnum(routerInterfaceTypeChoices)), "Type",
                 ColumnArgs(95));
    t->addColumn(number(memberOffset(&ZorvanixInterface::mtu)), "MTU", ColumnArgs(95));
    t->addColumn(quantity(memberOffset(&ZorvanixInterface::answTxB), createBitrate64Convertor()), "Tx Bps",
                 ColumnArgs(60));
    t->addColumn(quantity(memberOffset(&ZorvanixInterface::answRxB), createBitrate64Convertor()), "Rx Bps",
                 ColumnArgs(60));
    t->addColumn(number(memberOffset(&ZorvanixInterface::answTxP)), "Tx Pps", ColumnArgs(60));
    t->addColumn(number(memberOffset(&ZorvanixInterface::answRxP)), "Rx Pps", ColumnArgs(60));
    return list;
}

ZorvanixList* buildIps(const ListBuild& b) {
    AMirror* mirror = sessionMirror<ClientZorvanixIP>(b.session);
    if (!mirror)
        return nullptr;
    ZorvanixList* list =
        new ZorvanixList(b.session, b.parent, mirror, "Zor Ips", 1070, b.device, ZorvanixList::Polling::none);
    list->setGivesDevice(true);
    ObjectTable* t = started(list);
    t->addMemberFilter("Interface", memberOffset(&ZorvanixIP::configuredDevice), b.interfaces, false);
    t->addColumn(createNetworkAddressCell(cellAt(memberOffset(&ZorvanixIP::address))), "Address", ColumnArgs(100));
    t->addColumn(createIpAddressCell(cellAt(memberOffset(&ZorvanixIP::prefix))), "Network", ColumnArgs(95));
    t->addColumn(createIpAddressCell(cellAt(memberOffset(&ZorvanixIP::broad))), "Broadcast", ColumnArgs(95));
    t->addColumn(namedCell(memberOffset(&ZorvanixIP::configuredDevice), b.interfaces), "Interface", ColumnArgs(95));
    t->addAddressMember(memberOffset(&ZorvanixIP::address));
    return list;
}

ZorvanixList* buildRoutes(const ListBuild& b) {
    AMirror* mirror = sessionMirror<ClientZorvanixRoute>(b.session);
    if (!mirror)
        return nullptr;
    ZorvanixList* list =
        new ZorvanixList(b.session, b.parent, mirror, "Zor Routes", 1198, b.device, ZorvanixList::Polling::none);
    list->setGivesDevice(true);
    ObjectTable* t = started(list);
    t->addMemberFilter("Interface", memberOffset(&ZorvanixRoute::devs), b.interfaces, true);
    t->addColumn(createNetworkAddressCell(cellAt(memberOffset(&ZorvanixRoute::dst))), "Destination", ColumnArgs(120));
    t->addColumn(createIpListCell(cellAt(memberOffset(&ZorvanixRoute::gw))), "Gateway", ColumnArgs(95));
    t->addColumn(createOptionalNumberCell(cellAt(memberOffset(&ZorvanixRoute::distance)), 10), "Distance", ColumnArgs(80));
    t->addColumn(text(memberOffset(&ZorvanixRoute::routingMark)), "Routing Mark", ColumnArgs(80));
    t->addColumn(createIpAddressCell(cellAt(memberOffset(&ZorvanixRoute::prefSrc))), "Pref. Source", ColumnArgs(95));
    RefPtr<Convertor> names = createSelectionConvertor(b.interfaces);
    t->addColumn(createListCell(cellAt(memberOffset(&ZorvanixRoute::devs)), names.get()), "Interface", ColumnArgs(100));
    t->addColumn(number(memberOffset(&ZorvanixRoute::scope)), "Scope", ColumnArgs(80).hidden());
    t->addColumn(number(memberOffset(&ZorvanixRoute::targetScope)), "Target Scope", ColumnArgs(80).hidden());
    t->addAddressMember(memberOffset(&ZorvanixRoute::dst));
    t->addAddressMember(memberOffset(&ZorvanixRoute::prefSrc));
    return list;
}

ZorvanixList* buildArps(const ListBuild& b) {
    AMirror* mirror = sessionMirror<ClientZorvanixArp>(b.session);
    if (!mirror)
        return nullptr;
    ZorvanixList* list =
        new ZorvanixList(b.session, b.parent, mirror, "Zor Arps", 1198, b.device, ZorvanixList::Polling::none);
    list->setGivesDevice(true);
    ObjectTable* t = started(list);
    t->addMemberFilter("Interface", memberOffset(&ZorvanixArp::dev), b.interfaces, false);
    t->addColumn(createIpAddressCell(cellAt(memberOffset(&ZorvanixArp::ip))), "IP", ColumnArgs(95));
    t->addColumn(createPhysAddressCell(cellAt(memberOffset(&ZorvanixArp::mac)), b.config), "MAC", ColumnArgs(100));
    t->addColumn(namedCell(memberOffset(&ZorvanixArp::dev), b.interfaces), "Interface", ColumnArgs(80));
    t->addAddressMember(memberOffset(&ZorvanixArp::ip));
    return list;
}

ZorvanixList* buildPackages(const ListBuild& b) {
    if (!sessionMirror<ClientZorvanixPackage>(b.session))
        return nullptr;
    ZorvanixList* list = new ZorvanixPackageList(b.session, b.parent, b.device);
    ObjectTable* t = list->getTable();
    t->addColumn(text(memberOffset(&BaseObject::name)), "Name", ColumnArgs(95).takesFreeWidth());
    t->addColumn(text(memberOffset(&ZorvanixPackage::version)), "Version", ColumnArgs(50));
    t->addColumn(createDateCell(cellAt(memberOffset(&ZorvanixPackage::build)), b.config), "Build Time", ColumnArgs(120));
    t->addColumn(namedCell(memberOffset(&ZorvanixPackage::scheduled), getEnum(packageScheduleChoices)), "Scheduled",
                 ColumnArgs(180));
    return list;
}

ZorvanixList* buildFiles(const ListBuild& b) {
    if (!sessionMirror<ClientZorvanixFile>(b.session))
        return nullptr;
    ZorvanixList* list = new ZorvanixFileList(b.session, b.parent, b.device);
    ObjectTable* t = list->getTable();
    t->addColumn(text(memberOffset(&BaseObject::name)), "Name", ColumnArgs(95).takesFreeWidth());
    t->addColumn(namedCell(memberOffset(&ZorvanixFile::type), getEnum(routerFileTypeChoices)), "Type", ColumnArgs(60));
    RefPtr<Convertor> size = createBytesConvertor();
    t->addColumn(createMemberCell(cellAt(memberOffset(&ZorvanixFile::size)), size.get(),
                                  MemberCellArgs().rightAligned()), "Size",
                 ColumnArgs(60));
    t->addColumn(createDateCell(cellAt(memberOffset(&ZorvanixFile::time)), b.config), "Creation Time", ColumnArgs(120));
    return list;
}

ZorvanixList* buildNeighbors(const ListBuild& b) {
    AMirror* mirror = routerNeighborMirror(b.session->registry());
    if (!mirror)
        return nullptr;
    ZorvanixList* list =
        new ZorvanixList(b.session, b.parent, mirror, "Zor Neighbors", 1028, b.device, ZorvanixList::Polling::none);
    ObjectTable* t = started(list);
    t->addMemberFilter("Interface", memberOffset(&ZorvanixNeighbor::dev), b.interfaces, false);
    t->addColumn(namedCell(memberOffset(&ZorvanixNeighbor::dev), b.interfaces), "Interface", ColumnArgs(70));
    t->addColumn(createIpAddressCell(cellAt(memberOffset(&ZorvanixNeighbor::ip))), "IP", ColumnArgs(100));
    t->addColumn(createPhysAddressCell(cellAt(memberOffset(&ZorvanixNeighbor::mac)), b.config), "MAC", ColumnArgs(105));
    t->addColumn(text(memberOffset(&ZorvanixNeighbor::identity)), "Identity", ColumnArgs(60).takesFreeWidth());
    t->addColumn(text(memberOffset(&ZorvanixNeighbor::version)), "Version", ColumnArgs(60));
    t->addAddressMember(memberOffset(&ZorvanixNeighbor::ip));
    return list;
}

ZorvanixList* buildRegistrations(const ListBuild& b) {
    AMirror* mirror = sessionMirror<ClientZorvanixWirelessRegistration>(b.session);
    if (!mirror)
        return nullptr;
    ZorvanixList* list = new ZorvanixList(b.session, b.parent, mirror, "Zor Registrations", 1028, b.device,
                                          ZorvanixList::Polling::refresh);
    ObjectTable* t = started(list);
    typedef ZorvanixWirelessRegistration R;
    addPlaceColumn(b, t, memberOffset(&R::iface), 70);
    t->addColumn(text(memberOffset(&R::radioName)), "Radio Name", ColumnArgs(60).takesFreeWidth());
    t->addColumn(createPhysAddressCell(cellAt(memberOffset(&R::addr)), b.config), "MAC", ColumnArgs(105));
    t->addColumn(createYesNoCell(cellAt(memberOffset(&R::ap))), "AP", ColumnArgs(30));
    t->addColumn(createYesNoCell(cellAt(memberOffset(&R::wds))), "WDS", ColumnArgs(30));
    t->addColumn(createPairCell(text(memberOffset(&R::txRate)), text(memberOffset(&R::rxRate)), "/"), "Tx/Rx Rate",
                 ColumnArgs(65));
    t->addColumn(createPairCell(createIntegerCell(cellAt(memberOffset(&R::txSignal))),
                                createIntegerCell(cellAt(memberOffset(&R::signal))), "/"),
                 "Tx/Rx Signal", ColumnArgs(65));
    t->addColumn(text(memberOffset(&R::comment)), "Comment", ColumnArgs(100));
    t->addColumn(createIpAddressCell(cellAt(memberOffset(&R::lastIP))), "Last IP", ColumnArgs(100));
    t->addAddressMember(memberOffset(&R::lastIP));
    return list;
}

ZorvanixList* buildQueues(const ListBuild& b) {
    AMirror* mirror = sessionMirror<ClientZorvanixSimpleQueue>(b.session);
    if (!mirror)
        return nullptr;
    ZorvanixList* list = new ZorvanixList(b.session, b.parent, mirror, "Zor Simple Queue", 1198, b.device,
                                          ZorvanixList::Polling::refresh);
    list->setGivesDevice(true);
    ObjectTable* t = started(list);
    typedef ZorvanixSimpleQueue Q;
    addPlaceColumn(b, t, memberOffset(&Q::dev), 60);
    t->addColumn(text(memberOffset(&BaseObject::name)), "Name", ColumnArgs(60).takesFreeWidth());
    t->addColumn(text(memberOffset(&Q::comment)), "Comment", ColumnArgs(100));
    t->addColumn(createStringListCell(cellAt(memberOffset(&Q::flows))), "Packet Marks", ColumnArgs(100).hidden());
    t->addColumn(namedCell(memberOffset(&Q::direction), getEnum(queueDirectionChoices)), "Direction",
                 ColumnArgs(100).hidden());
    t->addColumn(number(memberOffset(&Q::priority)), "Priority", ColumnArgs(100).hidden());
    t->addColumn(createNetworkAddressCell(cellAt(memberOffset(&Q::dst))), "Destination", ColumnArgs(100));
    t->addColumn(createNetworkListCell(cellAt(memberOffset(&Q::srcs))), "Target", ColumnArgs(100));
    const struct {
        size_t offset;
        const char* title;
        int width;
        bool shown;
    } rates[] = {
        {memberOffset(&Q::limitOut), "Rx Limit", 80, false},
        {memberOffset(&Q::limitOutMax), "Rx Limit Max", 80, true},
        {memberOffset(&Q::limitIn), "Tx Limit", 80, false},
        {memberOffset(&Q::limitInMax), "Tx Limit Max", 80, true},
        {memberOffset(&Q::limitTotal), "Total Limit", 80, false},
        {memberOffset(&Q::limitTotalMax), "Total Limit Max", 80, false},
    };
    for (const auto& rate : rates)
        t->addColumn(quantity(rate.offset, createBitrateConvertor()), rate.title,
                     ColumnArgs(rate.width).hidden(!rate.shown));
    t->addColumn(bytes64(memberOffset(&Q::bytesOut)), "Rx Bytes", ColumnArgs(60));
    t->addColumn(bytes64(memberOffset(&Q::bytesIn)), "Tx Bytes", ColumnArgs(60));
    t->addColumn(bytes64(memberOffset(&Q::bytesTotal)), "Total Bytes", ColumnArgs(60).hidden());
    t->addColumn(number(memberOffset(&Q::packetsOut)), "Rx Packets", ColumnArgs(80));
    t->addColumn(number(memberOffset(&Q::packetsIn)), "Tx Packets", ColumnArgs(80));
    t->addColumn(number(memberOffset(&Q::packetsTotal)), "Total Packets", ColumnArgs(80).hidden());
    const struct {
        size_t offset;
        const char* title;
        bool shown;
    } averages[] = {
        {memberOffset(&Q::bpsOut), "Rx Avg. Rate", true},   {memberOffset(&Q::bpsIn), "Tx Avg. Rate", true},
        {memberOffset(&Q::bpsTotal), "Total Avg. Rate", false},
    };
    for (const auto& average : averages)
        t->addColumn(quantity(average.offset, createBitrateConvertor()), average.title,
                     ColumnArgs(80).hidden(!average.shown));
    t->addColumn(number(memberOffset(&Q::ppsOut)), "Rx Avg. Packet Rate", ColumnArgs(80).hidden());
    t->addColumn(number(memberOffset(&Q::ppsIn)), "Tx Avg. Packet Rate", ColumnArgs(80).hidden());
    t->addColumn(number(memberOffset(&Q::ppsTotal)), "Total Avg. Packet Rate", ColumnArgs(80).hidden());
    return list;
}

ZorvanixList* buildLeases(const ListBuild& b) {
    AMirror* mirror = sessionMirror<ClientZorvanixDhcpLease>(b.session);
    if (!mirror)
        return nullptr;
    ZorvanixList* list = new ZorvanixList(b.session, b.parent, mirror, "Zor Dhcp Leases", 1192, b.device,
                                          ZorvanixList::Polling::none);
    ObjectTable* t = started(list);
    typedef ZorvanixDhcpLease L;
    t->addColumn(text(memberOffset(&L::comment)), "Comment", ColumnArgs(95));
    t->addColumn(createPhysAddressCell(cellAt(memberOffset(&L::hwaddr)), b.config), "MAC Address", ColumnArgs(95));
    t->addColumn(createIpAddressCell(cellAt(memberOffset(&L::ip))), "Address", ColumnArgs(95));
    t->addColumn(namedCell(memberOffset(&L::state), getEnum(leaseStateChoices)), "Status", ColumnArgs(95));
    t->addColumn(createIpAddressCell(cellAt(memberOffset(&L::activeIp))), "Active Address", ColumnArgs(95));
    t->addColumn(createPhysAddressCell(cellAt(memberOffset(&L::activeHwaddr)), b.config), "Active MAC Address",
                 ColumnArgs(95));
    t->addColumn(text(memberOffset(&L::activeHostName)), "Active Host Name", ColumnArgs(95).takesFreeWidth());
    t->addAddressMember(memberOffset(&L::ip));
    t->addAddressMember(memberOffset(&L::activeIp));
    return list;
}

struct ListKind {
    const char* tab;
    ZorvanixList* (*build)(const ListBuild& b);
};

const ListKind listKinds[] = {
    {"Interface", &buildInterfaces},  {"Ip", &buildIps},
    {"Route", &buildRoutes},          {"Arp", &buildArps},
    {"Package", &buildPackages},      {"File", &buildFiles},
    {"Neighbor", &buildNeighbors},    {"Registration Table", &buildRegistrations},
    {"Simple Queue", &buildQueues},   {"Dhcp Lease", &buildLeases},
};

IEnum* deviceRows(ClientSession* session) {
    AMirror* devices = sessionMirror<Device>(session);
    return devices ? devices->enumeration() : getEmptyEnum();
}

}  // namespace

ZorvanixDevicePanel::ZorvanixDevicePanel(ClientSession* session, IWindow* parent, uint32_t deviceId)
    : TabbedPanel(parent) {
    IWindow* inside = tabs() ? tabs()->getWindow() : nullptr;
    if (!inside)
        return;
    // Hidden until the owner shows the panel, so no tab polls before.
    TabbedPanel::setVisible(false);
    // The interface list's own fetch brings the names every list shows.
    interfaces = routerObjectNames(routerInterfaceMirror(session->registry()), deviceId, BaseObject::noId);
    config = createSessionConfigView(session);
    ListBuild build = {session, inside, deviceId, interfaces.get(), config.get(), deviceRows(session)};
    for (const ListKind& kind : listKinds) {
        RefPtr<ZorvanixList> list = kind.build(build);
        if (!list)
            continue;
        list->addNotesColumn();
        lists.push_back(list.get());
        addTab(kind.tab, list.get());
    }
}

ZorvanixDevicePanel::~ZorvanixDevicePanel() {
    for (ZorvanixList* list : lists)
        list->setVisible(false);
    lists.clear();
    interfaces = nullptr;
    config = nullptr;
}

void ZorvanixDevicePanel::refetchAll() {
    for (ZorvanixList* list : lists)
        list->fetch();
}

RefPtr<IPaneContent> createZorvanixPanel(ClientSession* session, IWindow* parent, uint32_t deviceId) {
    return new ZorvanixDevicePanel(session, parent, deviceId);
}

void refetchZorvanixPanel(IPaneContent* panel) {
    if (panel)
        static_cast<ZorvanixDevicePanel*>(panel)->refetchAll();
}

RefPtr<ZorvanixList> createZorvanixList(ClientSession* session, IWindow* parent, const char* tab, uint32_t deviceId) {
    RefPtr<ConfigView> config = createSessionConfigView(session);
    RefPtr<IEnum> interfaces = routerObjectNames(routerInterfaceMirror(session->registry()), deviceId, BaseObject::noId);
    ListBuild build = {session, parent, deviceId, interfaces.get(), config.get(), deviceRows(session)};
    for (const ListKind& kind : listKinds) {
        if (string(kind.tab) != tab)
            continue;
        ZorvanixList* list = kind.build(build);
        if (list)
            list->addNotesColumn();
        return list;
    }
    return nullptr;
}
