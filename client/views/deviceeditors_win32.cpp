#include "gui/win32.h"

#include "client/views/deviceeditors.h"

#include "base/enum.h"
#include "base/objectinterface.h"
#include "client/framework/checkedlist.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/framework/typelistwindow.h"
#include "client/session/clientsession.h"
#include "client/views/devicelists.h"
#include "client/views/filechoicefield.h"
#include "client/views/sessionlists.h"
#include "client/views/settingschoices.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "gui/cellfactories.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/tabbedpane.h"

RefPtr<IPaneContent> createToolList(ClientSession* session, IWindow* parent, ObjectFilter* filter) {
    RefPtr<ObjectFilter> held(filter);
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    AMirror* tools = getMirror<Tool>(registry);
    if (!tools)
        return nullptr;
    TypeListWindow* list = new TypeListWindow(parent, tools, session->confirmer(), registry->rootView(),
                                              getObjectOpener(session), "Tools", TypeListWindow::ClipboardReader(),
                                              session);
    list->getTable()->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                                ColumnArgs(150).takesFreeWidth());
    list->addToolbar();
    list->getTable()->setBaseFilter(filter);
    return list;
}

DeviceTypeWindow::DeviceTypeWindow(ClientSession* session, IBase* parent, AMirror* types, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(types, session->confirmer(), objects)
                               .tabbed()
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    DeviceType* working = static_cast<DeviceType*>(getEdit()->getWorkingCopy());
    MirrorRegistry* registry = session->registry();
    ObjectForm* form = getForm();
    form->addPage("General", 1);
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    // The server's pictures to pick the icon from.
    addMemberView(createImageChoiceField("Icon", &working->imageID, session), memberOffset(&DeviceType::imageID));
    addMemberView(createNumberSliderField("Scale", &working->imageScale, session, 1, 1000),
                  memberOffset(&DeviceType::imageScale), "%");
    addMemberView(createTextFieldView("Url", &working->url, 0, 1024), memberOffset(&DeviceType::url));
    AMirror* probes = getMirror<Probe>(registry);
    IEnum* probeRows = probes ? probes->enumeration() : getEmptyEnum();
    uint32_t probeList = typeListId(session, "Probe");
    const struct {
        const char* tab;
        const char* caption;
        vector<uint32_t> DeviceType::*member;
    } lists[] = {{"Required Services", "Required", &DeviceType::requiredServices},
                 {"Allowed Services", "Allowed", &DeviceType::allowedServices},
                 {"Ignored Services", "Ignored", &DeviceType::ignoredServices}};
    for (const auto& list : lists) {
        form->addPage(list.tab, 1);
        addMemberView(createObjectListField(list.caption, &(working->*list.member), probeRows, 10, session, probeList),
                      memberOffset(list.member));
    }
    if (!objects->isMultiple() && !getEdit()->isNew()) {
        TabbedPane* tabs = form->getTabbedPane();
        tools = createToolList(session, tabs->getWindow(),
                               fieldEqualsFilter(memberOffset(&Tool::deviceID), objects->at(0)->getId()).get());
        if (tools)
            tabs->addTab("Tools", contentWindow(tools.get()));
    }
    load();
}

DeviceTypeWindow::~DeviceTypeWindow() {
    tools = nullptr;
}

DeviceGroupWindow::DeviceGroupWindow(ClientSession* session, IBase* parent, AMirror* groups, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(groups, session->confirmer(), objects)
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    DeviceGroup* working = static_cast<DeviceGroup*>(getEdit()->getWorkingCopy());
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    AMirror* devices = getMirror<Device>(session->registry());
    RefPtr<ObjectFilter> routers = createRouterFilter();
    RefPtr<IEnum> candidates = filterEnum(devices ? devices->enumeration() : getEmptyEnum(), routers.get());
    addMemberView(createObjectListField("Devices", &working->deviceIDs, candidates.get(), 10, session,
                                        typeListId(session, "Device")),
                  memberOffset(&DeviceGroup::deviceIDs));
    load();
}

RefPtr<IBase> createDeviceTypeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new DeviceTypeWindow(session, parent, mirror, objects);
}

RefPtr<IBase> createDeviceGroupEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new DeviceGroupWindow(session, parent, mirror, objects);
}
