#include "client/framework/speechvoice.h"

#include "base/processglobals.h"

SpeechVoice::SpeechVoice(const RefPtr<SpeechEngine>& engine) : engine(engine) {}

SpeechVoice::~SpeechVoice() {}

void SpeechVoice::speak(const string& text, int rate, int volume) {
    if (!engine || text.empty())
        return;
    // The stored rates 0 to 20 are the platform's -10 to 10.
    engine->setRate(rate - 10);
    engine->setVolume(uint16_t(volume));
    engine->speak(text);
}

SpeechVoice* getSpeechVoice() {
    static RefPtr<SpeechVoice>* voice = nullptr;
    if (!voice) {
        voice = new RefPtr<SpeechVoice>(new SpeechVoice(RefPtr<SpeechEngine>(createPlatformSpeechEngine())));
        if (ProcessGlobals* globals = processGlobals())
            globals->addTeardown([] {
                if (voice)
                    *voice = nullptr;
            });
    }
    return *voice;
}
