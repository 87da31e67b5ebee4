#pragma once
// The automatic layout of a map ("Layouter"): what it will lay out (the
// selected nodes, the others staying, or the whole map), following the
// map's selection; its density and quality, saved with the map when a
// layout starts; the map's graph laid out in
// short ticks on timers, so that the map repaints and the window answers
// while it runs, with the progress shown; the nodes' new places sent as one
// batch at the end. Cancel or the close box stop it and send nothing.
//
// getIface answers windowInterface with the frame's window while it lives.

#include "base/request.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

class IEvent;

class AMirror;
class ButtonBar;
class ClientSession;
class LayoutRun;
class NetworkMap;
class NetworkMapEditor;
class ObjectForm;
class SubscriptionList;
class TopWindow;
class View;

class LayoutDialog : public RefCounted {
public:
    // The longest a tick runs before the window's messages are served.
    static const uint32_t tickMillis = 20;

    // A new dialog (shown, its frame holds it) for the map the editor shows; with
    // `startAtOnce` the whole map is laid out at once (after a discovery).
    // Null without a drawer or map or when the frame could not be made.
    static LayoutDialog* open(ClientSession* session, NetworkMapEditor* editor, NetworkMap* map, bool startAtOnce);
    ~LayoutDialog() override;

    IBase* getIface(uint32_t number) override;

    // Starts a layout: of the selected nodes when asked and some are
    // selected, else of the whole map.
    void start(bool onlySelected);
    // Stops without sending anything and closes the window.
    void cancel();

    bool isRunning() const { return timer.pending(); }
    uint32_t progress() const { return percent; }
    // Of the run started (0 before a start).
    uint32_t levelCount() const { return levels; }
    uint32_t stepsPerLevel() const { return steps; }
    // The longest tick so far (ms).
    uint32_t longestTick() const { return longest; }
    ButtonBar* buttonBar() const { return buttons; }
    // What the window says it will lay out (or lays out).
    const string& scopeText() const { return scope; }

private:
    LayoutDialog();
    void tick();
    void apply();
    size_t selectedNodes() const;
    void describeScope(bool wholeMap);
    void onSelectionChanged(IEvent* event);
    // The window went: nothing more runs, and what it held goes.
    void onDestroyed(IEvent* event);

    RefPtr<ClientSession> session;
    RefPtr<NetworkMapEditor> editor;
    RefPtr<NetworkMap> copy;  // the map's settings as edited
    RefPtr<AMirror> maps;
    RefPtr<TopWindow> frame;
    RefPtr<ObjectForm> form;
    RefPtr<ButtonBar> buttons;
    RefPtr<View> progressView;
    RefPtr<View> scopeView;
    string scope;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<Request> saveRequest;
    RefPtr<LayoutRun> run;
    TimerSlot timer;
    uint32_t percent = 0;
    uint32_t longest = 0;
    uint32_t levels = 0;
    uint32_t steps = 0;
};
