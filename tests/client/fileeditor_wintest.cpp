// The editor of a server file against the test server's file store: a
// picture is previewed scaled into the preview's area, a font in its sizes
// ("No preview" when the file holds no font), a sound gets Play and Stop
// without a choice of file, other files and several files at once get no
// preview. The picture field of a device type offers only the pictures
// and opens the "Images" window.

#include "mapeditorfixture.h"
#include "windowchecks.h"

#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/framework/soundplayer.h"
#include "client/views/deviceeditors.h"
#include "client/views/fileeditor.h"
#include "client/views/filechoicefield.h"
#include "client/views/fontpreview.h"
#include "client/views/picturepreview.h"
#include "client/views/soundchoicefield.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/infoview.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

#include <cairo.h>
#include <doctest/doctest.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace editortest;

namespace {

// 1000 x 500, blue with a red square in its top left corner.
std::string writeWidePicture() {
    std::string path = "/tmp/vesk-fileeditor-" + std::to_string(getpid()) + ".png";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 500);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 250, 250);
    cairo_fill(cr);
    cairo_destroy(cr);
    REQUIRE(cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    return path;
}

std::string file(uint32_t id, const char* name, uint32_t type, const std::string& content) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name +
           "\", \"parentID\": 4294967295, \"type\": " + std::to_string(type) +
           ", \"modificationTime\": 1000, \"content\": " + content + "}";
}

const char* const serifFont = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";

std::string officeWithFiles(const std::string& picture) {
    return officeNetwork(R"(, "files": [)" + file(3101, "wide.png", 1, "{\"file\": \"" + picture + "\"}") + "," +
                         file(3102, "serif.ttf", 12, std::string("{\"file\": \"") + serifFont + "\"}") + "," +
                         file(3103, "broken.ttf", 12, "{\"text\": \"not a font\"}") + "," +
                         file(3104, "bell.wav", 2, "{\"text\": \"RIFF bell\"}") + "," +
                         file(3105, "readme.txt", 0, "{\"text\": \"read me\"}") + "," +
                         file(3106, "small.png", 1, "{\"file\": \"" + picture + "\"}") + "," +
                         file(3107, "file \u00fc \u20ac.bin", 0, "{\"text\": \"data\"}") + "]");
}

// Plays nothing: records what the player asks of it.
class FileEditorRecordingBackend : public SoundBackend {
public:
    int32_t open(const string&, const string&, string&) override {
        calls.push_back("open");
        return ++opened;
    }
    bool play(int32_t device) override {
        calls.push_back("play " + std::to_string(device));
        return true;
    }
    void pause(int32_t device) override { calls.push_back("pause " + std::to_string(device)); }
    void resume(int32_t device) override { calls.push_back("resume " + std::to_string(device)); }
    void stop(int32_t device) override { calls.push_back("stop " + std::to_string(device)); }
    void close(int32_t device) override { calls.push_back("close " + std::to_string(device)); }
    void setPlayer(SoundPlayer*) override {}

    std::vector<std::string> calls;
    int32_t opened = 0;
};

struct Files {
    Files() : picture(writeWidePicture()), office(officeWithFiles(picture)) {
        files = getMirror<File>(office.session->registry());
        REQUIRE(files);
        REQUIRE(pumpUntil([&] { return files->isLoaded() && files->find(3106); }, 5000));
    }
    ~Files() { unlink(picture.c_str()); }

    RefPtr<FileWindow> open(std::vector<uint32_t> ids, SoundPlayer* player = nullptr) {
        RefPtr<ObjectArray> objects = new ObjectArray(files->find(ids[0]));
        for (size_t i = 1; i < ids.size(); ++i)
            objects->add(files->find(ids[i]));
        RefPtr<FileWindow> editor = new FileWindow(office.session, nullptr, files, objects.get(), player);
        IWindow* window = editor->getTopWindow()->getWindow();
        SetForegroundWindow(window->getHandle());
        GuiTestSession::settleWindows();
        parkMouse();
        return editor;
    }
    std::string shown(FileWindow* editor, size_t offset) {
        InfoView* view = static_cast<InfoView*>(editor->memberView(offset));
        return view ? std::string(view->getShownText().c_str()) : std::string("(no row)");
    }

    std::string picture;
    EditorServer office;
    AMirror* files = nullptr;
};

// The columns and rows of the capture that are not the background.
Rect drawnArea(const TestImage& image, uint32_t background) {
    Rect area(image.width, image.height, -1, -1);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != background) {
                area.left = std::min(area.left, x);
                area.top = std::min(area.top, y);
                area.right = std::max(area.right, x + 1);
                area.bottom = std::max(area.bottom, y + 1);
            }
    return area;
}

}  // namespace

TEST_CASE("file editor: a picture is previewed scaled down into the preview, centred") {
    Files f;
    RefPtr<FileWindow> editor = f.open({3101});
    CHECK(f.shown(editor.get(), memberOffset(&File::type)) == "image");
    PicturePreview* preview = editor->picturePreview();
    REQUIRE(preview);
    CHECK_FALSE(editor->fontPreview());
    CHECK_FALSE(editor->soundPreview());
    REQUIRE(pumpUntil([&] { return preview->state() == PicturePreview::State::shown; }, 10000));
    GuiTestSession::settleWindows();
    Rect client = preview->getWindow()->getClientRect();
    REQUIRE(client.width() >= 160);
    REQUIRE(client.height() >= 120);
    uint32_t background = GetSysColor(COLOR_WINDOW);
    background = (background & 0xFF) << 16 | (background & 0xFF00) | (background >> 16 & 0xFF);
    Rect drawn = drawnArea(captureClientArea(preview->getWindow()), background);
    // 2 : 1, as large as fits, in the middle.
    int width = std::min(client.width(), client.height() * 2);
    CHECK(drawn.width() == width);
    CHECK(drawn.height() == width / 2);
    CHECK(drawn.left == (client.width() - width) / 2);
    CHECK(drawn.top == (client.height() - width / 2) / 2);
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "fileeditor-picture");
    editor->getTopWindow()->getWindow()->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("file editor: a font is shown in its sizes; a file without a font says No preview") {
    Files f;
    RefPtr<FileWindow> editor = f.open({3102});
    FontPreview* preview = editor->fontPreview();
    REQUIRE(preview);
    CHECK(f.shown(editor.get(), memberOffset(&File::type)) == "font");
    REQUIRE(pumpUntil([&] { return preview->isLoaded(); }, 10000));
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(preview->getWindow(), "fileeditor-font");
    editor->getTopWindow()->getWindow()->destroy();

    RefPtr<FileWindow> broken = f.open({3103});
    preview = broken->fontPreview();
    REQUIRE(preview);
    REQUIRE(pumpUntil([&] { return preview->hasFailed(); }, 10000));
    CHECK_FALSE(preview->isLoaded());
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(preview->getWindow(), "fileeditor-font-none");
    broken->getTopWindow()->getWindow()->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("file editor: a sound has Play and Stop for itself, no choice of file") {
    Files f;
    RefPtr<FileEditorRecordingBackend> backend = new FileEditorRecordingBackend;
    RefPtr<SoundPlayer> player = new SoundPlayer(backend.get());
    RefPtr<FileWindow> editor = f.open({3104}, player.get());
    SoundChoiceField* sound = editor->soundPreview();
    REQUIRE(sound);
    CHECK_FALSE(sound->getChoice());
    CHECK_FALSE(editor->picturePreview());
    ButtonBar* buttons = sound->getButtons();
    REQUIRE(buttons);
    CHECK(buttons->itemCount() == 2);
    REQUIRE(pumpUntil([&] { return sound->isReady(); }, 5000));
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "fileeditor-sound");
    clickItem(buttons, SoundChoiceField::buttonPlay);
    CHECK(sound->playingDevice() == 1);
    clickItem(buttons, SoundChoiceField::buttonStop);
    CHECK(sound->playingDevice() == -1);
    CHECK(backend->calls == std::vector<std::string>{"open", "play 1", "stop 1", "close 1"});
    editor->getTopWindow()->getWindow()->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("file editor: other files and several files at once have no preview") {
    Files f;
    struct Case {
        std::vector<uint32_t> ids;
        const char* what;
    } cases[] = {{{3105}, "a text file"}, {{3101, 3106}, "two pictures"}, {{3102, 3104}, "a font and a sound"}};
    for (const Case& each : cases) {
        CAPTURE(each.what);
        RefPtr<FileWindow> editor = f.open(each.ids);
        if (each.ids[0] == 3105) {
            CHECK(f.shown(editor.get(), memberOffset(&File::type)) == "unknown");
            CHECK(f.shown(editor.get(), memberOffset(&File::size)) == "7");
        }
        CHECK_FALSE(editor->picturePreview());
        CHECK_FALSE(editor->fontPreview());
        CHECK_FALSE(editor->soundPreview());
        editor->getTopWindow()->getWindow()->destroy();
        GuiTestSession::settleWindows();
    }
}

TEST_CASE("file editor: a file opens from its list with its title and its name whole") {
    Files f;
    WindowSettings* tracker = f.office.session->windowSettings();
    getObjectOpener(f.office.session.get())->openById(f.files, 3107, nullptr);
    REQUIRE(pumpUntil([&] { return tracker->findOwner("File", 3107) != nullptr; }));
    RefPtr<IWindow> window = queryInterface<IWindow>(tracker->findOwner("File", 3107));
    REQUIRE(window);
    GuiTestSession::settleWindows();
    CHECK(std::string(window->getText().c_str()) == "file \u00fc \u20ac.bin - File");
    windowSizesCheckFrame(window->getHandle());
    windowSizesCheckEdits(window->getHandle());
    window->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("the picture field of a device type offers the pictures only and opens the Images window") {
    Files f;
    AMirror* types = getMirror<DeviceType>(f.office.session->registry());
    REQUIRE(types);
    RefPtr<ObjectArray> objects = new ObjectArray(types->find(590));
    RefPtr<DeviceTypeWindow> editor = new DeviceTypeWindow(f.office.session, nullptr, types, objects.get());
    GuiTestSession::settleWindows();
    parkMouse();
    FileChoiceField* field = static_cast<FileChoiceField*>(editor->memberView(memberOffset(&DeviceType::imageID)));
    REQUIRE(field);
    REQUIRE(field->getChoice());
    ComboBox* box = static_cast<ComboView*>(field->getChoice())->getComboBox();
    CHECK(std::vector<uint32_t>(box->getIds().begin(), box->getIds().end()) ==
          std::vector<uint32_t>{BaseObject::noId, 3101, 3106});
    clickItem(field->getButtons(), FileChoiceField::buttonKind);
    GuiTestSession::settleWindows();
    HWND images = FindWindowW(nullptr, L"Images");
    CHECK(images != nullptr);
    if (images)
        DestroyWindow(images);
    editor->getTopWindow()->getWindow()->destroy();
    GuiTestSession::settleWindows();
}
