#include "client/framework/sessionservices.h"

#include "client/framework/fontmanager.h"
#include "client/framework/picturecache.h"
#include "client/session/clientsession.h"

FontManager* getSessionFonts(ClientSession* session) {
    // The session's windows hold what the framework made for it.
    SessionWindows* windows = session ? session->windows() : nullptr;
    return windows ? static_cast<FontManager*>(windows->fontManager()) : nullptr;
}

PictureCache* getSessionPictures(ClientSession* session) {
    SessionWindows* windows = session ? session->windows() : nullptr;
    return windows ? static_cast<PictureCache*>(windows->pictureCache()) : nullptr;
}
