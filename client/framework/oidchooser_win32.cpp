#include "gui/win32.h"

#include "client/framework/oidchooser.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "common/mibtree.h"
#include "common/mibview.h"
#include "common/mirrorregistry.h"
#include "common/snmpconvertors.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/table.h"
#include "gui/viewlabel.h"
#include "gui/window.h"

#include <stdio.h>

namespace {

OidChooser*& openChooser() {
    static OidChooser* shown = nullptr;
    return shown;
}

// The branches of the MIB tree left collapsed, kept for the next opening.
vector<uint32_t>& collapsedBranches() {
    static vector<uint32_t> ids;
    return ids;
}
bool& branchesKnown() {
    static bool known = false;
    return known;
}

class TreeNameConvertor : public Convertor {
public:
    explicit TreeNameConvertor(IEnum* rows) : rows(rows) {}
    string toString(const void* value) override {
        return rows->getName(const_cast<BaseObject*>(static_cast<const BaseObject*>(value)));
    }

private:
    // Not counted: the table holds the rows for as long as its cells.
    IEnum* rows;
};

AMirror* mibNodes(ClientSession* session) {
    return session ? getMirror<MibNode>(session->registry()) : nullptr;
}

}  // namespace

OidChooser::OidChooser(IBase* parent, IEnum* rows, const Callback& callback, ICellRenderer* column)
    : callback(callback), self(this) {
    RefPtr<IEnum> heldRows(rows);
    RefPtr<ICellRenderer> heldColumn(column);
    if (OidChooser* previous = openChooser())
        previous->close();
    openChooser() = this;
    popup = createPopupWindow(parent, true);
    table = popup ? createTable(popup.get()) : nullptr;
    IWindow* window = getWindow();
    if (!table || !window) {
        open = false;
        openChooser() = nullptr;
        self = nullptr;
        return;
    }
    table->addColumn(column, "Name", ColumnArgs(380).takesFreeWidth());
    table->setPreferredWidth(400);
    table->setPreferredRows(40);
    table->setSource(rows);
    popup->setCenter(static_cast<IWindowOwner*>(table.get()));
    activateSubscription =
        subscribe(table->getActivateEvent(), listenerOf(this, &OidChooser::onActivate));
    IWindow* tableWindow = table->getWindow();
    if (tableWindow)
        focusSubscription = subscribe(tableWindow->getKillFocusEvent(),
                                      listenerOf(this, &OidChooser::onKillFocus));

    // At the pointer, kept on the screen's work area.
    Point size = popup->getPreferredSize(10000, 10000);
    POINT cursor;
    GetCursorPos(&cursor);
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int width = size.x < work.right - work.left ? size.x : work.right - work.left;
    int height = size.y < work.bottom - work.top ? size.y : work.bottom - work.top;
    int x = cursor.x + width > work.right ? work.right - width : cursor.x;
    int y = cursor.y + height > work.bottom ? work.bottom - height : cursor.y;
    x = x < work.left ? work.left : x;
    y = y < work.top ? work.top : y;
    window->setRect(nullptr, Rect(x, y, x + width, y + height), 0);
    window->layout();
    window->show(true);
    if (tableWindow)
        tableWindow->setFocus();
}

OidChooser::~OidChooser() {
    if (openChooser() == this)
        openChooser() = nullptr;
}

IWindow* OidChooser::getWindow() const {
    return queryInterface<IWindow>(popup.get());
}

OidChooser* OidChooser::current() {
    return openChooser();
}

void OidChooser::onActivate(RowEvent* event) {
    BaseObject* object = event ? event->getObject() : nullptr;
    if (object)
        choose(object->getId());
}

void OidChooser::choose(uint32_t id) {
    if (!open)
        return;
    Callback report = callback;
    callback = nullptr;
    closeSoon();
    if (report)
        report(id);
}

void OidChooser::onKillFocus(IEvent*) {
    if (!open)
        return;
    callback = nullptr;
    closeSoon();
}

void OidChooser::closeSoon() {
    // Not inside the table's own handler.
    if (!closer.pending())
        closer.start(0, [this] { close(); });
}

void OidChooser::close() {
    if (!open)
        return;
    open = false;
    callback = nullptr;
    if (openChooser() == this)
        openChooser() = nullptr;
    RefPtr<OidChooser> keep = self;
    self = nullptr;
    closer.stop();
    activateSubscription = nullptr;
    focusSubscription = nullptr;
    if (table && table->getRowSource()) {
        table->getCollapsedItems(collapsedBranches());
        branchesKnown() = true;
    }
    if (IWindow* window = getWindow())
        window->destroy();
    table = nullptr;
    popup = nullptr;
}

static uint32_t nodePicture(BaseObject* row) {
    return mibNodePicture(*static_cast<MibNode*>(row));
}

void chooseOidFromMib(IBase* parent, ClientSession* session, const OidChooser::Callback& callback) {
    AMirror* nodes = mibNodes(session);
    if (!nodes)
        return;
    RefPtr<MibTree> tree = new MibTree(nodes, MibTree::Shape::condensed);
    RefPtr<IEnum> rows = createPictureEnum(RefPtr<IEnum>(createMibTreeEnum(tree.get())).get(), &nodePicture);
    // Siblings in the order of their arcs, as the MIB numbers them.
    RefPtr<ICellRenderer> column =
        createOrderedCell(createMemberCell(0, new TreeNameConvertor(rows.get())),
                          createNumberCell(uint32_t(memberOffset(&MibNode::oid)), 10));
    RefPtr<OidChooser> chooser = new OidChooser(parent, rows.get(), callback, column.get());
    if (!chooser->isOpen())
        return;
    if (!branchesKnown()) {
        // The first time only the top of the tree shows.
        vector<uint32_t> branches;
        for (BaseObject* at = rows->next(nullptr); at; at = rows->next(at))
            if (!tree->children(at->getId()).empty())
                branches.push_back(at->getId());
        collapsedBranches() = branches;
        branchesKnown() = true;
    }
    chooser->getTable()->setCollapsedItems(collapsedBranches());
}

void forgetOidChooserBranches() {
    collapsedBranches().clear();
    branchesKnown() = false;
}

vector<uint32_t> mibNodeOid(ClientSession* session, uint32_t node) {
    AMirror* nodes = mibNodes(session);
    if (!nodes)
        return vector<uint32_t>();
    RefPtr<MibTree> tree = new MibTree(nodes, MibTree::Shape::full);
    return tree->oidOf(node);
}

namespace {

class OidField : public Counted<View> {
public:
    OidField(const string& caption, vector<uint32_t>* member, ClientSession* session, bool appendZero)
        : session(session), appendZero(appendZero) {
        AMirror* nodes = mibNodes(session);
        if (nodes) {
            RefPtr<MibTree> tree = new MibTree(nodes, MibTree::Shape::full);
            mib = createMibTreeSource(tree.get());
        }
        field = createFieldView(caption, member, createSnmpOidConvertor(mib.get()), 40, 1, true, nullptr);
    }
    ~OidField() override { clickSubscription = nullptr; }

    bool isValid() override { return field->isValid(); }
    void getError(string& title, string& text, bool focus) override { field->getError(title, text, focus); }
    RefPtr<IBase> createLabel(IBase* parent) override { return field->createLabel(parent); }
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override {
        pane = createBorderPane(parent);
        RefPtr<FlowPane> flow = createFlowPane(pane.get(), FlowPaneArgs().noStretch());
        pane->setCenter(flow.get());
        field->createWidget(flow.get(), label);
        buttons = createButtonBar(pane.get());
        buttons->setMargins(Rect(2, 0, 0, 0));
        buttons->addIconItem(selectItem, "Select Oid", getResourceCache()->getIcon(2014), nullptr);
        buttons->setItemHeight(selectItem, 21);
        pane->setRight(buttons.get());
        clickSubscription = subscribe(buttons->getClickEvent(selectItem),
                                      listenerOf(this, &OidField::onSelect));
        return pane;
    }
    void load() override { field->load(); }
    void store() override { field->store(); }
    void refresh() override { field->refresh(); }
    bool isChanged() override { return field->isChanged(); }
    void enable() override { field->enable(); }
    void disable() override { field->disable(); }
    bool isEnabled() override { return field->isEnabled(); }
    IBase* getIface(uint32_t number) override { return field->getIface(number); }

private:
    enum : int { selectItem = 2 };

    void onSelect(IEvent*) {
        RefPtr<OidField> keep(this);
        chooseOidFromMib(pane.get(), session, [keep](uint32_t node) { keep->chosen(node); });
    }
    void chosen(uint32_t node) {
        vector<uint32_t> arcs = mibNodeOid(session, node);
        if (arcs.empty() || !field->getEdit())
            return;
        if (appendZero)
            arcs.push_back(0);
        RefPtr<Convertor> text = createSnmpOidConvertor(mib.get());
        string shown = text->toString(&arcs);
        debugLog() << "selected: " << shown << endl;
        field->getEdit()->setText(shown);
    }

    // Not counted: the session outlives its editors.
    ClientSession* session;
    bool appendZero;
    RefPtr<MibSource> mib;
    RefPtr<FieldView> field;
    RefPtr<BorderPane> pane;
    RefPtr<ButtonBar> buttons;
    RefPtr<Subscription> clickSubscription;
};

}  // namespace

RefPtr<View> createOidField(const string& caption, vector<uint32_t>* member, ClientSession* session, bool appendZero) {
    return new OidField(caption, member, session, appendZero);
}
