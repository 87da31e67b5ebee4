#pragma once
// What the main window's client session is given to show and to use: the
// framework's per-session services (the font files kept downloaded, the font
// manager over them, the picture cache) and the login panel handed to the
// main window. The login does not wait for the fonts: a server's font
// file that is large, slow or never sent would hold it. They arrive after
// it, each taken by the font manager as it comes, and files over the
// fetch limit are left on the server. The
// panels, the transfers window and the confirmer's boxes come with the
// windows that show them.

#include "client/framework/deviceactions.h"
#include "client/framework/fontmanager.h"
#include "client/framework/picturecache.h"
#include "client/framework/remotedesktop.h"
#include "client/framework/sessionviews.h"
#include "client/session/clientsession.h"
#include "client/session/confirmer.h"
#include "client/session/filetypecache.h"
#include "client/shell/shellsettings.h"
#include "gui/windowsettings.h"
#include "base/function.h"
#include "core/refptr.h"

class ShellSessionWindows : public SessionWindows {
public:
    // Told the panel to show (`shown`; null: the server named none that
    // exists), or that the session's panel goes (not `shown`).
    typedef function<void(BaseObject* panel, bool shown)> PanelCallback;

    explicit ShellSessionWindows(const PanelCallback& onPanel = PanelCallback(),
                                 uint32_t fetchLimit = defaultFetchFileLimit);

    void createServices(ClientSession* session) override;
    void dropServices(ClientSession* session) override;
    void whenFontsReady(ClientSession* session, const function<void()>& ready) override;
    void showPanel(ClientSession* session, BaseObject* panel) override;
    void closeAll(ClientSession* session) override;
    // The views' transfers window (nothing without views).
    void openTransfersWindow(ClientSession* session) override;
    // The framework's session opener.
    RefPtr<ObjectOpener> createObjectOpener(ClientSession* session) override;
    // The confirmer's boxes, over the window each batch names: a removal is
    // asked about where the server's configuration says so.
    ConfirmDialogs* confirmDialogs() override { return boxes.get(); }
    // The process clipboard.
    RefPtr<ConfirmClipboard> confirmClipboard() override;
    RefPtr<TransferClipboard> transferClipboard() override;
    // The network tools' actions the program entry gave (null: none).
    DeviceActions* deviceActions() override { return actions.get(); }
    void setDeviceActions(const RefPtr<DeviceActions>& given) { actions = given; }
    // The views' services and windows (the program entry gives them; null:
    // none) and the desktop their remote actions use.
    void setSessionViews(SessionViews* given) { views = given; }
    void setDesktop(const RefPtr<RemoteDesktop>& given) { desktop = given; }

    FontManager* fontManager() const override { return fonts; }
    PictureCache* pictureCache() const override { return pictures; }
    FileTypeCache* fontFiles() const { return fontCache; }

private:
    PanelCallback panelCallback;
    uint32_t fetchLimit;
    RefPtr<FileTypeCache> fontCache;
    RefPtr<FontManager> fonts;
    RefPtr<PictureCache> pictures;
    RefPtr<DeviceActions> actions;
    RefPtr<SessionViews> views;
    RefPtr<RemoteDesktop> desktop;
    RefPtr<SessionServices> services;
    RefPtr<ConfirmDialogs> boxes;
};
