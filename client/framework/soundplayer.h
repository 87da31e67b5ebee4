#pragma once
// The one player of sound files of the process (notifications, remote
// actions, the preview of the file import). Each file is opened as its own
// device of the back end (the platform's media control interface), played
// with an end notification, and closed at its end or when stopped; the
// caller's listener hears whether playback completed.
//
// A device id is the back end's and may be given again once its device is
// closed. A stopped device still owes the notification of its playback;
// when that comes late, after its id was given to the next sound, it is
// recognised as owed and dropped, so it never closes that sound. Devices
// are opened under aliases unique in the process.

#include "base/event.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class SoundPlayer;

// What a listener receives at the end of playback.
class SoundEnded : public IEvent {
public:
    SoundEnded(int32_t device, bool completed) : device(device), completed(completed) {}
    int32_t device;
    // True when the platform reported successful completion.
    bool completed;
};

// The platform's side: devices by id, and end notifications delivered to
// the player (SoundPlayer::onNotify) through the main loop.
class SoundBackend : public RefCounted {
public:
    // Opens the file as a device under the alias: the device id, or -1 with
    // the platform's error text.
    virtual int32_t open(const string& path, const string& alias, string& error) = 0;
    // Starts playing with an end notification; false when it cannot.
    virtual bool play(int32_t device) = 0;
    virtual void pause(int32_t device) = 0;
    virtual void resume(int32_t device) = 0;
    virtual void stop(int32_t device) = 0;
    virtual void close(int32_t device) = 0;
    // The player that hears the notifications (not retained).
    virtual void setPlayer(SoundPlayer* player) = 0;
};

class SoundPlayer : public RefCounted {
public:
    // Without a back end every play fails.
    explicit SoundPlayer(const RefPtr<SoundBackend>& backend);
    ~SoundPlayer() override;

    // Starts playing the file: the device id, or -1 (logged) on failure.
    // The listener (may be null) hears the end once.
    virtual int32_t play(const string& path, EventListener* listener);
    virtual void pause(int32_t device);
    virtual void resume(int32_t device);
    // Stops and closes the device; its listener is not called.
    virtual void stop(int32_t device);

    // The end notification of a device from the back end.
    void onNotify(int32_t device, bool successful);

    size_t playingCount() const { return playing.size(); }
    bool isPlaying(int32_t device) const { return playing.contains(uint32_t(device)); }

private:
    RefPtr<SoundBackend> backend;
    // Open devices -> their listeners (null for none).
    map<uint32_t, RefPtr<EventListener>> playing;
    // Devices closed before their notification came -> notifications owed.
    map<uint32_t, unsigned> owed;
    unsigned aliases;
};

// The process-wide player over the platform's back end, made on first use
// and released at process exit.
SoundPlayer* getSoundPlayer();
// A new back end of the platform (count 0); null where there is none.
RefPtr<SoundBackend> createPlatformSoundBackend();
