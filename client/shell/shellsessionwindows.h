#pragma once
// What the main window's client session is given to show and to use: the
// framework's per-session services (the font files kept downloaded, the font
// manager over them, the picture cache), the panel asked for once those
// fonts are ready, and the login panel handed to the main window. The
// panels, the transfers window and the confirmer's boxes come with the
// windows that show them.

#include "client/framework/fontmanager.h"
#include "client/framework/picturecache.h"
#include "client/session/clientsession.h"
#include "client/session/filetypecache.h"
#include "gui/windowsettings.h"
#include "base/function.h"
#include "refptr.h"

class ShellSessionWindows : public SessionWindows {
public:
    // Told the shown panel (null: the server named none that exists).
    typedef function<void(BaseObject*)> PanelCallback;

    explicit ShellSessionWindows(const PanelCallback& onPanel = PanelCallback());

    void createServices(ClientSession* session) override;
    void dropServices(ClientSession* session) override;
    void whenFontsReady(ClientSession* session, const function<void()>& ready) override;
    void showPanel(ClientSession* session, BaseObject* panel) override;
    void closeAll(ClientSession* session) override;
    // The framework's session opener.
    RefCounted* createObjectOpener(ClientSession* session) override;
    // The process clipboard.
    ConfirmClipboard* confirmClipboard() override;
    TransferClipboard* transferClipboard() override;

    FontManager* fontManager() const override { return fonts; }
    PictureCache* pictureCache() const override { return pictures; }
    FileTypeCache* fontFiles() const { return fontCache; }

private:
    PanelCallback panelCallback;
    RefPtr<FileTypeCache> fontCache;
    RefPtr<FontManager> fonts;
    RefPtr<PictureCache> pictures;
    RefPtr<EventListener> readyListener;
};
