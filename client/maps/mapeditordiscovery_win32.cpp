// The map editor's view of its map's discoveries: the bar of the running
// scans at the foot of the editor, the notice on the map, and the automatic
// layout a discovery asked for, due once that discovery's scan has ended.

#include <winsock2.h>
#include <windows.h>

#include "client/maps/mapeditordiscovery.h"

#include "client/framework/dockarea.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "client/maps/nodeview.h"
#include "common/amirror.h"
#include "common/networktypes.h"
#include "gui/panes.h"
#include "gui/statusbar.h"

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

MapEditorDiscovery::MapEditorDiscovery(NetworkMapEditor* editor, DockArea* dock) : editor(editor), dock(dock) {}

void MapEditorDiscovery::forgetEditor() {
    noticeTimer.stop();
    onLayoutDue = nullptr;
    editor = nullptr;
}

void MapEditorDiscovery::requested(bool layoutAfter) {
    layoutWatch.requested(layoutAfter);
    notice.sent(deviceNodeCount());
    showNotice();
    noticeTimer.start(scanStartWait, [this] {
        if (notice.waitEnded())
            showNotice();
    });
}

size_t MapEditorDiscovery::deviceNodeCount() const {
    size_t count = 0;
    if (NetMapDrawer* drawer = editor ? editor->drawer() : nullptr)
        for (const RefPtr<NodeView>& node : drawer->nodeViews())
            if (node->isDeviceItem())
                ++count;
    return count;
}

void MapEditorDiscovery::showNotice() {
    // The bar, where the map has one, tells of the running scans itself.
    bool barTells = notice.isRunning() && scanBar;
    if (NetMapDrawer* drawer = editor ? editor->drawer() : nullptr)
        drawer->setActivityNote(barTells ? string() : notice.text());
}

void MapEditorDiscovery::onDiscoverInfoChanged(ListChange code, BaseObject* object) {
    NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
    AMirror* infos = drawer ? drawer->mirrors().discoverInfoMirror() : nullptr;
    NetworkMap* shown = drawer ? drawer->mirrors().getMap() : nullptr;
    if (!editor || editor->isBusy() || !infos || !shown)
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

    if (notice.update(status, deviceNodeCount())) {
        if (!notice.isRunning() && !notice.isWaiting())
            noticeTimer.start(finishedShown, [this] {
                notice.clear();
                showNotice();
            });
        else
            noticeTimer.stop();
    }
    showNotice();

    if (layoutWatch.update(status.running) && onLayoutDue)
        onLayoutDue();
}
