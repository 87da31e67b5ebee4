// The sound field of a sound notification against the test server's file
// store: only sound files are offered, the chosen file is read before Play
// and Stop come on, Play starts, pauses and resumes, Stop ends, and
// another choice reads that file and stops the sound playing; "Sounds"
// opens the window of the server's sound files.

#include "mapeditorfixture.h"

#include "client/framework/soundplayer.h"
#include "client/views/mapviews.h"
#include "client/views/notificationviews.h"
#include "client/views/soundchoicefield.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/topwindow.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace editortest;

namespace {

// Plays nothing: records what the player asks of it.
class SoundChoiceRecordingBackend : public SoundBackend {
public:
    int32_t open(const string& path, const string&, string&) override {
        calls.push_back("open " + std::string(path.c_str()));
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

std::string soundFile(uint32_t id, const char* name, uint32_t type, const char* text) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name +
           "\", \"parentID\": 4294967295, \"type\": " + std::to_string(type) +
           ", \"modificationTime\": 1000, \"content\": {\"text\": \"" + text + "\"}}";
}

std::string officeWithSounds() {
    std::string network = officeNetwork(R"(, "files": [)" + soundFile(3001, "bell.wav", 2, "RIFF bell") + "," +
                                        soundFile(3002, "horn.wav", 2, "RIFF horn") + "," +
                                        soundFile(3003, "logo.png", 1, "not a sound") + "]");
    std::string objects = R"("objects": {)";
    network.insert(network.find(objects) + objects.size(),
                   R"("Notification Type": [{"sys-id": 6, "sys-name": "sound"}],
  "Notification": [{"sys-id": 950, "sys-name": "bell", "typeID": 6, "soundFileID": 3001}],
  )");
    return network;
}

void soundChoiceClickButton(ButtonBar* bar, int id) {
    clickAt(bar->getWindow()->clientToScreen(Point((bar->getItemRect(id).left + bar->getItemRect(id).right) / 2,
                                                   (bar->getItemRect(id).top + bar->getItemRect(id).bottom) / 2)));
    parkMouse();
}

}  // namespace

TEST_CASE("a sound notification offers the sound files, reads the chosen one and plays, pauses and stops it") {
    MapViewsRegistration views;
    EditorServer office(officeWithSounds());
    AMirror* notifications = getMirror<Notification>(office.session->registry());
    AMirror* files = getMirror<File>(office.session->registry());
    REQUIRE(notifications);
    REQUIRE(files);
    REQUIRE(pumpUntil([&] { return notifications->isLoaded() && files->isLoaded(); }, 5000));
    RefPtr<SoundChoiceRecordingBackend> backend = new SoundChoiceRecordingBackend;
    RefPtr<SoundPlayer> player = new SoundPlayer(backend.get());
    RefPtr<ObjectArray> objects = new ObjectArray(notifications->find(950));
    RefPtr<NotificationWindow> editor =
        new NotificationWindow(office.session, nullptr, notifications, objects.get(), player.get());
    IWindow* window = editor->getTopWindow()->getWindow();
    SetForegroundWindow(window->getHandle());
    GuiTestSession::settleWindows();
    parkMouse();
    SoundChoiceField* sound = editor->soundRow();
    REQUIRE(sound);
    ComboBox* box = static_cast<ComboView*>(sound->getChoice())->getComboBox();
    // "none" and the two sounds; not the picture.
    CHECK(std::vector<uint32_t>(box->getIds().begin(), box->getIds().end()) ==
          std::vector<uint32_t>{BaseObject::noId, 3001, 3002});
    REQUIRE(pumpUntil([&] { return sound->isReady(); }, 5000));
    ButtonBar* buttons = sound->getButtons();
    CHECK(buttons->isItemEnabled(SoundChoiceField::buttonPlay));
    CHECK_SCREENSHOT_WITHOUT_CARET(window, "notification-sound");

    soundChoiceClickButton(buttons, SoundChoiceField::buttonPlay);
    REQUIRE(backend->calls.size() == 2);
    CHECK(backend->calls[0].rfind("open ", 0) == 0);
    CHECK(backend->calls[1] == "play 1");
    CHECK(sound->playingDevice() == 1);
    soundChoiceClickButton(buttons, SoundChoiceField::buttonPlay);
    CHECK(sound->isPaused());
    soundChoiceClickButton(buttons, SoundChoiceField::buttonPlay);
    CHECK_FALSE(sound->isPaused());
    soundChoiceClickButton(buttons, SoundChoiceField::buttonStop);
    CHECK(sound->playingDevice() == -1);
    std::vector<std::string> expected = {"pause 1", "resume 1", "stop 1", "close 1"};
    CHECK(std::vector<std::string>(backend->calls.begin() + 2, backend->calls.end()) == expected);

    // Playing again, then the other file chosen by keyboard: the sound stops
    // and the other file is read before Play comes on.
    soundChoiceClickButton(buttons, SoundChoiceField::buttonPlay);
    REQUIRE(sound->playingDevice() == 2);
    size_t opens = office.server.records("fileOpen").size();
    IWindow* boxWindow = static_cast<IWindow*>(box->getIface(windowInterface));
    REQUIRE(boxWindow->setFocus());
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return box->isDroppedDown(); }));
    uint32_t value = BaseObject::noId;
    for (int press = 0; press < 4 && !(box->getValue(&value) && value == 3002); ++press)
        pressKey(VK_DOWN);
    REQUIRE(value == 3002);
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    CHECK(sound->playingDevice() == -1);
    CHECK(backend->calls.back() == "close 2");
    REQUIRE(pumpUntil([&] { return sound->isReady(); }, 5000));
    std::vector<std::string> opened = office.server.records("fileOpen");
    REQUIRE(opened.size() == opens + 1);
    CHECK(opened.back().find("\"id\":3002") != std::string::npos);

    // "Sounds" opens the window of the server's sound files.
    soundChoiceClickButton(buttons, SoundChoiceField::buttonSounds);
    GuiTestSession::settleWindows();
    HWND kindWindow = FindWindowW(nullptr, L"Sounds");
    CHECK(kindWindow != nullptr);
    if (kindWindow)
        DestroyWindow(kindWindow);
    window->destroy();
    GuiTestSession::settleWindows();
}
