#include "gui/win32.h"

#include "client/views/objectlists.h"

#include "base/addressconvertors.h"
#include "base/configview.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "client/framework/captionview.h"
#include "client/framework/clientcells.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/panecontent.h"
#include "client/framework/panelview.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/framework/switchview.h"
#include "client/views/chartslots.h"
#include "client/views/clientobjects.h"
#include "client/views/rowcells.h"
#include "client/views/sessionlists.h"
#include "client/views/snmppanel.h"
#include "client/views/settingschoices.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "common/routertypes.h"
#include "common/snmprowtypes.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/formpane.h"
#include "gui/infoview.h"
#include "gui/multiview.h"
#include "gui/tabbedpane.h"

namespace {

// The slot of a mastering type's interface row and list; -1 for a simple
// link.
int interfaceSlot(uint32_t mastering) {
    if (mastering == LinkMasteringType::snmp)
        return 0;
    return mastering == LinkMasteringType::zorvanix ? 1 : -1;
}

RefPtr<ObjectFilter> endFilter(NetworkMapElement* end) {
    if (!end || end->type != MapElementType::item)
        return nullptr;
    if (end->itemType == MapItemType::device)
        return fieldEqualsFilter(memberOffset(&BaseObject::id), end->itemID);
    if (end->itemType == MapItemType::submap)
        return listContainsFilter(memberOffset(&Device::netMapIDs), end->itemID);
    return nullptr;
}

template <class List>
RefPtr<IPaneContent> listContent(ClientSession* session, IWindow* parent, ObjectList*) {
    return session ? new List(session, parent) : nullptr;
}

RefPtr<IPaneContent> linksContent(ClientSession* session, IWindow* parent, ObjectList*) {
    return session ? new LinksPanel(session, parent) : nullptr;
}

// An editor with Remove and Notes.
class PlainEditor : public ObjectWindow {
public:
    PlainEditor(ClientSession* session, IBase* parent, ObjectWindowArgs args)
        : ObjectWindow(parent, args.removable().notes(session)) {
        setTracker(session->windowSettings());
    }
};

RefPtr<IBase> networkEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    PlainEditor* editor = new PlainEditor(session, parent, ObjectWindowArgs(mirror, session->confirmer(), objects));
    Network* working = static_cast<Network*>(editor->getEdit()->getWorkingCopy());
    editor->addMemberView(createTextFieldView("Name", &working->name, 0, 255), memberOffset(&BaseObject::name));
    RefPtr<ListAccessor> ranges = createRangeListAccessor();
    RefPtr<Convertor> subnet = createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact());
    editor->addMemberView(createMultiTextView("Subnets", &working->subnets, ranges.get(), subnet.get(), 0, 10),
                          memberOffset(&Network::subnets));
    editor->load();
    return editor;
}

RefPtr<IBase> linkEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new LinkWindow(session, parent, mirror, objects);
}

RefPtr<IBase> linkTypeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    PlainEditor* editor = new PlainEditor(
        session, parent, ObjectWindowArgs(mirror, session->confirmer(), objects).copies(sessionCopyOpener(session)));
    LinkType* working = static_cast<LinkType*>(editor->getEdit()->getWorkingCopy());
    editor->addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    editor->addMemberView(createComboView("Style", &working->style, getEnum(linkTypeStyleChoices)),
                          memberOffset(&LinkType::style));
    editor->addMemberView(createNumberFieldView("Thickness", &working->thickness, 10, 1, 100),
                          memberOffset(&LinkType::thickness));
    // The interface types, then "any" (-1).
    RefPtr<IEnum> snmpTypes = createJoinedEnum(getEnum(snmpInterfaceTypeChoices), getSingleItemEnum("any", -1));
    editor->addMemberView(createComboView("Snmp Type", &working->snmpType, snmpTypes.get()),
                          memberOffset(&LinkType::snmpType));
    editor->addMemberView(createU64FieldView("Snmp Speed", &working->snmpSpeed), memberOffset(&LinkType::snmpSpeed));
    editor->load();
    return editor;
}

RefPtr<IBase> addressListEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new AddressListWindow(session, parent, mirror, objects);
}

RefPtr<IBase> addressListEntryEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    PlainEditor* editor = new PlainEditor(
        session, parent, ObjectWindowArgs(mirror, session->confirmer(), objects).copies(sessionCopyOpener(session)));
    AddressListEntry* working = static_cast<AddressListEntry*>(editor->getEdit()->getWorkingCopy());
    editor->addMemberView(
        createIpRangeFieldView("Address", &working->address, AddressArgs().zeroAllowed().exact()),
        memberOffset(&AddressListEntry::address));
    editor->load();
    return editor;
}

RefPtr<IBase> functionEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    PlainEditor* editor = new PlainEditor(
        session, parent, ObjectWindowArgs(mirror, session->confirmer(), objects).copies(sessionCopyOpener(session)));
    Function* working = static_cast<Function*>(editor->getEdit()->getWorkingCopy());
    RefPtr<Convertor> text = createTextConvertor();
    if (working->builtin) {
        editor->addMemberView(createTextInfoView("Name", &working->name), memberOffset(&BaseObject::name));
        editor->addMemberView(createInfoView("Description", &working->descr, text.get(), 50, 6),
                              memberOffset(&Function::descr));
    } else {
        editor->addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
        editor->addMemberView(createTextFieldView("Description", &working->descr, 0, 0xFFFFFFFFu),
                              memberOffset(&Function::descr));
        editor->addMemberView(createFieldView("Code", &working->code, text.get(), 50, 8, false, nullptr),
                              memberOffset(&Function::code));
    }
    editor->load();
    return editor;
}

RefPtr<IBase> panelEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new PanelEditor(session, parent, mirror, objects);
}

struct Registration {
    const char* type;
    ContentFactory content;
    bool listed;
    EditorFactory editor;
};

const Registration registrations[] = {
    {"Network", &listContent<NetworkList>, true, &networkEditor},
    {"Link", &linksContent, true, &linkEditor},
    {"Link Type", &listContent<LinkTypeList>, false, &linkTypeEditor},
    {"Address List Entry", nullptr, true, &addressListEntryEditor},
    {"Address List", &listContent<AddressListList>, true, &addressListEditor},
    {"Log Entry", &listContent<LogEntryList>, true, nullptr},
    {"Function", &listContent<FunctionList>, true, &functionEditor},
    {"Panel", &listContent<PanelList>, true, &panelEditor},
};

}  // namespace

RefPtr<ObjectFilter> linkEndsFilter(NetworkMapElement* from, NetworkMapElement* to) {
    RefPtr<ObjectFilter> first = endFilter(from);
    RefPtr<ObjectFilter> second = endFilter(to);
    if (first && second)
        return orFilter(first.get(), second.get());
    return first ? first : second;
}

RefPtr<ObjectFilter> linkDeviceFilter(ClientSession* session, uint32_t linkElementId) {
    AMirror* elements = sessionMirror<NetworkMapElement>(session);
    NetworkMapElement* line = elements ? static_cast<NetworkMapElement*>(elements->find(linkElementId)) : nullptr;
    if (!line)
        return nullptr;
    return linkEndsFilter(static_cast<NetworkMapElement*>(elements->find(line->linkFrom)),
                          static_cast<NetworkMapElement*>(elements->find(line->linkTo)));
}

NetworkList::NetworkList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<Network>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Networks", TypeListWindow::ClipboardReader(), session) {
    ObjectTable* objects = getTable();
    IEnum* maps = mirrorRows(sessionMirror<NetworkMap>(session));
    objects->addMemberFilter("Map", memberOffset(&Network::netMapID), maps, false);
    addToolbar();
    objects->addColumn(nameCell(), "Name", ColumnArgs(100).takesFreeWidth());
    RefPtr<ListAccessor> ranges = createRangeListAccessor();
    RefPtr<Convertor> subnets =
        createListConvertor(ranges.get(), createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact()));
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&Network::subnets)), subnets.get()),
                       "Subnets", ColumnArgs(220));
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Network::netMapID)), maps), "Map", ColumnArgs(100));
    addNotesColumn();
}

LinkList::LinkList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<Link>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Links", TypeListWindow::ClipboardReader(), session) {
    ObjectTable* objects = getTable();
    IEnum* maps = mirrorRows(sessionMirror<NetworkMap>(session));
    IEnum* devices = mirrorRows(sessionMirror<Device>(session));
    objects->addMemberFilter("Type", memberOffset(&Link::masteringType), getEnum(linkMasteringTypeChoices), false);
    objects->addMemberFilter("Map", memberOffset(&Link::netMapID), maps, false);
    addToolbar();
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Link::masterDevice)), devices), "Device",
                       ColumnArgs(100).takesFreeWidth());
    objects->addDeviceMember(memberOffset(&Link::masterDevice));
    RefPtr<Convertor> mastering = createSelectionConvertor(getEnum(linkMasteringTypeChoices));
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&Link::masteringType)), mastering.get()),
                       "Mastering Type", ColumnArgs(100));
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Link::netMapID)), maps), "Map", ColumnArgs(100));
    addNotesColumn();
}

LinkTypeList::LinkTypeList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<LinkType>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Link Types", TypeListWindow::ClipboardReader(), session) {
    addToolbar();
    getTable()->addColumn(nameCell(), "Name", ColumnArgs(100).takesFreeWidth());
    addNotesColumn();
}

LinksPanel::LinksPanel(ClientSession* session, IWindow* parent) : TabbedPanel(parent) {
    if (!tabs())
        return;
    IWindow* page = tabs()->getWindow();
    addTab("Links", new LinkList(session, page));
    addTab("Types", new LinkTypeList(session, page));
}

AddressListList::AddressListList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<AddressList>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Address Lists", TypeListWindow::ClipboardReader(), session) {
    addToolbar();
    getTable()->addColumn(nameCell(), "Name", ColumnArgs(150).takesFreeWidth());
    addNotesColumn();
}

AddressListEntryList::AddressListEntryList(ClientSession* session, IWindow* parent, BaseObject* list)
    : TypeListWindow(parent, sessionMirror<AddressListEntry>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), list ? list->name.c_str() : "Address List Entries",
                     TypeListWindow::ClipboardReader(), session),
      session(session),
      listId(list ? list->id : BaseObject::noId) {
    ObjectTable* objects = getTable();
    objects->setBaseFilter(fieldEqualsFilter(memberOffset(&AddressListEntry::listID), listId).get());
    addToolbar();
    objects->addColumn(createIpRangeCell(uint32_t(memberOffset(&AddressListEntry::address))), "Address",
                       ColumnArgs(150));
    addNotesColumn();
}

void AddressListEntryList::addObject() {
    AMirror* mirror = sessionMirror<AddressListEntry>(session.get());
    ObjectOpener* opener = getObjectOpener(session.get());
    if (!mirror || !opener)
        return;
    RefPtr<AddressListEntry> made = static_cast<AddressListEntry*>(mirror->createObject().get());
    made->listID = listId;
    opener->openObject(mirror, made.get(), getBody());
}

FunctionList::FunctionList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<ClientFunction>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Functions", TypeListWindow::ClipboardReader(), session) {
    addToolbar();
    ObjectTable* objects = getTable();
    objects->addColumn(nameCell(), "Name", ColumnArgs(150));
    objects->addColumn(createTextCell(uint32_t(memberOffset(&Function::error))), "Error", ColumnArgs(150));
    objects->addColumn(createTextCell(uint32_t(memberOffset(&Function::descr))), "Description",
                       ColumnArgs(300).takesFreeWidth());
    addNotesColumn();
}

PanelList::PanelList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<Panel>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Panels", TypeListWindow::ClipboardReader(), session) {
    addToolbar();
    getTable()->addColumn(nameCell(), "Name", ColumnArgs(150).takesFreeWidth());
    addNotesColumn();
}

LogEntryList::LogEntryList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<LogEntry>(session), session->confirmer(), sessionRootView(session),
                     getObjectOpener(session), "Log", TypeListWindow::ClipboardReader(), session) {
    addToolbar();
    ObjectTable* objects = getTable();
    RefPtr<ConfigView> config = createSessionConfigView(session);
    objects->addColumn(createDateCell(uint32_t(memberOffset(&LogEntry::time)), config.get()), "Time", ColumnArgs(120));
    objects->addColumn(nameCell(), "Message", ColumnArgs(400).takesFreeWidth());
    addNotesColumn();
}

LinkWindow::LinkWindow(ClientSession* owner, IBase* parent, AMirror* mirror, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(mirror, owner->confirmer(), objects).tabbed().removable().notes(owner)),
      session(owner) {
    setTracker(session->windowSettings());
    Link* working = static_cast<Link*>(getEdit()->getWorkingCopy());
    ObjectForm* form = getForm();
    RefPtr<ObjectFilter> admitted = linkDeviceFilter(session, working->netMapElementID);
    IEnum* all = mirrorRows(sessionMirror<Device>(session));
    RefPtr<IEnum> offered = admitted ? filterEnum(all, admitted.get()) : RefPtr<IEnum>(all);
    devices = offered.get();
    form->addPage("General", 1);
    RefPtr<IEnum> choices = prependEnumItem(offered.get(), -1, "none");
    deviceView = createComboView("Device", &working->masterDevice, choices.get());
    addMemberView(deviceView.get(), memberOffset(&Link::masterDevice));
    RefPtr<View> mastering =
        createRadioView("Mastering Type", &working->masteringType, getEnum(linkMasteringTypeChoices), true);
    addMemberView(mastering.get(), memberOffset(&Link::masteringType));
    SwitchView* interfaces = form->addChoiceSwitch(mastering.get());
    // The lists hold the device's interfaces before their boxes exist: a
    // box that fills later picks an item itself, as if the user had.
    for (RefPtr<SwitchableEnum>& list : interfaceLists)
        list = new SwitchableEnum;
    showInterfacesOf(working->masterDevice);
    for (LinkMasteringType kind : {LinkMasteringType::snmp, LinkMasteringType::zorvanix}) {
        int slot = interfaceSlot(uint32_t(kind));
        interfaceViews[slot] =
            createComboView("Interface", &working->masterInterface, interfaceLists[slot].get());
        interfaces->addPage(uint32_t(kind));
        interfaces->addView(interfaceViews[slot].get());
    }
    addMemberView(createU64FieldView("Speed", &working->speed), memberOffset(&Link::speed));
    RefPtr<IEnum> types = createMirrorChoices(sessionMirror<LinkType>(session), "unknown");
    addMemberView(createComboView("Type", &working->typeID, types.get()), memberOffset(&Link::typeID));
    form->addPage("History", 1);
    addMemberView(createCheckView("Graph Bit Rate", &working->history), memberOffset(&Link::history));
    // The traffic the server graphs for a stored link, sent and received.
    if (!objects->isMultiple() && !getEdit()->isNew()) {
        FormPane* pane = form->getFormPane();
        history = getViewCharts()->createSourcesChart(session, pane->getWindow(),
                                                      vector<uint32_t>{working->txDataSourceID,
                                                                       working->rxDataSourceID});
        if (IWindow* chart = history ? contentWindow(history.get()) : nullptr) {
            chart->setRect(nullptr, Rect(0, 0, 420, 240), 0);
            form->addWidget(chart);
        }
    }
    if (IChoiceView* choice = queryInterface<IChoiceView>(deviceView.get()))
        deviceSubscription = subscribe(choice->getChangeEvent(), this, &LinkWindow::onDeviceChange);
    load();
}

LinkWindow::~LinkWindow() {
    history = nullptr;
    deviceSubscription = nullptr;
    for (RefPtr<SwitchableEnum>& list : interfaceLists)
        if (list)
            list->setEnum(nullptr);
}

void LinkWindow::onDeviceChange(IEvent*) {
    if (isClosed()) {
        // The cached interface lists go with the window.
        deviceSubscription = nullptr;
        for (RefPtr<SwitchableEnum>& list : interfaceLists)
            list->setEnum(nullptr);
        return;
    }
    if (IChoiceView* choice = queryInterface<IChoiceView>(deviceView.get()))
        showInterfacesOf(choice->getValue());
}

void LinkWindow::showInterfacesOf(uint32_t device) {
    if (device == shownDevice)
        return;
    shownDevice = device;
    showLinkInterfaces(session, device, interfaceLists[interfaceSlot(uint32_t(LinkMasteringType::snmp))].get(),
                       interfaceLists[interfaceSlot(uint32_t(LinkMasteringType::zorvanix))].get());
}

void showLinkInterfaces(ClientSession* session, uint32_t device, SwitchableEnum* snmp, SwitchableEnum* router) {
    if (device == BaseObject::noId) {
        snmp->setEnum(nullptr);
        router->setEnum(nullptr);
        return;
    }
    RefPtr<IEnum> snmpRows = getSnmpInterfaceEnum(session, device);
    snmp->setEnum(snmpRows.get());
    AMirror* routerRows = sessionMirror<ZorvanixInterface>(session);
    RefPtr<ObjectFilter> ofDevice = fieldEqualsFilter(memberOffset(&ZorvanixObject::deviceID), device);
    RefPtr<IEnum> routerList =
        routerRows ? filterEnum(mirrorRows(routerRows), ofDevice.get()) : RefPtr<IEnum>(getEmptyEnum());
    router->setEnum(routerList.get());
}

vector<uint32_t> LinkWindow::offeredInterfaces(uint32_t mastering) {
    vector<uint32_t> ids;
    int slot = interfaceSlot(mastering);
    if (slot < 0)
        return ids;
    IEnum* items = interfaceLists[slot].get();
    for (BaseObject* item = items->next(nullptr); item; item = items->next(item))
        ids.push_back(item->getId());
    return ids;
}

vector<uint32_t> LinkWindow::offeredDevices() {
    vector<uint32_t> ids;
    IEnum* items = static_cast<IEnum*>(devices.get());
    for (BaseObject* item = items ? items->next(nullptr) : nullptr; item; item = items->next(item))
        ids.push_back(item->id);
    return ids;
}

AddressListWindow::AddressListWindow(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(mirror, session->confirmer(), objects)
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    BaseObject* working = getEdit()->getWorkingCopy();
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    // A list the server does not know yet has no entries to show.
    if (!objects->isMultiple() && !getEdit()->isNew()) {
        ObjectForm* form = getForm();
        FormPane* pane = form->getFormPane();
        entries = new AddressListEntryList(session, pane->getWindow(), objects->at(0));
        IWindow* list = contentWindow(entries.get());
        list->setRect(nullptr, Rect(0, 0, 360, 200), 0);
        form->addView(createCaptionView("Elements", list));
        form->addWidget(list);
    }
    load();
}

AddressListWindow::~AddressListWindow() {
    entries = nullptr;
}

PanelEditor::PanelEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(mirror, session->confirmer(), objects)
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    Panel* working = static_cast<Panel*>(getEdit()->getWorkingCopy());
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    addMemberView(createTextInfoView("Admin", &working->admin), memberOffset(&Panel::admin));
    // A panel that belongs to a user is locked by that user alone.
    if (working->admin.empty()) {
        lockedRow = true;
        addMemberView(createCheckView("Locked", &working->locked), memberOffset(&Panel::locked));
    }
    addMemberView(createCheckView("Title Bars", &working->titleBars), memberOffset(&Panel::titleBars));
    // One stored panel shows itself below its rows, as the server has it.
    if (!objects->isMultiple() && !getEdit()->isNew()) {
        ObjectForm* form = getForm();
        preview = new PanelView(session, form->getFormPane()->getWindow(), static_cast<Panel*>(objects->at(0)));
        if (IWindow* shown = contentWindow(preview.get())) {
            preview->setPreferredSize(Point(420, 280));
            form->addWidget(shown);
        } else {
            preview = nullptr;
        }
    }
    load();
}

PanelEditor::~PanelEditor() {
    preview = nullptr;
}

void registerObjectLists() {
    ContentTypeRegistry* contents = getContentTypeRegistry();
    for (const Registration& entry : registrations) {
        if (entry.content)
            contents->registerType(entry.type, entry.content, entry.listed);
        if (entry.editor)
            registerObjectEditor(entry.type, entry.editor);
    }
}

void unregisterObjectLists() {
    ContentTypeRegistry* contents = getContentTypeRegistry();
    for (const Registration& entry : registrations) {
        if (entry.content)
            contents->registerType(entry.type, &createTypeListContent, entry.listed);
        if (entry.editor)
            registerObjectEditor(entry.type, nullptr);
    }
}
