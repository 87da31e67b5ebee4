#include "gui/win32.h"

#include "client/views/deviceservertab.h"

#include "base/ipaddress.h"
#include "base/membercallback.h"
#include "base/subscriptionlist.h"
#include "client/framework/fontmanager.h"
#include "client/framework/objectopener.h"
#include "client/framework/panelview.h"
#include "client/framework/picturecache.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/session/filetypecache.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filetype.h"
#include "common/serverentry.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/window.h"

// What the tab's session shows: its panel in the tab, its editors through
// an opener of its own, with the fonts and pictures of its server.
class DeviceServerTab::Windows : public SessionWindows {
public:
    explicit Windows(DeviceServerTab* tab) : tab(tab) {}

    void createServices(ClientSession* session) override {
        fontFiles = new FileTypeCache(session, session->fileStore(), FileType::font);
        fonts = new FontManager(fontFiles, session->fileStore());
        pictures = new PictureCache;
    }
    void dropServices(ClientSession*) override {
        pictures = nullptr;
        fonts = nullptr;
        fontFiles = nullptr;
    }
    void showPanel(ClientSession*, BaseObject* panel) override {
        if (tab)
            tab->showPanel(panel);
    }
    void closeAll(ClientSession*) override {
        if (tab)
            tab->closePanel();
    }
    RefPtr<ObjectOpener> createObjectOpener(ClientSession* session) override {
        return createSessionObjectOpener(session);
    }
    RefCounted* fontManager() const override { return fonts.get(); }
    RefCounted* pictureCache() const override { return pictures.get(); }

    // The tab is gone: nothing reaches it any more.
    void forget() { tab = nullptr; }

private:
    DeviceServerTab* tab;
    RefPtr<FileTypeCache> fontFiles;
    RefPtr<FontManager> fonts;
    RefPtr<PictureCache> pictures;
};

DeviceServerTab::DeviceServerTab(IWindow* parent)
    : PaneContent(parent), current{false, 0, string(), string()}, subscriptions(createSubscriptionList()),
      connects(0) {
    windows = new Windows(this);
    embedded = new ClientSession(windows.get());
    if (!bodyPane)
        return;
    status = createLabel(bodyPane.get(), string());
    bodyPane->setTop(status.get());
    bodyPane->setMargins(Rect(4, 4, 4, 4));
    subscriptions->subscribe(bodyPane->getWindow()->getDestroyEvent(), this, &DeviceServerTab::onDestroyed);
}

DeviceServerTab::~DeviceServerTab() {
    disconnect();
    if (windows)
        windows->forget();
}

const string& DeviceServerTab::getStatusText() const {
    static const string none;
    return status ? status->getText() : none;
}

void DeviceServerTab::setStatus(const string& text) {
    if (status)
        status->setText(text);
}

void DeviceServerTab::follow(const Device& device) {
    EmbeddedServer wanted = embeddedServerOf(device);
    if (!wanted.wanted) {
        bool had = current.wanted;
        current = wanted;
        if (had)
            disconnect();
        if (device.veskServer)
            setStatus("The device has no address to connect to.");
        else
            setStatus(string());
        return;
    }
    if (wanted == current)
        return;
    current = wanted;
    RefPtr<ServerEntry> entry = createEmbeddedServerEntry(wanted);
    closePanel();
    ++connects;
    setStatus("Connecting to " + entry->address + "...");
    // A connect first drops the connection before.
    embedded->connect(entry.get(), [this](SessionState state) { onState(uint32_t(state)); });
}

void DeviceServerTab::disconnect() {
    current.wanted = false;
    if (embedded && embedded->state() != SessionDisconnected)
        embedded->disconnect();
    closePanel();
}

void DeviceServerTab::onState(uint32_t state) {
    string where = ipToString(current.address);
    switch (state) {
    case SessionConnecting:
        setStatus("Connecting to " + where + "...");
        break;
    case SessionConnected:
        setStatus("Connected to " + where + ".");
        break;
    case SessionVersionMismatch:
        setStatus("The server at " + where + " runs another version: " + embedded->stateText());
        break;
    case SessionFailed:
        setStatus("Could not connect to " + where + ": " + embedded->stateText());
        break;
    default:
        setStatus("Disconnected from " + where + ".");
        break;
    }
}

void DeviceServerTab::showPanel(BaseObject* panelObject) {
    closePanel();
    IWindow* parent = window();
    if (!parent || !panelObject)
        return;
    panel = new PanelView(embedded.get(), parent, static_cast<Panel*>(panelObject));
    if (!panel->window()) {
        panel = nullptr;
        return;
    }
    panel->takeDragAndOpen();
    bodyPane->setCenter(panel->window());
    parent->layout();
}

void DeviceServerTab::closePanel() {
    if (!panel)
        return;
    RefPtr<PanelView> gone = panel;
    panel = nullptr;
    if (IWindow* shown = gone->window())
        shown->destroy();
}

void DeviceServerTab::onDestroyed(IEvent*) {
    RefPtr<DeviceServerTab> self(this);
    disconnect();
}
