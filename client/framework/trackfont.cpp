#include "client/framework/trackfont.h"

#include "base/fontrecord.h"
#include "client/framework/fontmanager.h"
#include "client/framework/scaledfont.h"
#include "common/config.h"
#include "client/framework/sessionconfig.h"

RefPtr<ScaledFont> getTrackFont(Session* session, FontManager* fonts) {
    RefPtr<FontManager> manager = fonts;
    if (!manager)
        manager = new FontManager();
    Config* config = findSessionConfig(session);
    return RefPtr<ScaledFont>(manager->getScaledFontFor(config ? config->chartFont : FONT_SANS_9));
}

Color getTrackTextColor(Session* session) {
    Config* config = findSessionConfig(session);
    return Color::fromValue(config ? config->chartTextColor : 0);
}

int getTrackUnit(ScaledFont* font) {
    return font ? (int)font->lineHeight() : 0;
}
