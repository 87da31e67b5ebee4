#include "gui/win32.h"

#include "client/framework/panelview.h"

#include "base/log.h"
#include "client/framework/contenttyperegistry.h"
#include "client/session/clientsession.h"
#include "common/config.h"
#include "common/mirrorregistry.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/menu.h"
#include "gui/messagebox.h"
#include "gui/selfpainting.h"

#include <string.h>

namespace {

// The views alive now, so that a view can tell which panels hold it.
vector<PanelView*>& liveViews() {
    static vector<PanelView*> views;
    return views;
}

const size_t cellStateLimit = 8192;

// What a layout button asks of the server: the split's type and whether
// the existing cell stays first, a row an edit (Close sends them too). The
// spacer has none: it edits nothing.
struct EditShape {
    PanelButton edit;
    PanelSplitType splitType;
    bool first;
};
const PanelSplitType sideBySide = PanelSplitType::horizontal, stacked = PanelSplitType::vertical;
const EditShape editShapes[] = {
    {panelInsertLeft, sideBySide, false},       {panelInsertRight, sideBySide, true},
    {panelInsertAbove, stacked, false},         {panelInsertBelow, stacked, true},
    {panelSplitHorizontally, sideBySide, true}, {panelSplitVertically, stacked, true},
    {panelClose, sideBySide, false},
};

const EditShape* shapeOf(PanelButton edit) {
    for (const EditShape& shape : editShapes)
        if (shape.edit == edit)
            return &shape;
    return nullptr;
}

bool isPanel(BaseObject* object) {
    return object && strcmp(object->getTypeName(), "Panel") == 0;
}

RefPtr<IPaneContent> createPanelContent(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!isPanel(list)) return nullptr;
    return new PanelView(session, parent, static_cast<Panel*>(list));
}

// A panel is a list of panel elements: its content is the panel view.
ContentTypeRegistration panelRegistration("Panel Element", &createPanelContent, true);

}  // namespace

Point PanelView::CanvasPart::getPreferredSize(int width, int height) {
    if (owner->fixedSize.x > 0 && owner->fixedSize.y > 0)
        return owner->fixedSize;
    if (width == -1 && height == -1) return Point(600, 400);
    return Point(width, height);
}

PanelView::PanelView(ClientSession* session, IWindow* parent)
    : PaneContent(parent),
      WindowInput(true),
      session(session),
      topElementId(BaseObject::noId),
      loading(false),
      titleW(0),
      applyingPush(false) {
    liveViews().push_back(this);
    contents = createContentsList(session);
    arrowCursor = loadSystemCursor(IDC_ARROW);
    dropCursor = loadCursor(getModuleInstance(), 2040);
    noCursor = loadSystemCursor(IDC_NO);
    replaceCallback = listenerOf(this, &PanelView::onReplace);
}

PanelView::PanelView(ClientSession* session, IWindow* parent, Panel* shownPanel) : PanelView(session, parent) {
    panel = shownPanel;
    topElementId = shownPanel ? shownPanel->topElementID : BaseObject::noId;
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    panelMirror = getMirror<Panel>(registry);
    elementMirror = getMirror<PanelElement>(registry);
    loading = true;
    createCanvas();
    subscribeServer();
}

RefPtr<PanelView> PanelView::createMainLayout(ClientSession* session, IWindow* parent) {
    PanelView* view = new PanelView(session, parent);
    view->panel = new Panel;
    view->panel->titleBars = false;
    view->createCanvas();
    RefPtr<PanelSplit> top = new PanelSplit(view);
    top->element()->splitType = uint32_t(PanelSplitType::horizontal);
    top->element()->splitShare = 20000;
    RefPtr<PanelSplit> side = new PanelSplit(view);
    side->element()->splitType = uint32_t(PanelSplitType::vertical);
    side->element()->splitShare = 70000;
    side->setFirst(RefPtr<PanelCell>(new PanelLeaf(view)));
    side->setSecond(RefPtr<PanelCell>(new PanelLeaf(view)));
    top->setGivesRoomToContent(true);
    side->setGivesRoomToContent(true);
    top->setFirst(side);
    top->setSecond(RefPtr<PanelCell>(new PanelLeaf(view)));
    view->root = top;
    view->subscribeServer();
    view->relayout();
    return view;
}

PanelView::~PanelView() {
    releaseAll();
    vector<PanelView*>& views = liveViews();
    for (size_t at = 0; at < views.size(); ++at) {
        if (views[at] == this) {
            views.erase(views.begin() + at);
            break;
        }
    }
}

void PanelView::createCanvas() {
    canvas = createCanvasWindow(bodyPane, &canvasPart, CanvasWindowArgs(WS_CHILD | WS_CLIPCHILDREN).arrowCursor());
    if (!canvas) return;
    if (bodyPane) bodyPane->setCenter(canvas);
    canvas->show(true);
}

void PanelView::subscribeServer() {
    if (contents)
        contentsSubscription =
            contents->subscribe([this](ListChange code, BaseObject* object) { onContentsChanged(code, object); });
    if (panelMirror)
        panelSubscription = panelMirror->enumeration()->subscribe(
            [this](ListChange code, BaseObject* object) { onPanelChanged(code, object); });
    if (IWindow* body = window())
        destroySubscription =
            subscribe(body->getDestroyEvent(), this, &PanelView::onBodyDestroyed);
    if (elementMirror) {
        elementSubscription = elementMirror->enumeration()->subscribe(
            [this](ListChange code, BaseObject* object) { onElementChanged(code, object); });
        loadListener = listenerOf(this, &PanelView::onElementsLoaded);
        loadSubscription = elementMirror->subscribeRefresh(loadListener);
    }
}

void PanelView::releaseAll() {
    loadSubscription = nullptr;
    loadListener = nullptr;
    contentsSubscription = nullptr;
    panelSubscription = nullptr;
    elementSubscription = nullptr;
    destroySubscription = nullptr;
    pendingEdits.clear();
    titleCheck.stop();
    dropTarget = nullptr;
    dragged = nullptr;
    root = nullptr;
    elementMirror = nullptr;
    panelMirror = nullptr;
    contents = nullptr;
    panel = nullptr;
    session = nullptr;
}

void PanelView::onBodyDestroyed(IEvent*) {
    RefPtr<PanelView> self(this);
    releaseAll();
}

void PanelView::getTitle(string& out) {
    out = panel && !isLocalLayout() ? panel->getName() : string("Panel");
}

namespace {

void passCallback(PanelCell* root, EventListener* callback, void (IPaneContent::*setter)(EventListener*)) {
    if (!root) return;
    vector<PanelLeaf*> leaves;
    root->collectLeaves(BaseObject::noId, leaves);
    for (PanelLeaf* leaf : leaves) {
        if (leaf->content()) (leaf->content()->*setter)(callback);
    }
}

}  // namespace

void PanelView::setDragCallback(EventListener* callback) {
    PaneContent::setDragCallback(callback);
    passCallback(root, callback, &IPaneContent::setDragCallback);
}

void PanelView::setOpenCallback(EventListener* callback) {
    PaneContent::setOpenCallback(callback);
    passCallback(root, callback, &IPaneContent::setOpenCallback);
}

void PanelView::setAsideCallback(EventListener* callback) {
    PaneContent::setAsideCallback(callback);
    passCallback(root, callback, &IPaneContent::setAsideCallback);
}

// ---- what the cells ask ----

bool PanelView::isReadOnly() {
    if (!panel) return true;
    if (panel->locked) return true;
    if (session && panel->id == session->panelId()) return false;
    return !panel->admin.empty();
}

bool PanelView::showsTitleBars() {
    return panel && panel->titleBars;
}

int PanelView::titleHeight() {
    if (titleW == 0 && canvas) {
        RefPtr<DC> dc = createWindowDC(canvas);
        RefPtr<Font> font = createFont(FontArgs(10));
        if (dc && font) {
            dc->selectFont(font);
            titleW = dc->getTextSize("W").y;
        }
    }
    return titleW;
}

void PanelView::layoutRoot() {
    if (root && canvas) root->setRect(canvas->getClientRect());
}

void PanelView::relayout() {
    layoutRoot();
    if (canvas) canvas->invalidate(false);
}

// ---- building the tree ----

PanelElement* PanelView::elementOf(uint32_t elementId) {
    return elementMirror ? static_cast<PanelElement*>(elementMirror->find(elementId)) : nullptr;
}

RefPtr<PanelCell> PanelView::buildCell(uint32_t elementId, const set<uint32_t>& inUse) {
    PanelTreePlan plan;
    planPanelTree(elementId, [this](uint32_t id) { return elementOf(id); }, inUse, plan);
    return makeCell(plan, 0);
}

RefPtr<PanelCell> PanelView::makeCell(const PanelTreePlan& plan, int index) {
    const PanelTreeNode& node = plan.nodes[size_t(index)];
    if (node.isSplit()) {
        RefPtr<PanelSplit> split = new PanelSplit(this);
        split->takeElement(node.element);
        split->setFirst(makeCell(plan, node.first));
        split->setSecond(makeCell(plan, node.second));
        return split;
    }
    RefPtr<PanelLeaf> leaf = new PanelLeaf(this);
    if (node.element) {
        fillLeaf(leaf, node.element);
        leaf->takeElement(node.element);
        leaf->element()->split = false;
    }
    return leaf;
}

void PanelView::fillLeaf(PanelLeaf* leaf, PanelElement* element) {
    BaseObject* object = contents && element->objID != BaseObject::noId ? contents->get(element->objID) : nullptr;
    RefPtr<IPaneContent> content = object ? createContentFor(object) : nullptr;
    if (content) {
        loadContentState(content, element->objMeta);
        auto kept = keptStates.find(element->id);
        if (kept != keptStates.end()) {
            applyContentState(content, kept->value);
            keptStates.erase(kept);
        }
    }
    leaf->setContent(content);
}

map<uint32_t, Message> PanelView::contentStates() {
    map<uint32_t, Message> states;
    vector<PanelLeaf*> leaves;
    if (root) root->collectLeaves(BaseObject::noId, leaves);
    for (PanelLeaf* leaf : leaves) {
        IPersistent* persistent = leaf->content() ? getPersistent(leaf->content()) : nullptr;
        if (!persistent || !leaf->element() || leaf->element()->id == BaseObject::noId) continue;
        Message state;
        persistent->saveState(state);
        states[leaf->element()->id] = state;
    }
    return states;
}

void PanelView::restoreContentStates(const map<uint32_t, Message>& states) {
    keptStates = states;
    vector<PanelLeaf*> leaves;
    if (root) root->collectLeaves(BaseObject::noId, leaves);
    for (PanelLeaf* leaf : leaves) {
        auto kept = leaf->element() ? keptStates.find(leaf->element()->id) : keptStates.end();
        if (kept == keptStates.end()) continue;
        if (leaf->content()) {
            applyContentState(leaf->content(), kept->value);
            keptStates.erase(kept);
        }
    }
}

void PanelView::loadContentState(IPaneContent* content, const vector<unsigned char>& bytes) {
    Message state;
    if (!bytes.empty()) state.unflatten(bytes.data(), bytes.size());
    applyContentState(content, state);
}

void PanelView::applyContentState(IPaneContent* content, const Message& state) {
    IPersistent* persistent = getPersistent(content);
    if (!persistent) return;
    // A content that reports its state changed while loading must not send
    // the state it was given back to the server.
    bool applying = applyingPush;
    applyingPush = true;
    persistent->loadState(state);
    applyingPush = applying;
}

void PanelView::rebuildRoot() {
    root = buildCell(topElementId, set<uint32_t>());
}

bool PanelView::showsPanel(uint32_t panelId) {
    // This view and every view whose canvas holds it.
    for (IWindow* at = canvas; at; at = at->getParent()) {
        for (PanelView* view : liveViews()) {
            if (view->canvas == at && view->panel && !view->isLocalLayout() && view->panel->id == panelId)
                return true;
        }
    }
    return false;
}

RefPtr<IPaneContent> PanelView::createContentFor(BaseObject* object) {
    if (!object || !canvas) return nullptr;
    if (isPanel(object) && panel && !isLocalLayout() && object->id == panel->id) return nullptr;
    ObjectList* list = asObjectList(object);
    if (!list) return nullptr;
    if (isPanel(list) && showsPanel(list->id)) {
        debugLog() << "panel " << list->id << " is not shown inside itself" << endl;
        return nullptr;
    }
    RefPtr<IPaneContent> content = getContentTypeRegistry()->create(session, canvas, list);
    if (!content) return nullptr;
    content->setDragCallback(dragCallback);
    content->setOpenCallback(openCallback);
    content->setReplaceCallback(replaceCallback);
    content->setAsideCallback(asideCallback);
    return content;
}

// ---- the server's pushes ----

void PanelView::onElementsLoaded(IEvent*) {
    RefPtr<PanelView> self(this);
    loadListener = nullptr;
    loading = false;
    rebuildRoot();
    relayout();
}

void PanelView::onPanelChanged(ListChange code, BaseObject* object) {
    if (code != ListChange::changed || !panel || !object || object->id != panel->id || !isPanel(object)) return;
    RefPtr<PanelView> self(this);
    uint32_t top = static_cast<Panel*>(object)->topElementID;
    if (top != topElementId) {
        topElementId = top;
        if (!loading) rebuildRoot();
    }
    relayout();
}

void PanelView::onElementChanged(ListChange code, BaseObject* object) {
    if (code != ListChange::changed || !object || !panel || loading || !root) return;
    PanelElement* pushed = static_cast<PanelElement*>(object);
    if (pushed->panelID != panel->id) return;
    PanelCell* cell = root->findById(pushed->id);
    if (!cell) return;
    RefPtr<PanelView> self(this);
    RefPtr<PanelCell> held(cell);
    PanelElement* old = cell->element();
    bool applying = applyingPush;
    applyingPush = true;
    if (pushed->splitShare != old->splitShare) {
        // Taken over with the other values below.
    } else if (pushed->objID != old->objID) {
        if (!cell->isSplit()) {
            PanelLeaf* leaf = static_cast<PanelLeaf*>(cell);
            BaseObject* shown = contents && pushed->objID != BaseObject::noId ? contents->get(pushed->objID) : nullptr;
            RefPtr<IPaneContent> content = shown ? createContentFor(shown) : nullptr;
            if (content) loadContentState(content, pushed->objMeta);
            leaf->setContent(content);
        }
    } else if (pushed->objMeta != old->objMeta) {
        if (!cell->isSplit()) {
            PanelLeaf* leaf = static_cast<PanelLeaf*>(cell);
            if (leaf->content()) loadContentState(leaf->content(), pushed->objMeta);
        }
    } else if (cell->isSplit() && (pushed->firstID != old->firstID || pushed->secondID != old->secondID)) {
        PanelSplit* split = static_cast<PanelSplit*>(cell);
        bool firstChanged = pushed->firstID != old->firstID;
        PanelCell* replaced = firstChanged ? split->first() : split->second();
        // Every element the rest of the tree keeps stays out of the new
        // child, so that no push can make the tree a loop.
        set<uint32_t> inUse;
        root->collectElementIds(inUse);
        set<uint32_t> leaving;
        if (replaced) replaced->collectElementIds(leaving);
        for (uint32_t id : leaving) inUse.erase(id);
        RefPtr<PanelCell> child = buildCell(firstChanged ? pushed->firstID : pushed->secondID, inUse);
        if (firstChanged)
            split->setFirst(child);
        else
            split->setSecond(child);
    }
    bool wasSplit = cell->isSplit();
    cell->takeElement(pushed);
    cell->element()->split = wasSplit;
    applyingPush = applying;
    relayout();
}

void PanelView::onContentsChanged(ListChange code, BaseObject* object) {
    if (!root) return;
    if (code == ListChange::reset) {
        // A list of the contents has (re)loaded: cells whose object was not
        // there yet (a mirror that loads after the panel) show it now.
        RefPtr<PanelView> self(this);
        vector<PanelLeaf*> leaves;
        root->collectLeaves(BaseObject::noId, leaves);
        bool filled = false;
        for (PanelLeaf* leaf : leaves) {
            PanelElement* element = leaf->element();
            if (leaf->content() || !element || element->objID == BaseObject::noId || !contents) continue;
            BaseObject* shown = contents->get(element->objID);
            RefPtr<IPaneContent> content = shown ? createContentFor(shown) : nullptr;
            if (!content) continue;
            loadContentState(content, element->objMeta);
            leaf->setContent(content);
            filled = true;
        }
        if (filled) relayout();
        return;
    }
    if (!object) return;
    RefPtr<PanelView> self(this);
    vector<PanelLeaf*> leaves;
    root->collectLeaves(object->id, leaves);
    if (code == ListChange::added) {
        for (PanelLeaf* leaf : leaves) {
            RefPtr<IPaneContent> content = createContentFor(object);
            if (content) loadContentState(content, leaf->element()->objMeta);
            leaf->setContent(content);
        }
    } else if (code == ListChange::removed) {
        for (PanelLeaf* leaf : leaves) leaf->setContent(nullptr);
    } else if (code == ListChange::changed) {
        // A shown object changed (a map's counters, after every status
        // push): the cells stay as they are, and only a title that reads
        // otherwise is laid out and painted again, once the change has
        // reached the contents too (a content may keep its own title).
        if (!leaves.empty() && !titleCheck.pending())
            titleCheck.start(0, [this] {
                RefPtr<PanelView> self(this);
                refreshTitles();
            });
        return;
    }
    if (!leaves.empty()) relayout();
}

void PanelView::refreshTitles() {
    if (!root) return;
    vector<PanelLeaf*> leaves;
    root->collectLeaves(BaseObject::noId, leaves);
    for (PanelLeaf* leaf : leaves) leaf->refreshTitle();
}

// ---- storing cells ----

void PanelView::storeCell(PanelCell* cell) {
    if (!cell) return;
    IPaneContent* content = cell->isSplit() ? nullptr : static_cast<PanelLeaf*>(cell)->content();
    storeElement(content, cell->element());
}

void PanelView::storeElement(IPaneContent* content, PanelElement* element) {
    if (isReadOnly() || applyingPush || !element) return;
    if (content) {
        element->objMeta.clear();
        if (IPersistent* persistent = getPersistent(content)) {
            Message state;
            persistent->saveState(state);
            string bytes;
            if (state.flatten(bytes) && bytes.size() <= cellStateLimit)
                element->objMeta.assign(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size());
        }
    }
    if (elementMirror && element->id != BaseObject::noId) {
        // Nothing waits for the answer: the change comes back as a push.
        sendUnanswered(elementMirror->request(AMirror::commandChange, AMirror::ReplyCallback(), element, false));
    }
}

// ---- layout edits ----

void PanelView::onLayoutButton(PanelLeaf* leaf, int button) {
    editLayout(leaf, PanelButton(button), BaseObject::noId);
}

void PanelView::editLayout(PanelLeaf* leaf, PanelButton editType, uint32_t objectId) {
    if (!leaf || isReadOnly() || !shapeOf(editType)) return;
    // The root is never closed: a panel keeps one cell.
    if (editType == panelClose && leaf == root) return;
    if (elementMirror)
        sendEdit(leaf->elementId(), editType, objectId);
    else
        applyLocalEdit(leaf, editType, objectId);
}

void PanelView::sendEdit(uint32_t elementId, PanelButton editType, uint32_t objectId) {
    const EditShape* shape = shapeOf(editType);
    if (!session || !elementMirror || !panel || !shape) return;
    Message edit;
    edit.setU32("sys-type", elementMirror->id);
    edit.setU32("sys-cmd", editType == panelClose ? commandCloseCell : commandEditLayout);
    edit.setU32("sys-id", panel->id);
    edit.setU32("elementID", elementId);
    edit.setU32("type", uint32_t(shape->splitType));
    edit.setBool("first", shape->first);
    edit.setU32("typeID", objectId);
    for (size_t at = pendingEdits.size(); at-- > 0;) {
        if (!pendingEdits[at]->pending())
            pendingEdits.erase(pendingEdits.begin() + at);
    }
    RefPtr<PendingReply> reply = session->request(edit, [this](const Message& answer) { onEditReply(answer); });
    if (reply)
        pendingEdits.push_back(reply);
}

void PanelView::onEditReply(const Message& reply) {
    if (reply.hasError()) showRefusal(reply.getError());
}

void PanelView::showRefusal(const string& text) {
    debugLog() << "panel edit refused: " << text << endl;
    refusedEdits.push_back(text);
    if (refusalHook) {
        refusalHook(text);
        return;
    }
    RefPtr<MessageBox> box = showMessageBox(canvas, "Panel", text, nullptr);
}

void PanelView::applyLocalEdit(PanelLeaf* leaf, PanelButton editType, uint32_t objectId) {
    RefPtr<PanelCell> keep(leaf);
    PanelCell* parent = root ? root->findParent(leaf) : nullptr;
    if (editType == panelClose) {
        if (!parent) return;
        PanelSplit* split = static_cast<PanelSplit*>(parent);
        RefPtr<PanelCell> sibling = split->first() == leaf ? split->second() : split->first();
        RefPtr<PanelCell> keepParent(parent);
        PanelCell* grandparent = root->findParent(parent);
        if (grandparent)
            static_cast<PanelSplit*>(grandparent)->replaceChild(parent, sibling);
        else
            root = sibling;
        relayout();
        return;
    }
    RefPtr<PanelLeaf> fresh = new PanelLeaf(this);
    if (objectId != BaseObject::noId) {
        BaseObject* object = contents ? contents->get(objectId) : nullptr;
        RefPtr<IPaneContent> content = object ? createContentFor(object) : nullptr;
        fresh->setContent(content);
        fresh->element()->objID = objectId;
    }
    RefPtr<PanelSplit> split = new PanelSplit(this);
    const EditShape* shape = shapeOf(editType);
    split->element()->splitType = uint32_t(shape->splitType);
    if (shape->first) {
        split->setFirst(keep);
        split->setSecond(fresh);
    } else {
        split->setFirst(fresh);
        split->setSecond(keep);
    }
    if (parent)
        static_cast<PanelSplit*>(parent)->replaceChild(leaf, split);
    else
        root = split;
    relayout();
}

// ---- replacing, dragging and opening ----

PanelLeaf* PanelView::findLeaf(IPaneContent* content, uint32_t elementId) {
    if (!root) return nullptr;
    PanelCell* cell = content ? root->findByContent(content) : nullptr;
    if (!cell && elementId != BaseObject::noId) cell = root->findById(elementId);
    return cell && !cell->isSplit() ? static_cast<PanelLeaf*>(cell) : nullptr;
}

void PanelView::replaceLeafContent(PanelLeaf* leaf, BaseObject* object) {
    if (!leaf || !object || isReadOnly()) return;
    RefPtr<PanelCell> keep(leaf);
    RefPtr<IPaneContent> content = createContentFor(object);
    if (!content) return;
    leaf->setContent(content);
    leaf->element()->objID = object->id;
    storeCell(leaf);
    relayout();
}

void PanelView::onReplace(ContentEvent* event) {
    if (!event || isReadOnly()) return;
    RefPtr<PanelView> self(this);
    replaceLeafContent(findLeaf(event->content, event->elementId), event->object);
}

void PanelView::onTitleClick(PanelLeaf* leaf, const Point& point) {
    if (!contents || !canvas || isReadOnly()) return;
    RefPtr<PanelView> self(this);
    RefPtr<PanelCell> keep(leaf);
    RefPtr<IMenu> menu = createPopupMenu();
    vector<uint32_t> ids;
    for (BaseObject* item = contents->next(nullptr); item && ids.size() < 4000; item = contents->next(item)) {
        ids.push_back(item->id);
        menu->addItem(int(ids.size()), contents->getName(item).c_str(), item->id == leaf->element()->objID);
    }
    int chosen = menu->track(canvas->clientToScreen(point), nullptr);
    if (chosen <= 0 || size_t(chosen) > ids.size() || !contents) return;
    replaceLeafContent(leaf, contents->get(ids[size_t(chosen) - 1]));
}

void PanelView::startDrag(BaseObject* object) {
    if (!canvas || !object || isReadOnly()) return;
    canvas->setCapture();
    dragged = object;
    canvas->setCursor(noCursor);
}

void PanelView::takeDragAndOpen() {
    setDragCallback(listenerOf(this, &PanelView::onContentDrag).get());
    setOpenCallback(listenerOf(this, &PanelView::onContentOpen).get());
}

void PanelView::onContentDrag(ContentEvent* event) {
    startDrag(event->object.get());
}

void PanelView::onContentOpen(ContentEvent* event) {
    openObject(event->object.get());
}

void PanelView::openObject(BaseObject* object) {
    if (!object || !root) return;
    RefPtr<PanelView> self(this);
    Config* config = session ? session->getConfig() : nullptr;
    uint32_t behavior = config ? config->contentsPaneBehavior : uint32_t(ConfigContentsPaneBehavior::singleClickOpen);
    if (behavior == ConfigContentsPaneBehavior::doubleClickInsertTop) {
        if (elementMirror) {
            vector<PanelLeaf*> showing;
            root->collectLeaves(object->id, showing);
            sendEdit(root->elementId(), panelInsertAbove, object->id);
            for (PanelLeaf* leaf : showing) {
                if (leaf != root) sendEdit(leaf->elementId(), panelClose, BaseObject::noId);
            }
            return;
        }
        RefPtr<PanelLeaf> fresh = new PanelLeaf(this);
        RefPtr<IPaneContent> content = createContentFor(object);
        fresh->setContent(content);
        fresh->element()->objID = object->id;
        RefPtr<PanelSplit> split = new PanelSplit(this);
        split->element()->splitType = uint32_t(PanelSplitType::vertical);
        split->element()->splitShare = 50000;
        split->setFirst(fresh);
        split->setSecond(root);
        root = split;
        relayout();
        return;
    }
    if (!elementMirror) return;
    if (!root->isSplit() && root->element()->objID == object->id) return;
    vector<PanelLeaf*> leaves;
    root->collectLeaves(BaseObject::noId, leaves);
    if (leaves.empty()) return;
    RefPtr<PanelLeaf> last(leaves.back());
    for (size_t at = 0; at + 1 < leaves.size(); ++at) sendEdit(leaves[at]->elementId(), panelClose, BaseObject::noId);
    replaceLeafContent(last, object);
}

// ---- the main layout's cells ----

void PanelView::setContentsCell(IPaneContent* content) {
    if (!root || !root->isSplit()) return;
    PanelCell* side = static_cast<PanelSplit*>(root.get())->first();
    if (!side || !side->isSplit()) return;
    RefPtr<PanelLeaf> leaf = new PanelLeaf(this);
    leaf->setContent(content);
    static_cast<PanelSplit*>(side)->setFirst(leaf);
    relayout();
}

void PanelView::setMainCell(IPaneContent* content) {
    if (!root || !root->isSplit()) return;
    RefPtr<PanelLeaf> leaf = new PanelLeaf(this);
    leaf->setContent(content);
    static_cast<PanelSplit*>(root.get())->setSecond(leaf);
    relayout();
}

void PanelView::showAside(IPaneContent* content) {
    if (!root || !root->isSplit()) return;
    PanelCell* side = static_cast<PanelSplit*>(root.get())->first();
    if (!side || !side->isSplit()) return;
    PanelCell* aside = static_cast<PanelSplit*>(side)->second();
    if (content && aside && !aside->isSplit() && static_cast<PanelLeaf*>(aside)->content() == content) return;
    RefPtr<PanelLeaf> leaf = new PanelLeaf(this);
    leaf->setContent(content);
    static_cast<PanelSplit*>(side)->setSecond(leaf);
    relayout();
}

IPaneContent* PanelView::asideContent() const {
    if (!root || !root->isSplit()) return nullptr;
    PanelCell* side = static_cast<PanelSplit*>(root.get())->first();
    if (!side || !side->isSplit()) return nullptr;
    PanelCell* aside = static_cast<PanelSplit*>(side)->second();
    return aside && !aside->isSplit() ? static_cast<PanelLeaf*>(aside)->content() : nullptr;
}

// ---- the canvas ----

void PanelView::onPaint(HDC given) {
    // The cells cover the whole area; only the empty view shows the face.
    if (!loading && root) {
        paintClient(canvas, given, [this](CairoCanvas& buffer, const Rect&) { root->paint(buffer.gdi()); });
        return;
    }
    paintClient(canvas, given, Color(COLOR_BTNFACE), [this](CairoCanvas& buffer, const Rect& client) {
        if (!loading)
            return;
        DC* gdi = buffer.gdi();
        RefPtr<Font> font = createFont(FontArgs(10));
        gdi->selectFont(font);
        gdi->setBkMode(TRANSPARENT);
        gdi->setTextColor(Color(COLOR_WINDOW));
        gdi->drawText(client, "Loading...", DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    });
}

bool PanelView::onMouseMove(const MouseInput& mouse) {
    if (isReadOnly() || !root) return false;
    RefPtr<PanelView> self(this);
    Point point = mouse.point;
    if (mouse.leftButton)
        root->onMouseTrack(point);
    else
        root->onMouseMove(point);
    if (dragged && root && canvas) {
        PanelLeaf* target = canvas->getClientRect().contains(point) ? root->findLeafAt(point) : nullptr;
        if (target != dropTarget) {
            if (dropTarget) dropTarget->setTitleOverride(string());
            dropTarget = target;
            if (dropTarget) dropTarget->setTitleOverride(dragged->getName());
            relayout();
        }
        canvas->setCursor(target ? dropCursor : noCursor);
    }
    return true;
}

bool PanelView::onMouseDown(const MouseInput& mouse) {
    if (isReadOnly() || !root) return false;
    RefPtr<PanelView> self(this);
    root->onMouseDown(mouse.point);
    return true;
}

bool PanelView::onMouseUp(const MouseInput& mouse) {
    RefPtr<PanelView> self(this);
    Point point = mouse.point;
    if (!isReadOnly() && root) root->onMouseUp(point);
    if (dragged) {
        RefPtr<BaseObject> object = dragged;
        RefPtr<PanelLeaf> target = dropTarget;
        dragged = nullptr;
        dropTarget = nullptr;
        if (canvas) {
            canvas->setCursor(arrowCursor);
            canvas->releaseCapture();
        }
        if (target) {
            target->setTitleOverride(string());
            if (!isReadOnly()) {
                RefPtr<IPaneContent> content = createContentFor(object);
                if (content) {
                    target->setContent(content);
                    target->element()->objID = object->id;
                    storeCell(target);
                }
            }
        }
        relayout();
    }
    return true;
}

// ---- the contents list ----

RefPtr<IEnum> createContentsList(ClientSession* session) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    if (!registry || !registry->rootView()) return getEmptyEnum();
    AMirror* panels = getMirror<Panel>(registry);
    AMirror* maps = getMirror<NetworkMap>(registry);
    AMirror* charts = getMirror<Chart>(registry);
    RefPtr<IEnum> lists = registry->rootView();
    if (charts) lists = createJoinedEnum(charts->enumeration(), lists);
    if (maps) lists = createJoinedEnum(maps->enumeration(), lists);
    if (panels) lists = createJoinedEnum(panels->enumeration(), lists);
    return lists;
}
