#pragma once
// The density picture's window with the controls above it: "Time" (the
// window of spectra counted, a range over the source's time span) and
// "Time Representation" (how the range's labels read). Every 100 ms the
// range follows the source (a range that reaches the newest spectrum moves
// with it) and moves into the drawer; the representation persists as
// "timeRep", loaded within its range.

#include "client/charts/spectrumpanel.h"
#include "client/charts/spectrumwindows.h"
#include "core/refptr.h"
#include "core/vector.h"

class FontManager;
class ProxyAxisLabelLayout;
class Session;

class DensityPanel : public SpectrumPanel {
public:
    DensityPanel(Session* session, FontManager* fonts, IWindow* parent);

    DensityWindow* density() const { return window; }
    uint32_t getTimeRepresentation() const { return timeRepresentation; }

    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void synchronise() override;

private:
    void applyRepresentation();

    RefPtr<DensityWindow> window;
    vector<double> timeWindow;
    uint32_t timeRepresentation;
    RefPtr<ProxyAxisLabelLayout> timeLabels;
};
