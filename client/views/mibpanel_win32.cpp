#include "gui/win32.h"

#include "client/views/mibpanel.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "base/objectinterface.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/framework/typelistwindow.h"
#include "client/session/clientsession.h"
#include "client/views/rowcells.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/mibtree.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "gui/cellfactories.h"
#include "gui/resourcecache.h"

#include <stdio.h>

namespace {

// "name - oid".
class NodeNameConvertor : public Convertor {
public:
    string toString(const void* value) override {
        const MibNode* node = static_cast<const MibNode*>(value);
        char number[16];
        snprintf(number, sizeof number, " - %u", node->oid);
        return node->name + number;
    }
};

// The names of the modules a module imports, joined by ", ".
class ImportsConvertor : public Convertor {
public:
    explicit ImportsConvertor(AMirror* modules) : modules(modules) {}
    string toString(const void* value) override {
        const MibModule* module = static_cast<const MibModule*>(value);
        string text;
        for (uint32_t id : module->importIDs) {
            BaseObject* found = modules->find(id);
            if (!found)
                continue;
            if (!text.empty())
                text += ", ";
            text += found->name;
        }
        return text;
    }

private:
    RefPtr<AMirror> modules;
};

class MibList : public TypeListWindow {
public:
    MibList(ClientSession* session, IWindow* parent, AMirror* mirror, const char* title)
        : TypeListWindow(parent, mirror, session->confirmer(), session->registry()->rootView(),
                         getObjectOpener(session), title, TypeListWindow::ClipboardReader(), session) {}
    // The compiled MIB is the server's: the lists only show it.
    unsigned getFlags() override { return flagSettings | flagNoCopy; }
};

uint32_t mibRowPicture(BaseObject* row) {
    return mibNodePicture(*static_cast<MibNode*>(row));
}

}  // namespace

const char* mibTypeName(uint32_t type) {
    return choiceName(mibNodeTypeChoices, type);
}

const char* mibAccessName(uint32_t access) {
    return choiceName(mibNodeAccessChoices, access);
}

const char* mibStatusName(uint32_t status) {
    return choiceName(mibNodeStatusChoices, status);
}

RefPtr<IPaneContent> createMibNodeList(ClientSession* session, IWindow* parent) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    AMirror* nodes = getMirror<MibNode>(registry);
    if (!nodes)
        return nullptr;
    MibList* list = new MibList(session, parent, nodes, "Mib Nodes");
    ObjectTable* table = list->getTable();
    table->addColumn(createNumberCell(cellAt(memberOffset(&MibNode::oid)), 10), "Oid", ColumnArgs(30).hidden());
    table->addColumn(createMemberCell(0, new NodeNameConvertor), "Node", ColumnArgs(350));
    table->addColumn(
        createMemberCell(cellAt(memberOffset(&MibNode::type)), createSelectionConvertor(getEnum(mibNodeTypeChoices))),
        "Type", ColumnArgs(80));
    table->addColumn(createMemberCell(cellAt(memberOffset(&MibNode::access)),
                                      createSelectionConvertor(getEnum(mibNodeAccessChoices))),
                     "Access", ColumnArgs(80));
    table->addColumn(createMemberCell(cellAt(memberOffset(&MibNode::status)),
                                      createSelectionConvertor(getEnum(mibNodeStatusChoices))),
                     "Status", ColumnArgs(80));
    table->addColumn(createTextCell(cellAt(memberOffset(&MibNode::description))), "Description",
                     ColumnArgs(300).takesFreeWidth());
    if (AMirror* modules = getMirror<MibModule>(registry))
        table->addMemberFilter("Module", memberOffset(&MibNode::moduleIDs), modules->enumeration(), true);
    table->addMemberFilter("Type", memberOffset(&MibNode::type), getEnum(mibNodeTypeChoices), false);
    table->addMemberFilter("Access", memberOffset(&MibNode::access), getEnum(mibNodeAccessChoices), false);
    table->addMemberFilter("Status", memberOffset(&MibNode::status), getEnum(mibNodeStatusChoices), false);
    RefPtr<MibTree> tree = new MibTree(nodes, MibTree::Shape::full);
    RefPtr<IEnum> rows = createPictureEnum(RefPtr<IEnum>(createMibTreeEnum(tree.get())).get(), &mibRowPicture);
    table->setSource(rows.get());
    list->addToolbar();
    return list;
}

RefPtr<IPaneContent> createMibModuleList(ClientSession* session, IWindow* parent) {
    AMirror* modules = session ? getMirror<MibModule>(session->registry()) : nullptr;
    if (!modules)
        return nullptr;
    MibList* list = new MibList(session, parent, modules, "Mib Modules");
    ObjectTable* table = list->getTable();
    table->addColumn(createTextCell(cellAt(memberOffset(&BaseObject::name))), "Name", ColumnArgs(150));
    table->addColumn(createMemberCell(0, new ImportsConvertor(modules)), "Imports", ColumnArgs(300));
    table->addColumn(createTextCell(cellAt(memberOffset(&MibModule::missingImports))), "Missing Imports", ColumnArgs(300));
    list->addToolbar();
    return list;
}

namespace {

// The server's files of the kind "mib" (9).
RefPtr<IPaneContent> createMibFileList(ClientSession* session, IWindow* parent) {
    AMirror* files = getMirror<File>(session->registry());
    if (!files)
        return nullptr;
    MibList* list = new MibList(session, parent, files, "Mib Files");
    ObjectTable* table = list->getTable();
    table->addColumn(createTextCell(cellAt(memberOffset(&File::fileName))), "Name", ColumnArgs(200).takesFreeWidth());
    table->addColumn(createNumberCell(cellAt(memberOffset(&File::size)), 10), "Size", ColumnArgs(80));
    table->setBaseFilter(fieldEqualsFilter(memberOffset(&File::type), 9).get());
    list->addToolbar();
    return list;
}

class MibPanel : public TabbedPanel {
public:
    MibPanel(ClientSession* session, IWindow* parent) : TabbedPanel(parent) {
        IWindow* inside = tabs()->getWindow();
        const struct {
            const char* title;
            RefPtr<IPaneContent> (*create)(ClientSession*, IWindow*);
        } parts[] = {{"Tree", &createMibNodeList}, {"Module", &createMibModuleList}, {"File", &createMibFileList}};
        for (const auto& part : parts) {
            RefPtr<IPaneContent> content = part.create(session, inside);
            if (content)
                addTab(part.title, content.get());
        }
    }
    void getTitle(string& out) override { out = "Mibs"; }
};

}  // namespace

RefPtr<IPaneContent> createMibPanel(ClientSession* session, IWindow* parent) {
    if (!session || !getMirror<MibNode>(session->registry()))
        return nullptr;
    return new MibPanel(session, parent);
}

RefPtr<IPaneContent> createMibPanelContent(ClientSession* session, IWindow* parent, ObjectList*) {
    return createMibPanel(session, parent);
}
