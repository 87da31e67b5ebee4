#include "client/charts/chartlook.h"

#include "base/fontrecord.h"
#include "client/framework/fontmanager.h"
#include "client/framework/scaledfont.h"
#include "client/framework/sessionconfig.h"
#include "common/config.h"

#include <stdlib.h>

ChartLook getChartLook(Session* session, FontManager* fonts) {
    ChartLook look;
    Config* config = findSessionConfig(session);
    static RefPtr<Config> defaults;
    if (!config) {
        if (!defaults)
            defaults = new Config;
        config = defaults;
    }
    look.background = config->chartBackgroundColor;
    look.grid = config->chartGridColor;
    look.text = config->chartTextColor;
    look.lineColors = config->chartLineColors;
    if (fonts)
        look.font = fonts->getScaledFontFor(config->chartFont.empty() ? FONT_SANS_9 : config->chartFont);
    return look;
}

uint32_t chartLineColor(const vector<uint32_t>& lineColors, size_t k) {
    if (k < lineColors.size())
        return lineColors[k];
    // Three successive draws: blue, green, red.
    uint32_t blue = uint32_t(rand()) & 0xFF;
    uint32_t green = uint32_t(rand()) & 0xFF;
    uint32_t red = uint32_t(rand()) & 0xFF;
    return blue << 16 | green << 8 | red;
}
