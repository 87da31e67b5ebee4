#include "client/shell/shellsessionwindows.h"

#include "base/functionlistener.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionclipboard.h"
#include "client/framework/sessionopener.h"
#include "common/filetype.h"

ShellSessionWindows::ShellSessionWindows(const PanelCallback& onPanel) : panelCallback(onPanel) {}

void ShellSessionWindows::createServices(ClientSession* session) {
    fontCache = new FileTypeCache(session, session->fileStore(), fileTypeFont);
    fonts = new FontManager(fontCache, session->fileStore());
    pictures = new PictureCache;
}

void ShellSessionWindows::dropServices(ClientSession*) {
    if (fonts && fonts->getFontFiles() && readyListener)
        fonts->getFontFiles()->readyEvent()->removeListener(readyListener);
    readyListener = nullptr;
    pictures = nullptr;
    fonts = nullptr;
    fontCache = nullptr;
}

void ShellSessionWindows::whenFontsReady(ClientSession*, const function<void()>& ready) {
    // The font manager's font files say when the server's fonts are ready.
    FileTypeCache* fontFiles = fonts ? fonts->getFontFiles() : nullptr;
    if (!fontFiles) {
        ready();
        return;
    }
    if (readyListener)
        fontFiles->readyEvent()->removeListener(readyListener);
    readyListener = new FunctionListener([ready](IEvent*) { ready(); });
    // Told at once when the fonts are there already.
    fontFiles->readyEvent()->addListener(readyListener);
}

void ShellSessionWindows::showPanel(ClientSession*, BaseObject* panel) {
    if (panelCallback)
        panelCallback(panel);
}

void ShellSessionWindows::closeAll(ClientSession*) {
    if (panelCallback)
        panelCallback(nullptr);
}

ConfirmClipboard* ShellSessionWindows::confirmClipboard() {
    return createConfirmClipboard();
}

TransferClipboard* ShellSessionWindows::transferClipboard() {
    return createTransferClipboard();
}

RefCounted* ShellSessionWindows::createObjectOpener(ClientSession* session) {
    return createSessionObjectOpener(session);
}
