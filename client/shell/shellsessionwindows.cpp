#include "client/shell/shellsessionwindows.h"

#include "client/framework/objectopener.h"
#include "client/framework/sessionclipboard.h"
#include "client/framework/sessionopener.h"
#include "client/shell/questionbox.h"
#include "common/filetype.h"

ShellSessionWindows::ShellSessionWindows(const PanelCallback& onPanel, uint32_t fetchLimit)
    : panelCallback(onPanel), fetchLimit(fetchLimit), boxes(createConfirmBoxes()) {}

void ShellSessionWindows::createServices(ClientSession* session) {
    fontCache = new FileTypeCache(session, session->fileStore(), FileType::font);
    fontCache->setSizeLimit(fetchLimit);
    fonts = new FontManager(fontCache, session->fileStore());
    pictures = new PictureCache;
    if (views && desktop)
        services = views->createSessionServices(session, desktop.get());
}

void ShellSessionWindows::dropServices(ClientSession*) {
    services = nullptr;
    pictures = nullptr;
    fonts = nullptr;
    fontCache = nullptr;
}

void ShellSessionWindows::whenFontsReady(ClientSession*, const function<void()>& ready) {
    ready();
}

void ShellSessionWindows::showPanel(ClientSession*, BaseObject* panel) {
    if (panelCallback)
        panelCallback(panel, true);
}

void ShellSessionWindows::closeAll(ClientSession*) {
    if (panelCallback)
        panelCallback(nullptr, false);
}

void ShellSessionWindows::openTransfersWindow(ClientSession* session) {
    if (views)
        views->openTransfersWindow(session);
}

RefPtr<ConfirmClipboard> ShellSessionWindows::confirmClipboard() {
    return createConfirmClipboard();
}

RefPtr<TransferClipboard> ShellSessionWindows::transferClipboard() {
    return createTransferClipboard();
}

RefPtr<ObjectOpener> ShellSessionWindows::createObjectOpener(ClientSession* session) {
    return createSessionObjectOpener(session);
}
