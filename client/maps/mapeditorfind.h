#pragma once
// The map editor's find: the find bar docked under the canvas, and the search
// it asks for, the next element view whose label or tooltip holds the text
// (after the one found last while it is still on the map, wrapping round
// past the last element), selected and scrolled into view.

#include "core/refcounted.h"
#include "core/refptr.h"

class DockArea;
class FindBar;
class FindEvent;
class FindState;
class MapElementView;
class NetworkMapEditor;
class Subscription;

class MapEditorFind : public RefCounted {
public:
    MapEditorFind(NetworkMapEditor* editor, DockArea* dock);

    // Shows the bar, or closes it and gives the canvas the focus.
    void toggle();
    // The next element for the find bar's state; its status tells the bar.
    void find(FindState& state);
    // The bar while it is shown.
    FindBar* bar() const;
    // The editor goes: the bar is let go.
    void forgetEditor();

private:
    void onFind(FindEvent* event);

    NetworkMapEditor* editor;
    RefPtr<DockArea> dock;
    RefPtr<FindBar> finder;
    RefPtr<Subscription> findSubscription;
    RefPtr<MapElementView> foundLast;
};
