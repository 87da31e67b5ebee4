#pragma once
// The one voice of the process that reads notifications of the kind
// "speak" aloud, with the notification's rate (0 to 20, 10 normal) and
// volume. The platform's speech engine speaks on its own; speak returns at
// once.

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

// The platform's side (the speech interface's voice).
class SpeechEngine : public RefCounted {
public:
    // -10 to 10, 0 normal.
    virtual bool setRate(int32_t rate) = 0;
    virtual bool setVolume(uint16_t volume) = 0;
    // Starts speaking the UTF-8 text and returns; false when it cannot.
    virtual bool speak(const string& text) = 0;
};

class SpeechVoice : public RefCounted {
public:
    // Without an engine nothing is ever spoken.
    explicit SpeechVoice(const RefPtr<SpeechEngine>& engine);
    ~SpeechVoice() override;

    virtual void speak(const string& text, int rate, int volume);

    bool hasEngine() const { return engine != nullptr; }

private:
    RefPtr<SpeechEngine> engine;
};

// The process-wide voice over the platform's engine, made on first use and
// released at process exit.
SpeechVoice* getSpeechVoice();
// A new engine of the platform (count 0); null (logged) where there is
// none.
RefPtr<SpeechEngine> createPlatformSpeechEngine();
