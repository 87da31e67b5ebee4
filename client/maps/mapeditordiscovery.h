#pragma once
// The map editor's view of its map's discoveries: the bar of the running
// scans docked at the foot of the editor (where the map reports scanning),
// the notice in the map's corner of what a discovery sent from here did, and
// the automatic layout that discovery asked for, due once its scan has run
// and ended.

#include "base/function.h"
#include "base/listchange.h"
#include "base/timerslot.h"
#include "client/maps/discoverystatus.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>

class BaseObject;
class DockArea;
class NetworkMapEditor;
class StatusBar;

class MapEditorDiscovery : public RefCounted {
public:
    MapEditorDiscovery(NetworkMapEditor* editor, DockArea* dock);

    // A discovery of the map was sent; with `layoutAfter` the layout is due
    // once its scan has run and ended.
    void requested(bool layoutAfter);
    // The drawer's news of the "Discover Info" mirror.
    void onDiscoverInfoChanged(ListChange code, BaseObject* object);
    // The bar of the running scans (null while none runs or the map does
    // not report scanning).
    StatusBar* bar() const { return scanBar; }
    // What the map's corner says of the discovery sent from here.
    const string& noticeText() const { return notice.text(); }
    // The editor goes: no notice or layout follows.
    void forgetEditor();

    // The layout the discovery asked for is due (set by the editor).
    function<void()> onLayoutDue;

private:
    // The map's device nodes now; the notice shown on the map.
    size_t deviceNodeCount() const;
    void showNotice();

    NetworkMapEditor* editor;
    RefPtr<DockArea> dock;
    RefPtr<StatusBar> scanBar;
    DiscoveryLayoutWatch layoutWatch;
    // The wait for the sent discovery's scan to begin, or the time its end
    // is shown.
    DiscoveryNotice notice;
    TimerSlot noticeTimer;
};
