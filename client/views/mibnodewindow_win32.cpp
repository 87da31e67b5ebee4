#include "gui/win32.h"

#include "client/views/mibnodewindow.h"

#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "client/framework/objectform.h"
#include "client/session/clientsession.h"
#include "client/views/mibpanel.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/mirrorregistry.h"
#include "gui/infoview.h"
#include "gui/windowsettings.h"

namespace {

// A value shown by the name the MIB panel gives it.
class MibNameConvertor : public Convertor {
public:
    explicit MibNameConvertor(const char* (*name)(uint32_t)) : name(name) {}
    string toString(const void* value) override { return name(*static_cast<const uint32_t*>(value)); }

private:
    const char* (*name)(uint32_t);
};

// Ids shown as the names of the objects that have them.
RefPtr<Convertor> namesOf(AMirror* mirror) {
    return createListConvertor(createU32ListAccessor(), createSelectionConvertor(mirror->enumeration()));
}

}  // namespace

MibNodeWindow::MibNodeWindow(ClientSession* session, IBase* parent, AMirror* nodes, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(nodes, session->confirmer(), objects).tabbed()) {
    setTracker(session->windowSettings());
    MibNode* node = static_cast<MibNode*>(getEdit()->getWorkingCopy());
    ObjectForm* form = getForm();
    AMirror* modules = getMirror<MibModule>(session->registry());
    form->addPage("General", 1);
    addMemberView(createTextInfoView("Name", &node->name), memberOffset(&BaseObject::name));
    addMemberView(createInfoView("Parent", &node->parentID, createSelectionConvertor(nodes->enumeration()), 0, 1),
                  memberOffset(&MibNode::parentID));
    addMemberView(createNumberInfoView("Number", &node->oid, 10), memberOffset(&MibNode::oid));
    if (modules)
        addMemberView(createInfoView("Modules", &node->moduleIDs, namesOf(modules), 0, 1),
                      memberOffset(&MibNode::moduleIDs));
    addMemberView(createInfoView("Type", &node->type, new MibNameConvertor(&mibTypeName), 0, 1),
                  memberOffset(&MibNode::type));
    addMemberView(createInfoView("Access", &node->access, new MibNameConvertor(&mibAccessName), 0, 1),
                  memberOffset(&MibNode::access));
    addMemberView(createInfoView("Status", &node->status, new MibNameConvertor(&mibStatusName), 0, 1),
                  memberOffset(&MibNode::status));
    addMemberView(createInfoView("Description", &node->description, createTextConvertor(), 30, 6),
                  memberOffset(&MibNode::description));
    form->addPage("Advanced", 1);
    addMemberView(createTextInfoView("Hint", &node->hint), memberOffset(&MibNode::hint));
    addMemberView(createTextInfoView("Unit", &node->unit), memberOffset(&MibNode::unit));
    addMemberView(createTextInfoView("Default Value", &node->defaultValue), memberOffset(&MibNode::defaultValue));
    addMemberView(createInfoView("Indexes", &node->indexes, namesOf(nodes), 0, 1), memberOffset(&MibNode::indexes));
    // A blank, not an empty row, when the entry augments nothing.
    addMemberView(createInfoView("Augments", &node->augments, createSelectionConvertor(nodes->enumeration()), 0, 1),
                  memberOffset(&MibNode::augments));
    addMemberView(createInfoView("Varbinds", &node->varbinds, namesOf(nodes), 0, 1),
                  memberOffset(&MibNode::varbinds));
    addMemberView(createInfoView("Ranges", &node->ranges,
                                 createListConvertor(createU32ListAccessor(), createNumberConvertor(10)), 0, 1),
                  memberOffset(&MibNode::ranges));
    RefPtr<Convertor> enumLines =
        createListConvertor(createStringListAccessor(), createTextConvertor(), ListArgs().multiline());
    addMemberView(createInfoView("Enums", &node->enumStrings, enumLines.get(), 30, 4),
                  memberOffset(&MibNode::enumStrings));
    load();
}

RefPtr<IBase> createMibNodeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new MibNodeWindow(session, parent, mirror, objects);
}
