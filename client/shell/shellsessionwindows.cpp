#include "client/shell/shellsessionwindows.h"

#include "base/functionlistener.h"
#include "common/filetype.h"

ShellSessionWindows::ShellSessionWindows(const PanelCallback& onPanel) : panelCallback(onPanel) {}

void ShellSessionWindows::createServices(ClientSession* session) {
    fontCache = new FileTypeCache(session, session->fileStore(), fileTypeFont);
    fonts = new FontManager(fontCache, session->fileStore());
    pictures = new PictureCache;
}

void ShellSessionWindows::dropServices(ClientSession*) {
    if (fontCache && readyListener)
        fontCache->readyEvent()->removeListener(readyListener);
    readyListener = nullptr;
    pictures = nullptr;
    fonts = nullptr;
    fontCache = nullptr;
}

void ShellSessionWindows::whenFontsReady(ClientSession*, const function<void()>& ready) {
    if (!fontCache) {
        ready();
        return;
    }
    if (readyListener)
        fontCache->readyEvent()->removeListener(readyListener);
    readyListener = new FunctionListener([ready](IEvent*) { ready(); });
    // Told at once when the fonts are there already.
    fontCache->readyEvent()->addListener(readyListener);
}

void ShellSessionWindows::showPanel(ClientSession*, BaseObject* panel) {
    if (panelCallback)
        panelCallback(panel);
}

void ShellSessionWindows::closeAll(ClientSession*) {
    if (panelCallback)
        panelCallback(nullptr);
}
