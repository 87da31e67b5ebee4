#pragma once
// A map drawer on the protocol test server: the server serves the tables a
// test lists, or a generated grid (tests/server/mapserver.py); a client
// session with the shell's services (fonts, pictures) logs in and a drawer
// that records what it reports shows one map. Changes go to the server as
// object commands and come back as pushes, as a server's would.

#include "../common/sessionharness.h"
#include "../gui/testimage.h"

#include "client/maps/netmapdrawer.h"
#include "client/session/clientsession.h"
#include "client/shell/shellsessionwindows.h"
#include "common/mirrorregistry.h"

#include <cairo.h>
#include <doctest/doctest.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

namespace maptest {

// The scenario that serves the network (mapserver.py's mapNetwork
// argument, as JSON).
inline std::string mapScenario(const std::string& network) {
    std::string here = __FILE__;
    std::string plugin = here.substr(0, here.rfind("/tests/")) + "/tests/server/mapserver.py";
    std::string quoted;
    for (char c : network)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* pipe = popen((VESK_PYTHON " " + plugin + " '" + quoted + "'").c_str(), "r");
    REQUIRE(pipe);
    std::string text;
    char block[4096];
    for (size_t count; (count = fread(block, 1, sizeof block, pipe)) > 0;)
        text.append(block, count);
    pclose(pipe);
    REQUIRE(text.find("mapNetwork") != std::string::npos);
    return text;
}

// An object command of the session (3 add, 4 change, 5 remove; no id:
// 0xFFFFFFFF) with the fields the function sets; `wait` runs the loop until
// its condition holds. Answers the reply.
inline Message objectCommand(ClientSession* session, uint32_t code, uint32_t type, uint32_t id,
                             const std::function<void(Message&)>& fill,
                             const std::function<bool(const function<bool()>&)>& wait) {
    Message request;
    request.setU32("sys-cmd", code);
    request.setU32("sys-type", type);
    if (id != 0xFFFFFFFFu)
        request.setU32("sys-id", id);
    if (fill)
        fill(request);
    Message reply;
    bool answered = false;
    RefPtr<PendingReply> pending = session->request(request, [&](const Message& answer) {
        reply = answer;
        answered = true;
    });
    REQUIRE(pending);
    REQUIRE(wait([&] { return answered; }));
    return reply;
}

// A drawer whose news are counted and kept, set before its set-up runs.
class RecordingDrawer : public NetMapDrawer {
public:
    RecordingDrawer(ClientSession* session, uint32_t mapId) : NetMapDrawer(session, mapId) {
        news.onLoaded = [this] { ++loads; };
        news.onInvalidate = [this](const Rect& rect) { invalidated.push_back(rect); };
        news.onSelectionChanged = [this] { ++selectionChanges; };
        news.onMapSettingsChanged = [this] { ++settingsChanges; };
    }

    // Whether a whole repaint was asked for since the last clear.
    bool repaintedAll() const {
        for (const Rect& rect : invalidated)
            if (rect == Rect())
                return true;
        return false;
    }
    // The union of the rectangles asked for.
    Rect repaintedArea() const {
        Rect area;
        for (const Rect& rect : invalidated)
            area.unite(rect);
        return area;
    }

    std::vector<Rect> invalidated;
    int loads = 0;
    int selectionChanges = 0;
    int settingsChanges = 0;
};

// A frame of the drawer as a test image.
inline TestImage frameOf(DrawContext* drawer, const Point& size) {
    cairo_surface_t* surface = drawer->renderOffscreen(size);
    TestImage image;
    if (!surface)
        return image;
    image = TestImage(size.x, size.y);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size.y; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < size.x; ++x)
            image.at(x, y) = row[x] & 0xFFFFFF;
    }
    return image;
}

// 0x00BBGGRR (the map's colours) as a test image's 0x00RRGGBB.
inline uint32_t pixelOf(uint32_t mapColor) {
    return (mapColor & 0xFF) << 16 | (mapColor & 0xFF00) | (mapColor >> 16 & 0xFF);
}

// A client session with the shell's services, connected to the server on
// the port.
struct MapClient {
    MapClient(LinkHarness& harness, uint16_t port) {
        registerTypesOnce();
        windows = new ShellSessionWindows;
        session = new ClientSession(windows);
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = port;
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
    }
    ~MapClient() {
        if (session)
            session->disconnect();
    }

    RefPtr<ShellSessionWindows> windows;
    RefPtr<ClientSession> session;
};

struct MapServer {
    explicit MapServer(const std::string& network, uint32_t mapId, Point window = Point(800, 600))
        : server(mapScenario(network)), client(harness, server.port), windows(client.windows),
          session(client.session) {
        drawer = make<RecordingDrawer>(session, mapId);
        drawer->viewState().setWindowSize(window);
        REQUIRE(harness.runUntil([&] { return !drawer->isLoading(); }, 20000));
    }
    ~MapServer() { drawer = nullptr; }

    uint32_t typeNumber(const char* name) {
        BaseObject* entry = session->registry()->findType(name);
        REQUIRE(entry);
        return entry->id;
    }

    // An object command (3 add, 4 change, 5 remove) with the fields the
    // function sets; answers the reply once it came and its push has been
    // applied.
    Message command(uint32_t code, const char* type, uint32_t id, const std::function<void(Message&)>& fill) {
        Message reply = objectCommand(session, code, typeNumber(type), id, fill,
                                      [this](const function<bool()>& done) { return harness.runUntil(done, 10000); });
        // The push follows the reply on the same link.
        harness.runFor(50);
        return reply;
    }
    void change(const char* type, uint32_t id, const std::function<void(Message&)>& fill) {
        command(4, type, id, fill);
    }
    uint32_t add(const char* type, const std::function<void(Message&)>& fill) {
        return command(3, type, 0xFFFFFFFFu, fill).getU32("sys-id", 0xFFFFFFFFu);
    }
    void remove(const char* type, uint32_t id) { command(5, type, id, nullptr); }

    LinkHarness harness;
    TestServerProcess server;
    MapClient client;
    ShellSessionWindows* windows;
    ClientSession* session;
    RefPtr<RecordingDrawer> drawer;
};

}  // namespace maptest
