#pragma once
// The session the client's windows use. On top of the base session it loads
// the mirrors that live for the whole session, makes the per-session
// services (file store, transfers, note index, confirmer, status summary,
// progress registry), asks the server which panel to show, has it shown,
// and only then reports Connected: until the panel's reply the state stays
// Connecting ("getting stuff").
//
// What it shows belongs to the layers above it: they hand it a
// SessionWindows, whose operations do nothing by default, so that the
// session runs (and is tested) without any window.

#include "base/function.h"
#include "base/listchange.h"
#include "base/request.h"
#include "base/subscription.h"
#include "base/timerslot.h"
#include "client/session/confirmer.h"
#include "client/session/filestore.h"
#include "client/session/noteindex.h"
#include "client/session/objectopener.h"
#include "client/session/progressregistry.h"
#include "client/session/statussummary.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "common/session.h"
#include "core/refptr.h"

#include <stdint.h>

class ClientSession;
class DeviceActions;
class TemplateContext;
class IEvent;
class WindowSettings;

class SessionWindows : public RefCounted {
public:
    // The services of the layers above (pictures, fonts), made after the
    // mirrors loaded and dropped at each disconnect.
    virtual void createServices(ClientSession*) {}
    virtual void dropServices(ClientSession*) {}
    // Calls `ready` once the fonts that the server's files provide are
    // ready; at once by default.
    virtual void whenFontsReady(ClientSession*, const function<void()>& ready) { ready(); }
    // Shows the login panel (null when the server named none that exists).
    virtual void showPanel(ClientSession*, BaseObject* panel) {}
    // Closes every window of the session and empties its pane.
    virtual void closeAll(ClientSession*) {}
    virtual void openTransfersWindow(ClientSession*) {}
    // The opener of editor windows by object type (the framework's
    // EditorOpener), made once the mirrors loaded; null: nothing opens.
    virtual RefPtr<ObjectOpener> createObjectOpener(ClientSession*) { return nullptr; }
    // The boxes and the clipboard of the confirmer and the transfers (null:
    // none shown, nothing copied).
    virtual ConfirmDialogs* confirmDialogs() { return nullptr; }
    virtual RefPtr<ConfirmClipboard> confirmClipboard() { return nullptr; }
    virtual RefPtr<TransferClipboard> transferClipboard() { return nullptr; }
    // The network tools' actions on a device that editor rows offer; null:
    // the entries are shown and do nothing.
    virtual DeviceActions* deviceActions() { return nullptr; }
    // The framework's font manager and picture cache of the session (the
    // framework gives them their types); null when the layers above made
    // none.
    virtual RefCounted* fontManager() const { return nullptr; }
    virtual RefCounted* pictureCache() const { return nullptr; }
};

class ClientSession : public Session {
public:
    // The panel query: a type-specific command on the "Panel" type.
    enum : uint32_t { commandAskPanel = 0x10003 };

    explicit ClientSession(SessionWindows* windows = nullptr);
    ~ClientSession() override;

    FileStore* fileStore() const { return files; }
    TransferList* transferList() const { return transfers; }
    ObjectIndex* noteIndex() const { return notes; }
    Confirmer* confirmer() const { return edits; }
    StatusSummary* statusSummary() const { return summary; }
    // The template variables of labels and texts, over this connection's
    // mirrors; null while not loaded.
    TemplateContext* templateContext() const { return templates; }
    // Kept over a disconnect, replaced by the next connect.
    ProgressRegistry* progressRegistry() const { return progress; }
    SessionWindows* windows() const { return shown; }
    // The tracker of the session's editor and tool windows; it lives as long
    // as the session and closes its windows at every disconnect.
    WindowSettings* windowSettings() const { return tracker; }
    // The titles of the windows the last disconnect closed.
    const vector<string>& windowsClosed() const { return closedTitles; }
    // What SessionWindows::createObjectOpener made; null while not loaded.
    ObjectOpener* objectOpener() const { return opener; }
    // The panel the server named at login (0 before the reply).
    uint32_t panelId() const { return panel; }
    // The tables of this connection the server could not give whole, with
    // why ("the server sent 12 pages for 3 objects"); what was read of
    // them stays.
    struct UnreadTable {
        string name;
        string reason;
    };
    // The user's message about them; empty when every table was read.
    string describeUnreadTables() const;

protected:
    void onDisconnect() override;
    void onConnected() override;
    void createServices() override;

private:
    void onMirrorsLoaded(IEvent* event);
    void askPanel();
    void onPanelReply(const Message& reply);
    void showPanel();
    void onTransfersChanged(ListChange code, BaseObject* transfer);
    RefPtr<TemplateContext> createTemplates();

    RefPtr<SessionWindows> shown;
    RefPtr<FileStore> files;
    RefPtr<TransferList> transfers;
    RefPtr<ObjectIndex> notes;
    RefPtr<Confirmer> edits;
    RefPtr<StatusSummary> summary;
    RefPtr<TemplateContext> templates;
    RefPtr<ProgressRegistry> progress;
    RefPtr<WindowSettings> tracker;
    vector<string> closedTitles;
    RefPtr<ObjectOpener> opener;
    RefPtr<Request> panelQuery;
    TimerSlot panelTimer;
    RefPtr<Subscription> transferSubscription;
    TimerSlot transfersTimer;
    vector<UnreadTable> unread;
    uint32_t panel;
    uint64_t connectStart;
    uint64_t connectTime;
    // Bumped at every disconnect, so that a late fonts-ready call of an
    // earlier connection asks nothing.
    uint32_t generation;
};
