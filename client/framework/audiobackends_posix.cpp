#include "client/framework/soundplayer.h"
#include "client/framework/speechvoice.h"

// The native build plays and speaks nothing.
RefPtr<SoundBackend> createPlatformSoundBackend() {
    return nullptr;
}

RefPtr<SpeechEngine> createPlatformSpeechEngine() {
    return nullptr;
}
