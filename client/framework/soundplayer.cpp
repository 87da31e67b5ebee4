#include "client/framework/soundplayer.h"

#include "base/formatstring.h"
#include "base/log.h"
#include "base/processglobals.h"

SoundPlayer::SoundPlayer(const RefPtr<SoundBackend>& backend) : backend(backend), aliases(0) {
    if (backend)
        backend->setPlayer(this);
}

SoundPlayer::~SoundPlayer() {
    if (backend)
        backend->setPlayer(nullptr);
}

int32_t SoundPlayer::play(const string& path, EventListener* listener) {
    if (!backend) {
        debugLog() << "err: no sound device" << endl;
        return -1;
    }
    string alias = formatString("vesk-sound-%u", ++aliases);
    string error;
    int32_t device = backend->open(path, alias, error);
    if (device == -1) {
        debugLog() << "err: " << error << endl;
        return -1;
    }
    if (!backend->play(device)) {
        backend->close(device);
        return -1;
    }
    playing[uint32_t(device)] = listener;
    return device;
}

void SoundPlayer::pause(int32_t device) {
    if (backend)
        backend->pause(device);
}

void SoundPlayer::resume(int32_t device) {
    if (backend)
        backend->resume(device);
}

void SoundPlayer::stop(int32_t device) {
    // Only devices of this player: an id that is not open here may be
    // another sound's by now.
    if (!backend || !playing.erase(uint32_t(device)))
        return;
    backend->stop(device);
    backend->close(device);
    ++owed[uint32_t(device)];
}

void SoundPlayer::onNotify(int32_t device, bool successful) {
    auto late = owed.find(uint32_t(device));
    if (late != owed.end()) {
        // The notification of a device stopped before: the id may already
        // be the next sound's.
        if (--late->value == 0)
            owed.erase(late);
        return;
    }
    auto found = playing.find(uint32_t(device));
    if (found == playing.end())
        return;
    RefPtr<SoundPlayer> hold(this);
    RefPtr<EventListener> listener = found->value;
    playing.erase(found);
    backend->close(device);
    if (listener) {
        SoundEnded ended(device, successful);
        listener->onEvent(&ended);
    }
}

SoundPlayer* getSoundPlayer() {
    static RefPtr<SoundPlayer>* player = nullptr;
    if (!player) {
        player = new RefPtr<SoundPlayer>(new SoundPlayer(RefPtr<SoundBackend>(createPlatformSoundBackend())));
        if (ProcessGlobals* globals = processGlobals())
            globals->addTeardown([] {
                if (player)
                    *player = nullptr;
            });
    }
    return *player;
}
