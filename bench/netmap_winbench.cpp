// Winelib only, inside a Wine session (tools/bench): the network map drawer
// on a generated map of 2,000 devices and 3,000 links with labels and
// statuses, served by the protocol test server (tests/server/mapserver.py),
// drawn into 1920 x 1080 frames:
// - load and first paint: a new drawer on a connected session until its
//   first frame is rendered, against loading the same mirrors (the decode
//   of the same pages) without a drawer; paired runs on new sessions,
//   taking turns at going first; goal under 2 s, ratio informative;
// - one status push to its repaint: a device change applied by its mirror
//   as the server's push is, the drawer's repaint of what it reported, and
//   that area against the node's bounds grown by the shadow offset; goal
//   under 5 ms;
// - a hit test at a point of the map; goal under 1 ms;
// - a full repaint of the window against the same shapes and texts drawn by
//   a bare cairo loop (paths, gradients and text given to it, no model);
//   paired runs; at 100 % (a part of the map in view; goal at most 1.3)
//   and zoomed to fit the whole map into the window (goal at most 1.2);
// - the dependency layer of a 20 x 20 mesh whose devices depend on their
//   left neighbours, with curved arrows found over the links; goal under
//   100 ms.
// Run: tools/bench netmap_winbench

#include <winsock2.h>
#include <windows.h>

#include "base/functionlistener.h"
#include "base/processglobals.h"
#include "client/framework/scaledfont.h"
#include "client/framework/textlayout.h"
#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "client/shell/shellsessionwindows.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/registertypes.h"
#include "common/routertypes.h"
#include "common/snmprowtypes.h"

#include <cairo.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"
#include "benchserver.h"

namespace {

const uint32_t shownMap = 500;
const Point frameSize(1920, 1080);
const int pairs = 5;

// The drawer with the window's size set, reporting into a list.
class BenchDrawer : public NetMapDrawer {
public:
    explicit BenchDrawer(ClientSession* session) : NetMapDrawer(session, shownMap) {
        viewState().setWindowSize(frameSize);
        news.onInvalidate = [this](const Rect& rect) { reported.push_back(rect); };
    }
    std::vector<Rect> reported;
};

struct Connection {
    explicit Connection(uint16_t port) {
        windows = new ShellSessionWindows;
        session = new ClientSession(windows);
        connectPlain(session, port);
        connected = runUntil([this] { return session->state() == SessionConnected; }, 60000);
    }
    ~Connection() {
        session->disconnect();
        runUntil([] { return false; }, 20);
    }
    RefPtr<ShellSessionWindows> windows;
    RefPtr<ClientSession> session;
    bool connected;
};

// Seconds from a new drawer to its first rendered frame; 0 on failure.
double loadAndPaint(uint16_t port) {
    Connection link(port);
    if (!link.connected)
        return 0;
    double start = wallSeconds();
    RefPtr<BenchDrawer> drawer = make<BenchDrawer>(link.session);
    if (!runUntil([&] { return !drawer->isLoading(); }, 60000))
        return 0;
    if (!drawer->renderOffscreen(frameSize))
        return 0;
    double seconds = wallSeconds() - start;
    return drawer->nodeViews().size() == 2000 && drawer->linkViews().size() == 3000 ? seconds : 0;
}

// Seconds to load the mirrors the drawer reads, the elements last, without
// drawing anything; 0 on failure.
double loadMirrors(uint16_t port) {
    Connection link(port);
    if (!link.connected)
        return 0;
    double start = wallSeconds();
    MirrorRegistry* registry = link.session->registry();
    RefPtr<MirrorRefresher> refresher = createMirrorRefresher();
    AMirror* mirrors[] = {
        getMirror<Config>(registry),       getMirror<Probe>(registry),     getMirror<DeviceType>(registry),
        getMirror<Device>(registry),       getMirror<Network>(registry),   getMirror<LinkType>(registry),
        getMirror<Link>(registry),         getMirror<SnmpInterface>(registry), getMirror<ZorvanixInterface>(registry),
        getMirror<Label>(registry),        getMirror<DiscoverInfo>(registry), getMirror<NetworkMap>(registry),
        getMirror<NetworkMapElement>(registry),
    };
    for (AMirror* mirror : mirrors)
        if (mirror)
            refresher->add(mirror, EnumCallback());
    bool done = false;
    RefPtr<EventListener> finished = new FunctionListener([&](IEvent*) { done = true; });
    refresher->start(finished);
    if (!runUntil([&] { return done; }, 60000))
        return 0;
    AMirror* elements = getMirror<NetworkMapElement>(registry);
    return elements && elements->size() == 5000 ? wallSeconds() - start : 0;
}

// The views drawn into the window, as a bare loop gets them: each node's
// outline, position, fill colours and label lines; each link's ends, colour
// and width.
struct BareNode {
    MapPath outline;
    Point position;
    double height;
    uint32_t color;
    Point labelOrigin;
    int labelWidth;
    std::vector<std::string> lines;
};
struct BareLink {
    Point from;
    Point to;
    uint32_t color;
    double width;
};

void bareFrame(cairo_t* cr, const std::vector<BareNode>& nodes, const std::vector<BareLink>& links,
               cairo_scaled_font_t* font) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const BareLink& link : links) {
        setMapColor(cr, link.color);
        cairo_set_line_width(cr, link.width);
        cairo_move_to(cr, link.from.x, link.from.y);
        cairo_line_to(cr, link.to.x, link.to.y);
        cairo_stroke(cr);
    }
    cairo_set_scaled_font(cr, font);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    for (const BareNode& node : nodes) {
        cairo_save(cr);
        cairo_translate(cr, node.position.x, node.position.y);
        cairo_new_path(cr);
        cairo_append_path(cr, node.outline.get());
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, -node.height / 2, 0, node.height / 2);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(gradient, 1, (node.color & 0xFF) / 255.0, (node.color >> 8 & 0xFF) / 255.0,
                                         (node.color >> 16 & 0xFF) / 255.0);
        cairo_set_source(cr, gradient);
        cairo_pattern_destroy(gradient);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        double baseline = node.labelOrigin.y + extents.ascent;
        for (const std::string& line : node.lines) {
            cairo_text_extents_t size;
            cairo_text_extents(cr, line.c_str(), &size);
            cairo_move_to(cr, node.labelOrigin.x + (node.labelWidth - int(size.width)) / 2, baseline);
            cairo_show_text(cr, line.c_str());
            baseline += extents.height;
        }
        cairo_restore(cr);
    }
}

bool inWindow(const Rect& bounds) {
    return bounds.right > 0 && bounds.bottom > 0 && bounds.left < frameSize.x && bounds.top < frameSize.y;
}

// A full repaint of the drawer's window against the bare loop drawing the
// views in it; paired runs.
void compareFullRepaint(BenchDrawer* drawer, const char* name, double goal) {
    std::vector<BareNode> nodes;
    std::vector<BareLink> links;
    cairo_scaled_font_t* font = nullptr;
    for (const RefPtr<LinkView>& view : drawer->linkViews())
        if (view->hasOutline() && inWindow(view->getBounds()))
            links.push_back({view->fromPoint, view->toPoint, view->lineColor(), view->lineWidth()});
    for (const RefPtr<NodeView>& view : drawer->nodeViews()) {
        if (!view->hasOutline() || !inWindow(view->getBounds()))
            continue;
        BareNode node;
        cairo_t* scratch = getMeasureContext();
        cairo_new_path(scratch);
        view->getOutline().appendTo(scratch);
        node.outline = MapPath::copyFrom(scratch);
        cairo_new_path(scratch);
        node.position = view->getPosition();
        node.height = view->getBounds().height();
        node.color = view->getColor();
        Point content = view->contentSize();
        node.labelOrigin = Point(-content.x / 2 + view->labelOffset().x, -content.y / 2 + view->labelOffset().y);
        node.labelWidth = view->getLabelSize().x;
        std::string text = view->getLabelText().c_str();
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            node.lines.push_back(text.substr(start, end - start));
        node.lines.push_back(text.substr(start));
        if (!font && view->getFont())
            font = cairo_scaled_font_reference(view->getFont()->getCairoFont());
        nodes.push_back(std::move(node));
    }
    cairo_surface_t* bare = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frameSize.x, frameSize.y);
    cairo_t* bareContext = cairo_create(bare);
    // For a profile: VESK_BENCH_ONLY=whole-vesk or whole-bare repeats one
    // side of the whole map's repaint 60 times, nothing else measured.
    const char* only = getenv("VESK_BENCH_ONLY");
    bool profiled = only && (strcmp(only, "whole-vesk") == 0 || strcmp(only, "whole-bare") == 0);
    if (profiled && goal < 1.3) {
        std::vector<double> times;
        for (int round = 0; round < 60; ++round) {
            double start = wallSeconds();
            if (strcmp(only, "whole-vesk") == 0)
                drawer->renderOffscreen(frameSize);
            else
                bareFrame(bareContext, nodes, links, font);
            cairo_surface_flush(strcmp(only, "whole-vesk") == 0 ? drawer->surface() : bare);
            times.push_back(wallSeconds() - start);
        }
        printf("  %s: %zu nodes, %zu links, median of 60: %.2f ms\n", only, nodes.size(), links.size(),
            benchMedian(times) * 1e3);
    }
    PairedComparison repaint(name, "a bare cairo loop");
    for (int round = 0; round < (profiled ? 0 : 2 * pairs + 1); ++round) {
        double ours = 0;
        double theirs = 0;
        for (int side = 0; side < 2; ++side) {
            bool oursNow = (side == 0) == PairedComparison::oursFirst(round);
            double start = wallSeconds();
            if (oursNow)
                drawer->renderOffscreen(frameSize);
            else
                bareFrame(bareContext, nodes, links, font);
            cairo_surface_flush(oursNow ? drawer->surface() : bare);
            (oursNow ? ours : theirs) = wallSeconds() - start;
        }
        if (round > 0)
            repaint.add(ours, theirs);
    }
    printf("  the window shows %zu nodes and %zu links\n", nodes.size(), links.size());
    if (!profiled)
        repaint.report(1e3, "ms", goal);
    cairo_destroy(bareContext);
    cairo_surface_destroy(bare);
    if (font)
        cairo_scaled_font_destroy(font);
}

void measureLoaded(uint16_t port) {
    Connection link(port);
    if (!link.connected) {
        printf("  not connected\n");
        return;
    }
    RefPtr<BenchDrawer> drawer = make<BenchDrawer>(link.session);
    if (!runUntil([&] { return !drawer->isLoading(); }, 60000))
        return;
    cairo_surface_t* frame = drawer->renderOffscreen(frameSize);
    if (!frame)
        return;

    // One status push to its repaint.
    AMirror* devices = getMirror<Device>(link.session->registry());
    uint32_t deviceType = link.session->registry()->findType("Device")->id;
    std::vector<double> pushes;
    int exact = 0;
    int tried = 0;
    for (int round = 0; round < 41; ++round) {
        NodeView* node = drawer->nodeViews()[size_t(round * 37 % 300)];
        if (!inWindow(node->getBounds()) || !node->device)
            continue;
        Message push;
        node->device->save(push, MASK_CONFIG | MASK_STATE);
        push.setU32("sys-cmd", 4);
        push.setU32("sys-type", deviceType);
        push.setU32("status", node->device->status == 3 ? 1 : 3);
        Rect expected = node->getBounds();
        expected.right += drawer->viewState().zoomed(4);
        expected.bottom += drawer->viewState().zoomed(4);
        drawer->reported.clear();
        double start = wallSeconds();
        devices->onPush(push);
        Rect area;
        for (const Rect& rect : drawer->reported)
            area.unite(rect.isEmpty() ? Rect(frameSize) : rect);
        drawer->renderArea(frameSize, area);
        double seconds = wallSeconds() - start;
        if (round > 0)
            pushes.push_back(seconds);
        ++tried;
        exact += area == expected.intersection(Rect(frameSize));
    }
    printf("  one status push to its repaint: median %.3f ms (%.3f-%.3f), repainted area the node's bounds + "
           "zoomed(4) in %d of %d pushes\n",
           benchMedian(pushes) * 1e3, *std::min_element(pushes.begin(), pushes.end()) * 1e3,
           *std::max_element(pushes.begin(), pushes.end()) * 1e3, exact, tried);
    printRatio("status push to repaint", "the goal of 5 ms", {benchMedian(pushes) / 0.005}, 1);

    // Hit tests over the window.
    std::vector<double> hits;
    uint64_t asked = drawer->hitTestCount();
    drawer->hitTest(Point(1, 1));
    for (int i = 0; i < 2000; ++i) {
        Point at((i * 7919) % frameSize.x, (i * 104729) % frameSize.y);
        double start = wallSeconds();
        drawer->hitTest(at);
        hits.push_back(wallSeconds() - start);
    }
    printf("  hit test: median %.4f ms (%.4f-%.4f), %.1f views asked a test\n", benchMedian(hits) * 1e3,
           *std::min_element(hits.begin(), hits.end()) * 1e3, *std::max_element(hits.begin(), hits.end()) * 1e3,
           double(drawer->hitTestCount() - asked) / 2001);
    printRatio("hit test", "the goal of 1 ms", {benchMedian(hits) / 0.001}, 1);

    // A full repaint against the bare loop over the same views in the
    // window: at 100 % (a part of the map in view), then at the zoom that
    // fits the whole map into the window.
    compareFullRepaint(drawer, "full repaint", 1.3);
    MapViewState& view = drawer->viewState();
    view.setScroll(Point(), false);
    view.setZoom(mapFitZoom(frameSize, view.unzoomed(drawer->getExtent()) + Point(5, 5)), Point());
    view.setScroll(Point(), false);
    drawer->renderOffscreen(frameSize);
    printf("  zoomed to %d %%, the whole map in view:\n", drawer->viewState().getZoom());
    compareFullRepaint(drawer, "full repaint, the whole map in view", 1.2);
}

void measureMesh(uint16_t port) {
    Connection link(port);
    if (!link.connected)
        return;
    RefPtr<BenchDrawer> drawer = make<BenchDrawer>(link.session);
    if (!runUntil([&] { return !drawer->isLoading(); }, 60000))
        return;
    drawer->renderOffscreen(frameSize);
    std::vector<double> times;
    for (int round = 0; round < 6; ++round) {
        double start = wallSeconds();
        drawer->setLayer(MapLayer::dependencies);
        drawer->renderOffscreen(frameSize);
        double seconds = wallSeconds() - start;
        drawer->setLayer(MapLayer::links);
        if (round > 0)
            times.push_back(seconds);
    }
    size_t arrows = 0;
    for (const RefPtr<DependencyView>& arrow : drawer->dependencyViews())
        arrows += arrow->hasOutline();
    printf("  20 x 20 mesh, %zu curved arrows: dependency layer drawn in median %.1f ms (%.1f-%.1f)\n", arrows,
           benchMedian(times) * 1e3, *std::min_element(times.begin(), times.end()) * 1e3,
           *std::max_element(times.begin(), times.end()) * 1e3);
    printRatio("curved arrows of a 20 x 20 mesh", "the goal of 100 ms", {benchMedian(times) / 0.1}, 1);
}

}  // namespace

int main() {
    ProcessGlobals* globals = new ProcessGlobals;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    registerTypes();
    {
        HeldDebugLog quiet;
        printf("network map of 2,000 devices and 3,000 links with labels and statuses, 1920 x 1080 frames\n");
        BenchServer server(mapScenario("{\"grid\": {\"columns\": 50, \"rows\": 40, \"links\": 3000, \"mapId\": 500}}"),
                           "netmap-bench", 900);
        if (!server.port) {
            printf("the test server did not start\n");
            return 1;
        }
        PairedComparison load("load and first paint", "loading the same mirrors");
        std::vector<double> loads;
        // A profile's run (VESK_BENCH_ONLY) goes straight to its part.
        bool profiling = getenv("VESK_BENCH_ONLY") != nullptr;
        for (int round = 0; round < (profiling ? 0 : pairs); ++round) {
            double ours = 0;
            double theirs = 0;
            if (PairedComparison::oursFirst(round)) {
                ours = loadAndPaint(server.port);
                theirs = loadMirrors(server.port);
            } else {
                theirs = loadMirrors(server.port);
                ours = loadAndPaint(server.port);
            }
            load.add(ours, theirs);
            if (ours > 0)
                loads.push_back(ours);
        }
        if (!profiling) {
            load.report(1e3, "ms", 0);
            printRatio("load and first paint", "the goal of 2 s", {benchMedian(loads) / 2.0}, 1);
        }
        measureLoaded(server.port);
    }
    if (!getenv("VESK_BENCH_ONLY")) {
        HeldDebugLog quiet;
        BenchServer mesh(
            mapScenario("{\"grid\": {\"columns\": 20, \"rows\": 20, \"parents\": \"left\", \"spacing\": 60, "
                        "\"mapId\": 500}}"),
            "netmap-mesh", 300);
        if (mesh.port)
            measureMesh(mesh.port);
    }
    WSACleanup();
    delete globals;
    return 0;
}
