// Files dropped on a network map, through the handler the map's canvas
// registers: a drop onto a router's node is taken and uploaded to that
// router; onto a device that is no router, a static element or empty space
// it is refused and nothing is uploaded. The dropped file stays.

#include "mapeditorfixture.h"

#include "client/framework/clipboard.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "client/views/mapviews.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "gui/dragdrop.h"

#include <doctest/doctest.h>

#include <stdio.h>

#include <string>
#include <vector>

using namespace editortest;

namespace {

// "device name" of every upload in the transfer list.
std::vector<std::string> uploads(ClientSession* session) {
    std::vector<std::string> found;
    IEnum* transfers = session->transferList()->getNotifier();
    for (BaseObject* item = transfers->next(nullptr); item; item = transfers->next(item)) {
        Transfer* transfer = static_cast<Transfer*>(item);
        if (!transfer->download)
            found.push_back(std::to_string(transfer->device) + " " + transfer->name.c_str());
    }
    return found;
}

// OLE as the program starts it, so that the map takes drops.
struct OleSession {
    OleSession() { OleInitialize(nullptr); }
    ~OleSession() { OleUninitialize(); }
};

}  // namespace

TEST_CASE("map: files dropped on a router's node go to that router; elsewhere they are refused") {
    OleSession ole;
    MapViewsRegistration views;
    EditorServer office(officeNetwork());
    IDropHandler* drops = office.editor->fileDropHandler();
    REQUIRE(drops);

    string dropped = getCurrentDirectory() + "startup.rsc";
    FILE* file = fopen(filesystem::unixPath(dropped).c_str(), "wb");
    REQUIRE(file);
    fputs("/system identity set name=edge", file);
    fclose(file);
    vector<string> paths;
    paths.push_back(dropped);
    vector<unsigned char> list = buildDropFiles(paths);
    DataObject* data = createDataObject(nullptr);
    REQUIRE(setGlobalData(data, CF_HDROP, list.data(), int(list.size())));
    IWindow* canvas = office.canvas();
    auto clientOf = [&](const Point& screen) { return canvas->screenToClient(screen); };

    // Refused: the switch (no router), the static element, empty space.
    struct Case {
        Point screen;
        const char* what;
    } refused[] = {{office.screenOfNode(701), "the switch"},
                   {office.screenOfNode(704), "a static element"},
                   {office.screenOf(Point(220, 400)), "empty space"}};
    for (const Case& each : refused) {
        CAPTURE(each.what);
        CHECK(drops->dragOver(canvas, data, clientOf(each.screen)) == 0);
        CHECK_FALSE(drops->drop(canvas, data, clientOf(each.screen)));
    }
    CHECK(uploads(office.session).empty());

    // The router takes it, as a copy.
    Point router = clientOf(office.screenOfNode(700));
    CHECK(drops->dragOver(canvas, data, router) == 1);
    CHECK(drops->drop(canvas, data, router));
    CHECK(uploads(office.session) == std::vector<std::string>{"600 startup.rsc"});
    CHECK(fileExists(dropped));
    data->Release();
    deleteFile(dropped);
}
