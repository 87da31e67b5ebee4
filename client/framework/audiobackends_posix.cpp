#include "client/framework/soundplayer.h"
#include "client/framework/speechvoice.h"

// The native build plays and speaks nothing.
SoundBackend* createPlatformSoundBackend() {
    return nullptr;
}

SpeechEngine* createPlatformSpeechEngine() {
    return nullptr;
}
