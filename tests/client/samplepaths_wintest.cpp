// The sample network that tools/run serves, taken along every path a user
// can take from the client: adds, changes and removals of each type, the
// network's own work on what a client added (statuses, outages, maps,
// labels), files up and down, every tool of a device's menu, and one
// network for every connection and client.

#include "samplesession.h"

#include "base/functionlistener.h"
#include "client/session/filestore.h"
#include "client/tools/scanwindow.h"
#include "client/tools/spectralscanfeed.h"
#include "client/tools/spectralscanwindow.h"
#include "client/charts/spectrumstore.h"
#include "client/tools/torchflows.h"
#include "client/tools/torchwindow.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/networktypes.h"
#include "common/routertypes.h"
#include "core/platform/platform.h"

#include <string>
#include <vector>

using namespace sample;

namespace {

const uint32_t noId = BaseObject::noId;

// The mirror of T, loaded.
template <class T>
AMirror* loadedMirror(SampleSession& f) {
    AMirror* mirror = getMirror<T>(f.registry);
    REQUIRE(mirror);
    REQUIRE(f.harness.runUntil([&] { return mirror->isLoaded(); }));
    return mirror;
}

// An object command of the client's own (a mirror's add, change or
// removal, as an editor or a wizard sends it); answers the reply's error
// text, or "" when it was taken.
std::string sendCommand(SampleSession& f, AMirror* mirror, uint32_t command, BaseObject* object,
                        uint32_t* added = nullptr) {
    bool answered = false;
    std::string error;
    RefPtr<Request> pending = mirror->request(
        command,
        [&](const Message& reply) {
            answered = true;
            error = reply.hasError() ? reply.getError().c_str() : "";
            if (added)
                *added = reply.getU32("sys-id", noId);
        },
        object, true);
    REQUIRE(pending);
    REQUIRE(f.harness.runUntil([&] { return answered; }));
    return error;
}

// Adds the object and waits until the mirror holds it; answers it.
BaseObject* addObject(SampleSession& f, AMirror* mirror, BaseObject* object) {
    uint32_t id = noId;
    REQUIRE(sendCommand(f, mirror, AMirror::commandAdd, object, &id) == "");
    REQUIRE(id != noId);
    REQUIRE(f.harness.runUntil([&] { return mirror->find(id) != nullptr; }));
    return mirror->find(id);
}

// The sample server's own status change of the service, as its timer makes
// them (0x7F000F02); the pushes that follow come after the reply.
void changeStatus(SampleSession& f, uint32_t service, ServiceStatus status) {
    Message message;
    message.setU32("sys-cmd", 0x7F000F02);
    message.setU32("sys-type", f.typeNumber("Service"));
    message.setU32("sys-id", service);
    message.setU32("status", uint32_t(status));
    bool answered = false;
    std::string error;
    RefPtr<Request> pending = f.session->request(message, [&](const Message& reply) {
        answered = true;
        error = reply.hasError() ? reply.getError().c_str() : "";
    });
    REQUIRE(f.harness.runUntil([&] { return answered; }));
    REQUIRE(error == "");
}

template <class List>
bool holds(const List& ids, uint32_t id) {
    for (uint32_t at : ids)
        if (at == id)
            return true;
    return false;
}

// A second client of the same server.
struct SecondClient {
    explicit SecondClient(SampleSession& f) {
        windows = new Windows;
        session = new ClientSession(windows.get());
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = f.server.port;
        entry->username = "admin";
        session->connect(entry.get(), [](SessionState) {});
        REQUIRE(f.harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
        devices = getMirror<Device>(session->registry());
        services = getMirror<Service>(session->registry());
    }
    ~SecondClient() { session->disconnect(); }

    RefPtr<Windows> windows;
    RefPtr<ClientSession> session;
    AMirror* devices = nullptr;
    AMirror* services = nullptr;
};

}  // namespace

TEST_CASE("the sample server: a device, its service and its node added as the wizard adds them follow the "
          "network's status changes, and the node gets a label") {
    SampleSession f;
    AMirror* elements = loadedMirror<NetworkMapElement>(f);
    AMirror* labels = loadedMirror<Label>(f);
    AMirror* maps = loadedMirror<NetworkMap>(f);
    AMirror* probes = loadedMirror<Probe>(f);
    NetworkMap* overview = static_cast<NetworkMap*>(named(maps, "Overview"));

    RefPtr<Device> device = static_cast<Device*>(f.devices->createObject().get());
    device->name = "lab-printer";
    device->addresses.push_back(f.device("pc-anna")->addresses[0]);
    Device* added = static_cast<Device*>(addObject(f, f.devices, device));
    RefPtr<Service> service = static_cast<Service*>(f.services->createObject().get());
    service->name = "ping";
    service->deviceID = added->id;
    service->probeID = named(probes, "ping")->id;
    Service* watched = static_cast<Service*>(addObject(f, f.services, service));
    RefPtr<NetworkMapElement> node = static_cast<NetworkMapElement*>(elements->createObject().get());
    node->mapID = overview->id;
    node->itemType = uint32_t(MapItemType::device);
    node->itemID = added->id;
    node->itemX = 500;
    node->itemY = 40;
    NetworkMapElement* shown = static_cast<NetworkMapElement*>(addObject(f, elements, node));

    // The node has a label, as every node of the network has, and the device
    // knows its map.
    REQUIRE(shown->labelID != noId);
    REQUIRE(f.harness.runUntil([&] { return labels->find(shown->labelID) != nullptr; }));
    CHECK(std::string(static_cast<Label*>(labels->find(shown->labelID))->expanded.c_str()).find("[Device.Name]") == 0);
    CHECK(f.harness.runUntil([&] { return holds(added->netMapIDs, overview->id); }));
    uint32_t devicesBefore = overview->devicesCount;

    // The network's own status change reaches the new service: its device
    // goes down and the map counts it; the connection stays.
    changeStatus(f, watched->id, ServiceStatus::down);
    CHECK(f.harness.runUntil([&] { return added->status == uint32_t(DeviceStatus::down); }));
    CHECK(f.harness.runUntil([&] { return overview->devicesDown >= 1 && overview->devicesCount == devicesBefore; }));
    changeStatus(f, watched->id, ServiceStatus::up);
    CHECK(f.harness.runUntil([&] { return added->status == uint32_t(DeviceStatus::up); }));
    f.harness.runFor(200);
    CHECK(f.session->state() == SessionConnected);

    // Removing the node takes its label and the device's map along.
    REQUIRE(sendCommand(f, elements, AMirror::commandRemove, shown) == "");
    CHECK(f.harness.runUntil([&] { return !holds(added->netMapIDs, overview->id); }));
    CHECK(f.session->state() == SessionConnected);
}

namespace {

// One type's round trip: an object added with the type's defaults and a
// name, renamed, removed; the session stays connected and the server's own
// status changes go on.
template <class T>
void addChangeRemove(SampleSession& f, const char* typeName, const function<void(T*)>& fill = nullptr) {
    CAPTURE(typeName);
    AMirror* mirror = loadedMirror<T>(f);
    RefPtr<T> object = static_cast<T*>(mirror->createObject().get());
    object->name = string("path ") + typeName;
    if (fill)
        fill(object.get());
    BaseObject* added = addObject(f, mirror, object);
    RefPtr<BaseObject> renamed = mirror->createObject();
    mirror->copyObject(renamed, added);
    renamed->name = string("renamed ") + typeName;
    REQUIRE(sendCommand(f, mirror, AMirror::commandChange, renamed) == "");
    uint32_t id = added->id;
    CHECK(f.harness.runUntil([&] { return mirror->find(id) && mirror->find(id)->name == renamed->name; }));
    REQUIRE(sendCommand(f, mirror, AMirror::commandRemove, renamed) == "");
    CHECK(f.harness.runUntil([&] { return mirror->find(id) == nullptr; }));
    CHECK(f.session->state() == SessionConnected);
}

}  // namespace

TEST_CASE("the sample server: every type's object is added, changed and removed, and the network lives on") {
    SampleSession f;
    uint32_t device = f.device("pc-anna")->id;
    uint32_t overview = named(loadedMirror<NetworkMap>(f), "Overview")->id;
    addChangeRemove<Device>(f, "Device");
    addChangeRemove<Service>(f, "Service", [&](Service* service) { service->deviceID = device; });
    addChangeRemove<Network>(f, "Network");
    addChangeRemove<NetworkMap>(f, "Network Map");
    addChangeRemove<NetworkMapElement>(f, "Network Map Element", [&](NetworkMapElement* element) {
        element->mapID = overview;
        element->itemType = uint32_t(MapItemType::device);
        element->itemID = device;
    });
    addChangeRemove<Link>(f, "Link");
    addChangeRemove<LinkType>(f, "Link Type");
    addChangeRemove<DeviceType>(f, "Device Type");
    addChangeRemove<DeviceGroup>(f, "Device Group");
    addChangeRemove<Probe>(f, "Probe");
    addChangeRemove<Notification>(f, "Notification");
    addChangeRemove<Tool>(f, "Tool");
    addChangeRemove<Agent>(f, "Agent");
    addChangeRemove<SnmpProfile>(f, "Snmp Profile");
    addChangeRemove<DataSource>(f, "Data Source");
    addChangeRemove<Chart>(f, "Chart");
    addChangeRemove<Function>(f, "Function");
    addChangeRemove<Note>(f, "Note");
    addChangeRemove<SyslogRule>(f, "Syslog Rule");
    addChangeRemove<SnmpTrapRule>(f, "Snmp Trap Rule");
    addChangeRemove<AddressList>(f, "Address List");
    // The network's own work goes on over what the clients changed.
    for (ServiceStatus status : {ServiceStatus::down, ServiceStatus::up})
        changeStatus(f, f.services->next(nullptr)->id, status);
    f.harness.runFor(200);
    CHECK(f.session->state() == SessionConnected);
}

TEST_CASE("the sample server: a file uploaded to the server's files comes down again, and goes") {
    SampleSession f;
    AMirror* files = loadedMirror<File>(f);
    std::string content;
    for (int line = 0; line < 5000; ++line)
        content += "line " + std::to_string(line) + "\n";
    string path = "samplepaths-upload.txt";
    platform::FileDescriptor out =
        platform::fileOpen(filesystem::hostPath(path).c_str(),
                           platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate | platform::fileBinary);
    REQUIRE(out != platform::invalidFile);
    REQUIRE(platform::fileWrite(out, content.data(), content.size()) == long(content.size()));
    platform::fileClose(out);

    FileStore* store = f.session->fileStore();
    REQUIRE(store);
    bool ended = false;
    uint32_t state = FileTransferEvent::progress;
    uint32_t stored = noId;
    string landed;
    RefPtr<EventListener> listener = eventFunction<FileTransferEvent>([&](FileTransferEvent* event) {
        if (event->state == FileTransferEvent::progress)
            return;
        ended = true;
        state = event->state;
        stored = event->file ? event->file->id : noId;
        landed = event->file ? event->file->fileName : string();
    });
    RefPtr<File> upload = new File;
    upload->fileName = path;
    REQUIRE(store->upload(upload, listener, nullptr, false) != FileStore::noTransfer);
    REQUIRE(f.harness.runUntil([&] { return ended; }, 20000));
    REQUIRE(state == FileTransferEvent::done);
    REQUIRE(f.harness.runUntil([&] { return files->find(stored) != nullptr; }));

    ended = false;
    store->download(stored, listener, nullptr, false);
    REQUIRE(f.harness.runUntil([&] { return ended; }, 20000));
    REQUIRE(state == FileTransferEvent::done);
    std::string back;
    platform::FileDescriptor in =
        platform::fileOpen(filesystem::hostPath(landed).c_str(), platform::fileReadAccess | platform::fileBinary);
    REQUIRE(in != platform::invalidFile);
    char block[65536];
    long got;
    while ((got = platform::fileRead(in, block, sizeof block)) > 0)
        back.append(block, size_t(got));
    platform::fileClose(in);
    CHECK(back == content);

    REQUIRE(sendCommand(f, files, AMirror::commandRemove, files->find(stored)) == "");
    CHECK(f.harness.runUntil([&] { return files->find(stored) == nullptr; }));
    deleteFile(path);
}

TEST_CASE("the sample server: one network for every connection and client") {
    SampleSession f;
    RefPtr<Device> device = static_cast<Device*>(f.devices->createObject().get());
    device->name = "kept-device";
    uint32_t kept = addObject(f, f.devices, device)->id;
    {
        // A second client finds it, and what it adds and what the network
        // changes reach the first.
        SecondClient second(f);
        REQUIRE(second.devices);
        CHECK(second.devices->find(kept) != nullptr);
        RefPtr<Device> other = static_cast<Device*>(second.devices->createObject().get());
        other->name = "second-device";
        bool answered = false;
        uint32_t secondId = noId;
        RefPtr<Request> pending = second.devices->request(
            AMirror::commandAdd,
            [&](const Message& reply) {
                answered = true;
                secondId = reply.getU32("sys-id", noId);
            },
            other, true);
        REQUIRE(f.harness.runUntil([&] { return answered; }));
        CHECK(f.harness.runUntil([&] { return f.devices->find(secondId) != nullptr; }));
        Service* ping = static_cast<Service*>(f.services->next(nullptr));
        changeStatus(f, ping->id, ServiceStatus::down);
        CHECK(f.harness.runUntil([&] {
            BaseObject* seen = second.services->find(ping->id);
            return seen && static_cast<Service*>(seen)->status == uint32_t(ServiceStatus::down);
        }));
    }
    // A reconnect finds both.
    f.session->disconnect();
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = f.server.port;
    entry->username = "admin";
    f.session->connect(entry.get(), [](SessionState) {});
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }, 20000));
    AMirror* devices = getMirror<Device>(f.session->registry());
    CHECK(devices->find(kept) != nullptr);
    CHECK(devices->size() == 38);
    f.devices = devices;
    f.services = getMirror<Service>(f.session->registry());
}

TEST_CASE("the sample server: every tool of a router's and a device's menu is offered and answered") {
    SampleSession f;
    Device* router = f.device("gw-office");
    Device* workstation = f.device("pc-anna");
    AMirror* tools = loadedMirror<Tool>(f);
    std::vector<uint32_t> kinds;
    for (BaseObject* tool = tools->next(nullptr); tool; tool = tools->next(tool))
        kinds.push_back(static_cast<Tool*>(tool)->type);
    for (ToolType kind : {ToolType::ping, ToolType::traceroute, ToolType::snmpwalk, ToolType::terminal,
                          ToolType::bandwidthTest, ToolType::scan, ToolType::torch, ToolType::spectralScan,
                          ToolType::remote}) {
        CAPTURE(uint32_t(kind));
        CHECK(holds(kinds, uint32_t(kind)));
    }

    // The address scan through the server: the network's devices answer,
    // the other addresses time out.
    RefPtr<ScanWindow> scan = new ScanWindow(f.session, workstation->addresses[0]);
    f.session->windowSettings()->addWindow(scan.get(), "scan", 1, 0);
    // From the server (-1), which answers for the sample network.
    scan->setScan("10.1.0.1", "10.1.0.12", noId, 1000, 64);
    scan->start();
    REQUIRE(pumpUntil([&] { return scan->isSwept(); }, 30000));
    CHECK(scan->getRows()->size() == 9);
    scan->getFrame()->getWindow()->close();
    scan = nullptr;

    // The router's traffic monitor and spectral scan.
    AMirror* interfaces = loadedMirror<ZorvanixInterface>(f);
    uint32_t wireless = noId;
    for (BaseObject* at = interfaces->next(nullptr); at; at = interfaces->next(at))
        if (static_cast<ZorvanixInterface*>(at)->deviceID == router->id && at->name == "wlan1")
            wireless = at->id;
    REQUIRE(wireless != noId);
    RefPtr<TorchWindow> torch = new TorchWindow(f.session, router->id, wireless);
    REQUIRE(pumpUntil([&] { return torch->getFlows()->size() >= 2; }, 20000));
    RefPtr<SpectralScanWindow> spectra = new SpectralScanWindow(f.session, router->id, wireless);
    REQUIRE(pumpUntil([&] { return spectra->getFeed()->store()->flushedCount(0) >= 2; }, 20000));
    // Closed as by their close boxes: their jobs stop on the router.
    for (TopWindow* frame : {torch->getFrame(), spectra->getFrame()})
        frame->getWindow()->close();
    GuiTestSession::settleWindows();
    torch = nullptr;
    spectra = nullptr;
    CHECK(f.session->state() == SessionConnected);
}
