#include <winsock2.h>
#include <windows.h>

#include "client/maps/layoutdialog.h"

#include "base/clock.h"
#include "base/functionlistener.h"
#include "base/log.h"
#include "base/subscriptionlist.h"
#include "client/framework/formfields.h"
#include "client/framework/objectform.h"
#include "client/maps/layoutgraph.h"
#include "client/maps/layoutrun.h"
#include "client/maps/linkview.h"
#include "client/maps/mapelementview.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/networktypes.h"
#include "gui/buttonbar.h"
#include "gui/infoview.h"
#include "gui/topwindow.h"
#include "gui/view.h"
#include "gui/window.h"
#include "core/ostream.h"
#include "core/stringstream.h"

#include <algorithm>

namespace {

enum : int { layoutItem = 1, cancelItem = 2 };
// The window's size: the sliders wide enough for their end texts.
const Point windowSize(420, 262);

}  // namespace

LayoutDialog* LayoutDialog::open(ClientSession* session, NetworkMapEditor* editor, NetworkMap* map,
                                 bool startAtOnce) {
    NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
    AMirror* maps = drawer ? drawer->mirrors().mapMirror() : nullptr;
    if (!drawer || !map || !maps)
        return nullptr;
    RefPtr<TopWindow> frame = createTopWindow(editor->canvasWindow(), "Layouter", nullptr, 0, 0, false, windowSize);
    if (!frame->getWindow())
        return nullptr;
    RefPtr<LayoutDialog> dialog = new LayoutDialog;
    dialog->session = session;
    dialog->editor = editor;
    dialog->maps = maps;
    dialog->frame = frame;
    dialog->subscriptions = new SubscriptionList;
    dialog->copy = static_cast<NetworkMap*>(maps->createObject().get());
    maps->copyObject(dialog->copy, map);
    // A map holding a setting outside the sliders' range shows the nearer end.
    dialog->copy->layoutDensity = LayoutRun::clampSetting(dialog->copy->layoutDensity);
    dialog->copy->layoutQuality = LayoutRun::clampSetting(dialog->copy->layoutQuality);

    dialog->form = createObjectForm(frame, dialog->copy.get(), false);
    // What Layout will lay out: the selected nodes or the whole map.
    dialog->describeScope(startAtOnce);
    dialog->scopeView = createTextInfoView("Lay out", &dialog->scope);
    dialog->form->addView(dialog->scopeView, nullptr);
    dialog->form->addView(RefPtr<View>(createTrackSelectField("Density", &dialog->copy->layoutDensity, session,
                                                              LayoutRun::settingMin, LayoutRun::settingMax,
                                                              "dense", "sparse")),
                          nullptr);
    dialog->form->addView(RefPtr<View>(createTrackSelectField("Quality", &dialog->copy->layoutQuality, session,
                                                              LayoutRun::settingMin, LayoutRun::settingMax, "less",
                                                              "more")),
                          nullptr);
    dialog->progressView = createProgressField("Progress", &dialog->percent, 100);
    dialog->form->addView(dialog->progressView, nullptr);
    dialog->form->load();
    frame->setCenter(dialog->form);
    frame->setMargins(Rect(12, 12, 36, 8));
    dialog->buttons = createButtonBar(frame);
    dialog->buttons->setMargins(Rect(5, 4, 3, 3));
    dialog->buttons->addItem(layoutItem, "Layout", nullptr, nullptr, "");
    dialog->buttons->addItem(cancelItem, "Cancel", nullptr, nullptr, "");
    dialog->buttons->setDefaultId(layoutItem);
    dialog->buttons->setCancelId(cancelItem);
    frame->setBottom(dialog->buttons);
    LayoutDialog* raw = dialog;
    dialog->subscriptions->subscribe(dialog->buttons->getClickEvent(layoutItem),
                                     new FunctionListener([raw](IEvent*) { raw->start(true); }));
    dialog->subscriptions->subscribe(dialog->buttons->getClickEvent(cancelItem),
                                     new FunctionListener([raw](IEvent*) { raw->cancel(); }));
    // However the window goes (Cancel, the close box, its owner closing),
    // the pending tick goes first and nothing is applied.
    dialog->subscriptions->subscribe(frame->getWindow()->getDestroyEvent(), raw, &LayoutDialog::onDestroyed);
    dialog->subscriptions->subscribe(editor->getSelectionEvent(), raw, &LayoutDialog::onSelectionChanged);
    frame->holdUntilDestroyed(dialog);

    // Beside the map; the window registry puts it where it was last.
    IWindow* window = frame->getWindow();
    Point origin = editor->canvasWindow() ? editor->canvasWindow()->clientToScreen(Point(40, 40)) : Point(40, 40);
    window->setRect(nullptr, Rect(origin, windowSize), 0);
    window->show(true);
    if (startAtOnce)
        dialog->start(false);
    // The frame holds it.
    return dialog.get();
}

LayoutDialog::LayoutDialog() = default;
LayoutDialog::~LayoutDialog() = default;

IBase* LayoutDialog::getIface(uint32_t number) {
    if (number == windowInterface && frame)
        return frame->getIface(number);
    return nullptr;
}

size_t LayoutDialog::selectedNodes() const {
    NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
    size_t count = 0;
    if (drawer)
        for (const RefPtr<MapElementView>& view : drawer->viewState().getSelection())
            count += view->asNode() ? 1 : 0;
    return count;
}

void LayoutDialog::describeScope(bool wholeMap) {
    NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
    size_t selected = wholeMap ? 0 : selectedNodes();
    ostringstream text;
    if (selected == 1)
        text << "The selected node; the others stay";
    else if (selected > 1)
        text << "The " << selected << " selected nodes; the others stay";
    else
        text << "The whole map (" << (drawer ? drawer->nodeViews().size() : 0) << " nodes)";
    scope = text.str();
}

void LayoutDialog::onSelectionChanged(IEvent*) {
    // A run lays out what it started with.
    if (run || !scopeView)
        return;
    describeScope(false);
    scopeView->load();
}

void LayoutDialog::start(bool onlySelected) {
    NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
    if (run || !drawer || !form->apply(false))
        return;
    describeScope(!onlySelected);
    scopeView->load();
    buttons->setItemEnabled(layoutItem, false);
    // The two settings stay with the map, whatever becomes of the run.
    saveRequest = maps->request(AMirror::commandChange, AMirror::ReplyCallback(), copy, false);
    vector<NetworkMapElement*> elements;
    for (const RefPtr<NodeView>& node : drawer->nodeViews())
        elements.push_back(node->getElement());
    for (const RefPtr<LinkView>& link : drawer->linkViews())
        elements.push_back(link->getElement());
    vector<uint32_t> selected;
    if (onlySelected)
        for (const RefPtr<MapElementView>& view : drawer->viewState().getSelection())
            selected.push_back(view->getElement()->id);
    RefPtr<Layouter> graph = buildLayoutGraph(elements, selected, copy->layoutDensity);
    // The nodes as the map draws them, label included, kept apart.
    for (const RefPtr<NodeView>& node : drawer->nodeViews()) {
        Rect drawn = node->getBounds();
        drawn.unite(node->getLabelBoxBounds());
        if (drawn.isEmpty())
            continue;
        const Point& at = node->getPosition();
        int32_t halfWidth = std::max(at.x - drawn.left, drawn.right - at.x);
        int32_t halfHeight = std::max(at.y - drawn.top, drawn.bottom - at.y);
        graph->setNodeSize(node->getElement()->id, uint32_t(drawer->viewState().unzoomed(2 * std::max(halfWidth, 0))),
                           uint32_t(drawer->viewState().unzoomed(2 * std::max(halfHeight, 0))));
    }
    run = new LayoutRun(graph, copy->layoutQuality);
    levels = run->levelCount();
    steps = run->stepsPerLevel();
    debugLog() << "passes to be done: " << levels << endl;
    tick();
}

void LayoutDialog::tick() {
    if (!run || !frame)
        return;
    uint32_t began = getTickMillis();
    bool finished = run->tick(tickMillis);
    uint32_t took = getTickMillis() - began;
    if (took > longest)
        longest = took;
    percent = run->progress();
    progressView->load();
    if (finished) {
        apply();
        frame->getWindow()->close();
        return;
    }
    // Re-armed at 0 ms: the messages waiting are served between ticks.
    LayoutDialog* self = this;
    timer.start(0, [self] { self->tick(); });
}

void LayoutDialog::apply() {
    Layouter* result = run->finest();
    NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
    if (!result || !drawer)
        return;
    // Elements added while the layout ran are not in the graph and those
    // removed are no longer drawn: only the nodes the layout moved are sent.
    map<uint32_t, Point> places;
    for (const RefPtr<NodeView>& node : drawer->nodeViews()) {
        uint32_t id = node->getElement()->id;
        if (!result->contains(id) || result->isFixed(id))
            continue;
        LayoutPosition at = result->getPosition(id);
        places.insert(id, Point(at.x, at.y));
    }
    editor->moveNodes(places);
}

void LayoutDialog::cancel() {
    timer.stop();
    if (frame && frame->getWindow())
        frame->getWindow()->close();
}

void LayoutDialog::onDestroyed(IEvent*) {
    timer.stop();
    run = nullptr;
    editor = nullptr;
    subscriptions = nullptr;
    // The frame holds this dialog until it is destroyed; the window keeps
    // the frame until its last message.
    frame = nullptr;
}
