// The picture preview of a file in the server's store, read through the
// session's file store from the protocol test server: a picture larger than
// the preview is drawn scaled down by the smaller ratio and centred (a
// 1000 x 500 picture in 200 x 200 covers 200 x 100), a smaller one at its
// own size in the middle; a file that is no picture shows "No preview".
#include "gui/win32.h"

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/goldenimage.h"
#include "../gui/screenshot.h"

#include "client/session/clientsession.h"
#include "client/views/picturepreview.h"
#include "common/mirrorregistry.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include <cairo.h>
#include <unistd.h>

#include <string>

namespace {

// A picture of the size: blue, with a red square in its top left corner.
std::string writePicture(int width, int height) {
    std::string path = "/tmp/vesk-preview-" + std::to_string(getpid()) + "-" + std::to_string(width) + "x" +
                       std::to_string(height) + ".png";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, height / 2, height / 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    REQUIRE(cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    return path;
}

std::string previewScenario(const std::string& large, const std::string& little) {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "filestoreserver.py"], "connections": 1,
  "onConnect": [{"fileStore": {"type": 30, "files": [
      {"sys-id": 5, "sys-name": "large.png", "parentID": -1, "type": 1, "content": {"file": ")" +
           large + R"("}},
      {"sys-id": 6, "sys-name": "small.png", "parentID": -1, "type": 1, "content": {"file": ")" + little +
           R"("}},
      {"sys-id": 7, "sys-name": "broken.png", "parentID": -1, "type": 1, "content": {"text": "not a picture"}}]}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["File", 30])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 30}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 65539}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65540}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65541}, "actions": [{"fileStoreCommand": {}}]}
  ]})";
}

// The columns (or rows) in which the capture is not the background.
struct Extent {
    int first = -1;
    int last = -1;
};

Extent columnsDrawn(const TestImage& image, uint32_t background) {
    Extent extent;
    for (int x = 0; x < image.width; ++x)
        for (int y = 0; y < image.height; ++y)
            if (image.at(x, y) != background) {
                if (extent.first < 0)
                    extent.first = x;
                extent.last = x;
                break;
            }
    return extent;
}

Extent rowsDrawn(const TestImage& image, uint32_t background) {
    Extent extent;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != background) {
                if (extent.first < 0)
                    extent.first = y;
                extent.last = y;
                break;
            }
    return extent;
}

}  // namespace

TEST_CASE("picture preview: scaled down by the smaller ratio and centred, small ones at their own size") {
    std::string large = writePicture(1000, 500);
    std::string little = writePicture(100, 40);
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(previewScenario(large, little));
    registerTypesOnce();
    RefPtr<ClientSession> session = new ClientSession;
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = server.port;
    session->connect(entry, [](SessionState) {});
    REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
    AMirror* files = getMirror<File>(session->registry());
    REQUIRE(files);
    REQUIRE(harness.runUntil([&] { return files->isLoaded(); }));

    RefPtr<TopWindow> frame = createTopWindow(nullptr, "Preview", nullptr, 0, 0, true, Point());
    RefPtr<PicturePreview> preview = new PicturePreview(frame.get(), session);
    frame->setCenter(preview.get());
    IWindow* window = frame->getWindow();
    Point outer = window->adjustRect(Point(200, 200));
    window->setRect(nullptr, Rect(Point(60, 60), outer), 0);
    window->show(true);
    GuiTestSession::settleWindows();
    REQUIRE(preview->getWindow()->getClientRect().width() == 200);
    REQUIRE(preview->getWindow()->getClientRect().height() == 200);
    CHECK(preview->state() == PicturePreview::State::none);
    CHECK(preview->getPreferredSize(0, 0).x >= 160);

    uint32_t background = GetSysColor(COLOR_WINDOW);
    background = (background & 0xFF) << 16 | (background & 0xFF00) | (background >> 16 & 0xFF);
    preview->setFile(5);
    REQUIRE(pumpUntil([&] { return preview->state() == PicturePreview::State::shown; }, 10000));
    GuiTestSession::settleWindows();
    TestImage image = captureClientArea(preview->getWindow());
    Extent columns = columnsDrawn(image, background);
    Extent rows = rowsDrawn(image, background);
    CHECK(columns.first == 0);
    CHECK(columns.last == 199);
    CHECK(rows.first == 50);
    CHECK(rows.last == 149);
    CHECK_PICTURE(image, "picturepreview-large");

    preview->setFile(6);
    REQUIRE(pumpUntil([&] { return preview->state() == PicturePreview::State::shown; }, 10000));
    GuiTestSession::settleWindows();
    image = captureClientArea(preview->getWindow());
    columns = columnsDrawn(image, background);
    rows = rowsDrawn(image, background);
    CHECK(columns.first == 50);
    CHECK(columns.last == 149);
    CHECK(rows.first == 80);
    CHECK(rows.last == 119);
    CHECK_PICTURE(image, "picturepreview-small");

    preview->setFile(7);
    CHECK(pumpUntil([&] { return preview->state() == PicturePreview::State::failed; }, 10000));
    CHECK(preview->picture() == nullptr);
    preview->setFile(0xFFFFFFFF);
    CHECK(preview->state() == PicturePreview::State::none);

    window->destroy();
    session->disconnect();
    unlink(large.c_str());
    unlink(little.c_str());
}
