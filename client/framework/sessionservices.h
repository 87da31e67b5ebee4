#pragma once
// The framework's services of a client session, as the session's windows
// made them (SessionWindows::fontManager and pictureCache): null when none
// were made (a session without the shell's windows, or not loaded).

class ClientSession;
class FontManager;
class PictureCache;

FontManager* getSessionFonts(ClientSession* session);
PictureCache* getSessionPictures(ClientSession* session);
