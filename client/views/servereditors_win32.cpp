#include "gui/win32.h"

#include "client/views/servereditors.h"

#include "base/enum.h"
#include "base/objectinterface.h"
#include "client/framework/addressactionview.h"
#include "client/framework/convertorviews.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/framework/switchview.h"
#include "client/session/clientsession.h"
#include "client/views/sessionlists.h"
#include "client/views/templatetextfield.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "common/templatecontext.h"
#include "common/templatevariableset.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/optview.h"
#include "net/snmpprofile.h"

AgentWindow::AgentWindow(ClientSession* session, IBase* owner, AMirror* agents, ObjectArray* objects)
    : ObjectWindow(owner, ObjectWindowArgs(agents, session->confirmer(), objects)
                              .copies(sessionCopyOpener(session))
                              .removable()
                              .notes(session)) {
    setTracker(session->windowSettings());
    Agent* working = static_cast<Agent*>(getEdit()->getWorkingCopy());
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    addMemberView(createCheckView("Enabled", &working->enabled), memberOffset(&Agent::enabled));
    addMemberView(createAddressActionView("Address", &working->address, session, true),
                  memberOffset(&Agent::address));
    addMemberView(createNumberFieldView("Port", &working->port, 10, 1, 65535), memberOffset(&Agent::port));
    addMemberView(createTextFieldView("User Name", &working->user, 1, 255), memberOffset(&Agent::user));
    addMemberView(createPasswordFieldView("Password", &working->pwd), memberOffset(&Agent::pwd));
    addMemberView(createCheckView("Secure Mode", &working->secure), memberOffset(&Agent::secure));
    load();
}

SnmpProfileWindow::SnmpProfileWindow(ClientSession* session, IBase* owner, AMirror* profiles, ObjectArray* objects)
    : ObjectWindow(owner, ObjectWindowArgs(profiles, session->confirmer(), objects)
                              .copies(sessionCopyOpener(session))
                              .removable()
                              .notes(session)) {
    setTracker(session->windowSettings());
    SnmpProfile* working = static_cast<SnmpProfile*>(getEdit()->getWorkingCopy());
    ObjectForm* form = getForm();
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    RefPtr<View> version = createRadioView("Version", &working->version, getEnum(snmpProfileVersionChoices), true);
    addMemberView(version.get(), memberOffset(&SnmpProfile::version));
    versions = form->addChoiceSwitch(version.get());
    // Each page has rows of its own over the shared members: only the page
    // shown is stored.
    for (SnmpProfileVersion page : {SnmpProfileVersion::v1, SnmpProfileVersion::v2c}) {
        versions->addPage(uint32_t(page));
        RefPtr<View> port = createNumberFieldView("Port", &working->port, 10, 1, 65535);
        versions->addView(port.get(), "");
        addMemberOffset(port.get(), memberOffset(&SnmpProfile::port));
        RefPtr<View> community = createTextFieldView("Community", &working->community, 1, 255);
        versions->addView(community.get(), "");
        addMemberOffset(community.get(), memberOffset(&SnmpProfile::community));
    }
    versions->addPage(uint32_t(SnmpProfileVersion::v3));
    RefPtr<View> port = createNumberFieldView("Port", &working->port, 10, 1, 65535);
    versions->addView(port.get(), "");
    addMemberOffset(port.get(), memberOffset(&SnmpProfile::port));
    RefPtr<View> user = createTextFieldView("User Name", &working->community, 1, 255);
    versions->addView(user.get(), "");
    addMemberOffset(user.get(), memberOffset(&SnmpProfile::community));
    RefPtr<View> securityRow =
        createRadioView("Security", &working->v3Security, getEnum(snmpProfileV3SecurityChoices), true);
    versions->addView(securityRow.get(), "");
    addMemberOffset(securityRow.get(), memberOffset(&SnmpProfile::v3Security));
    security = versions->addChoiceSwitch(securityRow.get());
    security->addPage(uint32_t(SnmpProfileV3Security::none));
    for (SnmpProfileV3Security page : {SnmpProfileV3Security::authorize, SnmpProfileV3Security::privacy}) {
        security->addPage(uint32_t(page));
        RefPtr<View> method =
            createRadioView("Auth Method", &working->v3AuthMethod, getEnum(snmpProfileV3AuthMethodChoices), true);
        security->addView(method.get(), "");
        addMemberOffset(method.get(), memberOffset(&SnmpProfile::v3AuthMethod));
        RefPtr<View> password = createPasswordFieldView("Auth Password", &working->v3AuthPassword);
        security->addView(password.get(), "");
        addMemberOffset(password.get(), memberOffset(&SnmpProfile::v3AuthPassword));
        if (page == SnmpProfileV3Security::privacy) {
            RefPtr<View> crypt = createRadioView("Crypt Method", &working->v3CryptMethod,
                                                 getEnum(snmpProfileV3CryptMethodChoices), true);
            security->addView(crypt.get(), "");
            addMemberOffset(crypt.get(), memberOffset(&SnmpProfile::v3CryptMethod));
            RefPtr<View> cryptPassword = createPasswordFieldView("Crypt Password", &working->v3CryptPassword);
            security->addView(cryptPassword.get(), "");
            addMemberOffset(cryptPassword.get(), memberOffset(&SnmpProfile::v3CryptPassword));
        }
    }
    addMemberView(createNumberSelectField("Tries", &working->tryCount, session, 1, 100, false, vector<uint32_t>()),
                  memberOffset(&SnmpProfile::tryCount));
    addMemberView(
        createNumberSelectField("Try Timeout", &working->tryTimeout, session, 10, 10000, false, vector<uint32_t>()),
        memberOffset(&SnmpProfile::tryTimeout), "ms");
    load();
}

namespace {

// The rule members both rule types share, by offset.
struct RuleMembers {
    bool* srcSet;
    bool* srcNot;
    AddressRange* src;
    uint32_t* action;
    uint32_t* notifyID;
    size_t srcSetOffset, srcNotOffset, srcOffset, actionOffset, notifyOffset;
};

}  // namespace

RuleWindow::RuleWindow(ClientSession* session, IBase* owner, AMirror* rules, ObjectArray* objects, bool trap)
    : ObjectWindow(owner, ObjectWindowArgs(rules, session->confirmer(), objects)
                              .copies(sessionCopyOpener(session))
                              .removable()
                              .notes(session)) {
    setTracker(session->windowSettings());
    ObjectForm* form = getForm();
    BaseObject* object = getEdit()->getWorkingCopy();
    RuleMembers members;
    if (trap) {
        SnmpTrapRule* rule = static_cast<SnmpTrapRule*>(object);
        members = {&rule->srcSet,
                   &rule->srcNot,
                   &rule->src,
                   &rule->action,
                   &rule->notifyID,
                   memberOffset(&SnmpTrapRule::srcSet),
                   memberOffset(&SnmpTrapRule::srcNot),
                   memberOffset(&SnmpTrapRule::src),
                   memberOffset(&SnmpTrapRule::action),
                   memberOffset(&SnmpTrapRule::notifyID)};
    } else {
        SyslogRule* rule = static_cast<SyslogRule*>(object);
        members = {&rule->srcSet,
                   &rule->srcNot,
                   &rule->src,
                   &rule->action,
                   &rule->notifyID,
                   memberOffset(&SyslogRule::srcSet),
                   memberOffset(&SyslogRule::srcNot),
                   memberOffset(&SyslogRule::src),
                   memberOffset(&SyslogRule::action),
                   memberOffset(&SyslogRule::notifyID)};
    }
    // "Not" in front of the range; the row is optional by srcSet.
    RefPtr<View> range = createIpRangeFieldView("Source Address", members.src, AddressArgs().zeroAllowed());
    RefPtr<View> source = createNegationView(members.srcNot, range.get());
    addOptionalMemberView(members.srcSet, members.srcSetOffset, source.get(),
                          {members.srcNotOffset, members.srcOffset});
    if (!trap) {
        SyslogRule* rule = static_cast<SyslogRule*>(object);
        RefPtr<View> pattern = createRegexFieldView("Regexp", &rule->regexp);
        RefPtr<View> negated = createNegationView(&rule->regexpNot, pattern.get());
        addOptionalMemberView(&rule->regexpSet, memberOffset(&SyslogRule::regexpSet), negated.get(),
                              {memberOffset(&SyslogRule::regexpNot), memberOffset(&SyslogRule::regexp)});
    }
    IEnum* actionChoices = getEnum(syslogRuleActionChoices);
    RefPtr<View> action = trap ? RefPtr<View>(createComboView("Action", members.action, actionChoices))
                               : RefPtr<View>(createRadioView("Action", members.action, actionChoices, true));
    addMemberView(action.get(), members.actionOffset);
    actions = form->addChoiceSwitch(action.get());
    AMirror* notifications = getMirror<Notification>(session->registry());
    for (SyslogRuleAction page : {SyslogRuleAction::accept, SyslogRuleAction::passthrough}) {
        actions->addPage(uint32_t(page));
        RefPtr<View> notify = createObjectChoiceView("Notification", members.notifyID, session, notifications,
                                                     notifications ? notifications->enumeration() : getEmptyEnum());
        actions->addView(notify.get(), "");
        addMemberOffset(notify.get(), members.notifyOffset);
    }
    actions->addPage(uint32_t(SyslogRuleAction::drop));
    load();
}

ToolWindow::ToolWindow(ClientSession* session, IBase* owner, AMirror* tools, ObjectArray* objects)
    : ObjectWindow(owner, ObjectWindowArgs(tools, session->confirmer(), objects)
                              .copies(sessionCopyOpener(session))
                              .removable()
                              .notes(session)) {
    setTracker(session->windowSettings());
    Tool* working = static_cast<Tool*>(getEdit()->getWorkingCopy());
    bool editable = getEdit()->isNew() || working->type == ToolType::execute;
    if (editable)
        working->type = uint32_t(ToolType::execute);
    getForm()->addView(
        createInfoView("Type", &working->type, createSelectionConvertor(getEnum(toolTypeChoices)), 0, 0));
    if (editable) {
        addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
        TemplateContext* context = session->templateContext();
        addMemberView(createTemplateTextField("Command", &working->command,
                                              context ? context->devicesWithType() : nullptr),
                      memberOffset(&Tool::command));
        if (working->deviceID == BaseObject::noId) {
            MirrorRegistry* registry = session->registry();
            AMirror* types = getMirror<DeviceType>(registry);
            AMirror* devices = getMirror<Device>(registry);
            RefPtr<IEnum> joined = createJoinedEnum(types ? types->enumeration() : getEmptyEnum(),
                                                    devices ? devices->enumeration() : getEmptyEnum());
            RefPtr<IEnum> choices = prependEnumItem(joined.get(), -1, "all");
            addMemberView(createComboView("Device", &working->deviceID, choices.get()),
                          memberOffset(&Tool::deviceID));
        }
    }
    load();
}

namespace {

// The name of the device type or device a tool is for; "all" for -1.
class ToolDeviceName : public Convertor {
public:
    explicit ToolDeviceName(MirrorRegistry* registry)
        : types(getMirror<DeviceType>(registry)), devices(getMirror<Device>(registry)) {}
    string toString(const void* value) override {
        uint32_t id = static_cast<const Tool*>(value)->deviceID;
        if (id == BaseObject::noId)
            return "all";
        BaseObject* found = types ? types->find(id) : nullptr;
        if (!found && devices)
            found = devices->find(id);
        return found ? found->name : string();
    }

private:
    RefPtr<AMirror> types;
    RefPtr<AMirror> devices;
};

}  // namespace

ToolList::ToolList(ClientSession* session, IWindow* parent, bool deviceBound)
    : TypeListWindow(parent, getMirror<Tool>(session->registry()), session->confirmer(),
                     session->registry()->rootView(), getObjectOpener(session), "Tools",
                     TypeListWindow::ClipboardReader(), session),
      session(session),
      deviceBound(deviceBound) {
    ObjectTable* table = getTable();
    table->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                     ColumnArgs(200).takesFreeWidth());
    if (!deviceBound) {
        MirrorRegistry* registry = session->registry();
        AMirror* types = getMirror<DeviceType>(registry);
        AMirror* devices = getMirror<Device>(registry);
        RefPtr<IEnum> values = createJoinedEnum(types ? types->enumeration() : getEmptyEnum(),
                                                devices ? devices->enumeration() : getEmptyEnum());
        table->addMemberFilter("Device", memberOffset(&Tool::deviceID), values.get(), false);
        table->addColumn(createMemberCell(0, new ToolDeviceName(registry)), "Device", ColumnArgs(200));
    } else {
        // Nothing until a device is set.
        table->setBaseFilter(fieldEqualsFilter(memberOffset(&Tool::deviceID), device).get());
    }
    addToolbar();
    addNotesColumn();
}

ToolList::~ToolList() {}

void ToolList::setDevice(uint32_t deviceID) {
    if (!deviceBound)
        return;
    device = deviceID;
    getTable()->setBaseFilter(fieldEqualsFilter(memberOffset(&Tool::deviceID), deviceID).get());
}

void ToolList::addObject() {
    AMirror* tools = getMirror<Tool>(session->registry());
    if (!tools)
        return;
    RefPtr<BaseObject> tool = tools->createObject();
    if (deviceBound)
        static_cast<Tool*>(tool.get())->deviceID = device;
    RefPtr<ObjectArray> objects = new ObjectArray(tool.get());
    openObjects(objects.get());
}

RefPtr<IBase> createAgentEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new AgentWindow(session, parent, mirror, objects);
}

RefPtr<IBase> createSnmpProfileEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new SnmpProfileWindow(session, parent, mirror, objects);
}

RefPtr<IBase> createSyslogRuleEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new RuleWindow(session, parent, mirror, objects, false);
}

RefPtr<IBase> createSnmpTrapRuleEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new RuleWindow(session, parent, mirror, objects, true);
}

RefPtr<IBase> createToolEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new ToolWindow(session, parent, mirror, objects);
}

RefPtr<IPaneContent> createToolListContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!session || !getMirror<Tool>(session->registry()))
        return nullptr;
    return new ToolList(session, parent, false);
}
