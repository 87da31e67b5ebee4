// The speech engine over the platform's speech interface: one SpVoice
// object, speaking asynchronously.

#include <windows.h>
#include <objbase.h>
#include <sapi.h>

#include "client/framework/speechvoice.h"

#include "base/errortext.h"
#include "base/formatstring.h"
#include "base/log.h"

namespace {

// The voice's class and interface, from the speech interface's definition.
const GUID voiceClass = {0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
const GUID voiceInterface = {0x6C44DF74, 0x72B9, 0x4992, {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};

class SapiSpeechEngine : public SpeechEngine {
public:
    explicit SapiSpeechEngine(ISpVoice* voice) : voice(voice) {}
    ~SapiSpeechEngine() override { voice->Release(); }

    bool setRate(int32_t rate) override { return SUCCEEDED(voice->SetRate(rate)); }
    bool setVolume(uint16_t volume) override { return SUCCEEDED(voice->SetVolume(volume)); }
    bool speak(const string& text) override {
        int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()) + 1, nullptr, 0);
        if (units <= 0) {
            debugLog() << "MultiByteToWideChar1: " << getLastErrorText(0) << endl;
            return false;
        }
        WCHAR* wide = static_cast<WCHAR*>(HeapAlloc(GetProcessHeap(), 0, size_t(units) * sizeof(WCHAR)));
        if (!wide)
            return false;
        bool spoken = false;
        if (MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()) + 1, wide, units) != units)
            debugLog() << "MultiByteToWideChar2: " << getLastErrorText(0) << endl;
        else
            spoken = SUCCEEDED(voice->Speak(wide, SPF_ASYNC, nullptr));
        HeapFree(GetProcessHeap(), 0, wide);
        return spoken;
    }

private:
    ISpVoice* voice;
};

}  // namespace

RefPtr<SpeechEngine> createPlatformSpeechEngine() {
    ISpVoice* voice = nullptr;
    HRESULT result =
        CoCreateInstance(voiceClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                         voiceInterface, reinterpret_cast<void**>(&voice));
    if (FAILED(result) || !voice) {
        debugLog() << "cci: " << formatString("0x%08X", unsigned(result)) << endl;
        return nullptr;
    }
    return new SapiSpeechEngine(voice);
}
