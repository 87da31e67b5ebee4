// The map editor's view of its map's discoveries: the bar of the running
// scans at the foot of the editor, and the automatic layout a discovery
// asked for, started once that discovery's scan has ended.

#include <winsock2.h>
#include <windows.h>

#include "client/framework/dockarea.h"
#include "client/maps/discoverystatus.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/networktypes.h"
#include "gui/panes.h"
#include "gui/statusbar.h"
#include "gui/windowsettings.h"

namespace {

// Field ids: the text of scan i is i, its progress bar progressBase + i.
const int progressBase = 10;
// A scan's progress bar, in characters.
const uint32_t progressChars = 8;
// How long a sent discovery waits for the server's scan to begin, and how
// long its end is told, in milliseconds.
const uint32_t scanStartWait = 60000;
const uint32_t finishedShown = 30000;

}  // namespace

void NetworkMapEditor::discoveryRequested(bool layoutAfter) {
    discoveryWatch.requested(layoutAfter);
    discoveryNotice.sent(deviceNodeCount());
    showDiscoveryNotice();
    noticeTimer = new Timer(scanStartWait, [this] {
        if (discoveryNotice.waitEnded())
            showDiscoveryNotice();
    });
}

size_t NetworkMapEditor::deviceNodeCount() const {
    size_t count = 0;
    if (mapDrawer)
        for (const RefPtr<NodeView>& node : mapDrawer->nodeViews())
            if (node->isDeviceItem())
                ++count;
    return count;
}

void NetworkMapEditor::showDiscoveryNotice() {
    // The bar, where the map has one, tells of the running scans itself.
    bool barTells = discoveryNotice.isRunning() && scanBar;
    if (mapDrawer)
        mapDrawer->setActivityNote(barTells ? string() : discoveryNotice.text());
}

void NetworkMapEditor::onDiscoverInfoChanged(ListChange code, BaseObject* object) {
    AMirror* infos = mapDrawer ? mapDrawer->discoverInfoMirror() : nullptr;
    NetworkMap* shown = mapDrawer ? mapDrawer->getMap() : nullptr;
    if (isBusy() || !infos || !shown)
        return;
    vector<DiscoverInfo*> all;
    for (BaseObject* info = infos->next(nullptr); info; info = infos->next(info))
        if (!(code == ListChange::removed && info == object))
            all.push_back(static_cast<DiscoverInfo*>(info));
    DiscoveryStatus status = discoveryStatus(all, shown->id);

    bool show = shown->reportScanning && status.running > 0;
    if (show && !scanBar && dock) {
        scanBar = createStatusBar(dock->getPane());
        dock->add(scanBar);
    } else if (!show && scanBar) {
        dock->remove(scanBar);
        scanBar = nullptr;
    }
    if (scanBar) {
        // The bar's width is shared by the running scans that have a field.
        size_t shownScans = status.running < DiscoveryStatus::fieldCount ? status.running : DiscoveryStatus::fieldCount;
        uint32_t share = uint32_t(scanBar->getWidthChars()) / uint32_t(status.running);
        uint32_t textChars = share > progressChars + 1 ? share - progressChars - 1 : 1;
        for (size_t at = 0; at < DiscoveryStatus::fieldCount; ++at) {
            int text = int(at), progress = progressBase + int(at);
            if (at >= shownScans) {
                scanBar->removeField(text);
                scanBar->removeField(progress);
                continue;
            }
            if (scanBar->getFieldIds().size() < (at + 1) * 2) {
                scanBar->addTextField(text);
                scanBar->addProgressField(progress, 100);
            }
            scanBar->setText(text, status.texts[at]);
            scanBar->setWidth(text, textChars);
            scanBar->setValue(progress, status.progress[at]);
            scanBar->setWidth(progress, progressChars);
        }
    }

    if (discoveryNotice.update(status, deviceNodeCount())) {
        if (!discoveryNotice.isRunning() && !discoveryNotice.isWaiting())
            noticeTimer = new Timer(finishedShown, [this] {
                discoveryNotice.clear();
                showDiscoveryNotice();
            });
        else
            noticeTimer = nullptr;
    }
    showDiscoveryNotice();

    if (discoveryWatch.update(status.running)) {
        WindowSettings* windows = session ? session->windowSettings() : nullptr;
        if (windows && windows->activate("layout dialog", int(shown->id), false))
            return;
        if (!mapEditorOffers(MapEditorServices::layout))
            return;
        IBase* dialog = getMapEditorServices()->openLayoutDialog(session, this, shown, true);
        trackOpened(dialog, "layout dialog", int(shown->id));
    }
}
