// The sound player over a recording back end that hands out device ids the
// way the platform does (the lowest free one): end notifications reach the
// listener once, stopped sounds are silent, and a late notification of a
// stopped device never ends the next sound that got its id.

#include "client/framework/soundplayer.h"
#include "client/framework/speechvoice.h"
#include "base/functionlistener.h"
#include "base/log.h"
#include "../base/log_capture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class RecordingBackend : public SoundBackend {
public:
    int32_t open(const string& path, const string& alias, string& error) override {
        calls.push_back("open " + std::string(path.c_str()));
        if (path.compare("missing.wav") == 0) {
            error = "The specified file was not found.";
            return -1;
        }
        CHECK(aliases.insert(std::string(alias.c_str())).second);
        int32_t device = 1;
        while (open_.count(device))
            ++device;
        open_.insert(device);
        return device;
    }
    bool play(int32_t device) override {
        calls.push_back("play " + std::to_string(device));
        return !failPlay;
    }
    void pause(int32_t device) override { calls.push_back("pause " + std::to_string(device)); }
    void resume(int32_t device) override { calls.push_back("resume " + std::to_string(device)); }
    void stop(int32_t device) override { calls.push_back("stop " + std::to_string(device)); }
    void close(int32_t device) override {
        calls.push_back("close " + std::to_string(device));
        open_.erase(device);
    }
    void setPlayer(SoundPlayer* to) override { player = to; }

    std::vector<std::string> calls;
    std::set<int32_t> open_;
    std::set<std::string> aliases;
    SoundPlayer* player = nullptr;
    bool failPlay = false;
};

struct Ended {
    int32_t device;
    bool completed;
};

}  // namespace

TEST_CASE("Each play is its own device; its end closes it and tells the listener once") {
    RefPtr<RecordingBackend> backend = new RecordingBackend;
    RefPtr<SoundPlayer> player = new SoundPlayer(backend);
    CHECK(backend->player == player.get());
    std::vector<Ended> ended;
    RefPtr<EventListener> listener = eventFunction<SoundEnded>([&](SoundEnded* end) {
        ended.push_back({end->device, end->completed});
    });
    int32_t first = player->play("alarm.wav", listener);
    int32_t second = player->play("alarm.wav", listener);
    CHECK(first == 1);
    CHECK(second == 2);
    CHECK(backend->aliases.size() == 2);
    player->pause(first);
    player->resume(first);
    player->onNotify(second, false);
    player->onNotify(first, true);
    REQUIRE(ended.size() == 2);
    CHECK(ended[0].device == 2);
    CHECK_FALSE(ended[0].completed);
    CHECK(ended[1].device == 1);
    CHECK(ended[1].completed);
    CHECK(backend->open_.empty());
    // A second notification of the same device changes nothing.
    player->onNotify(first, true);
    CHECK(ended.size() == 2);
    // A play without a listener is closed at its end too.
    int32_t silent = player->play("alarm.wav", nullptr);
    player->onNotify(silent, true);
    CHECK(backend->open_.empty());
}

TEST_CASE("A stopped sound is silent, and its late notification never ends the next sound") {
    RefPtr<RecordingBackend> backend = new RecordingBackend;
    RefPtr<SoundPlayer> player = new SoundPlayer(backend);
    int calls = 0;
    RefPtr<EventListener> first = new FunctionListener([&](IEvent*) { calls += 100; });
    RefPtr<EventListener> next = new FunctionListener([&](IEvent*) { ++calls; });
    int32_t stopped = player->play("a.wav", first);
    player->stop(stopped);
    CHECK(backend->calls.back() == "close 1");
    // The platform gives the id to the next sound before the stopped
    // one's aborted notification arrives.
    int32_t reused = player->play("b.wav", next);
    REQUIRE(reused == stopped);
    player->onNotify(stopped, false);
    CHECK(calls == 0);
    CHECK(player->isPlaying(reused));
    CHECK(backend->open_.count(reused) == 1);
    player->onNotify(reused, true);
    CHECK(calls == 1);
    CHECK(backend->open_.empty());
    // Stopping what is not playing here touches no device.
    size_t before = backend->calls.size();
    player->stop(reused);
    player->stop(42);
    CHECK(backend->calls.size() == before);
    // A notification of a device this player never opened is not its to close.
    player->onNotify(9, true);
    CHECK(backend->calls.size() == before);
}

TEST_CASE("A failed open logs one line and keeps no listener; a failed play closes its device") {
    RefPtr<RecordingBackend> backend = new RecordingBackend;
    RefPtr<SoundPlayer> player = new SoundPlayer(backend);
    RefPtr<EventListener> listener = new FunctionListener([](IEvent*) {});
    {
        LogCapture log(debugLog());
        CHECK(player->play("missing.wav", listener) == -1);
        std::string text = log.text();
        CHECK(text.find("err: The specified file was not found.") == 0);
        CHECK(std::count(text.begin(), text.end(), '\n') == 1);
    }
    CHECK(player->playingCount() == 0);
    backend->failPlay = true;
    CHECK(player->play("a.wav", listener) == -1);
    CHECK(backend->calls.back() == "close 1");
    CHECK(player->playingCount() == 0);
    // Without a back end nothing plays.
    RefPtr<SoundPlayer> mute = new SoundPlayer(nullptr);
    CHECK(mute->play("a.wav", listener) == -1);
}

namespace {

class RecordingEngine : public SpeechEngine {
public:
    bool setRate(int32_t rate) override {
        calls.push_back("rate " + std::to_string(rate));
        return true;
    }
    bool setVolume(uint16_t volume) override {
        calls.push_back("volume " + std::to_string(volume));
        return true;
    }
    bool speak(const string& text) override {
        calls.push_back("speak " + std::string(text.c_str()));
        return true;
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST_CASE("The voice maps the stored rate to the platform's and speaks nothing empty") {
    RefPtr<RecordingEngine> engine = new RecordingEngine;
    RefPtr<SpeechVoice> voice = new SpeechVoice(engine);
    voice->speak("device down", 10, 80);
    voice->speak("fast", 20, 100);
    voice->speak("", 10, 80);
    CHECK(engine->calls == std::vector<std::string>{"rate 0", "volume 80", "speak device down", "rate 10", "volume 100",
                                                    "speak fast"});
    RefPtr<SpeechVoice> mute = new SpeechVoice(nullptr);
    mute->speak("nothing", 10, 80);
    CHECK_FALSE(mute->hasEngine());
}
