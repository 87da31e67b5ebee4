#pragma once
// What the client shows inside a pane, a panel cell, a tab or a window of
// its own: a list of objects of one type, a network map, a chart, a panel.
// Its owner (the cell or tab that holds it) hears of the user's wishes that
// reach beyond the content through five callbacks: drag an object out, open
// one, store the content's changed state, show another object in its place,
// show its companion content beside it. A callback not set is not called.
//
// PaneContent is the common base: a border pane in the parent window that
// holds the content's own widgets, registered so that the window's saved
// settings include the content's state (loadState, saveState).

#include "base/event.h"
#include "base/message.h"
#include "base/object.h"
#include "client/framework/ipanecontent.h"
#include "gui/panes.h"
#include "gui/persistent.h"
#include "gui/window.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>


class PaneContent : public Counted<IPaneContent>, public IPersistent {
public:
    explicit PaneContent(IWindow* parent);
    ~PaneContent() override;

    // Interface numbers go to the body pane: windowInterface answers its
    // window.
    IBase* getIface(uint32_t number) override;

    void getTitle(string& out) override;
    uint32_t getOptions() override;
    void setVisible(bool visible) override {}
    void setDragCallback(EventListener* callback) override { dragCallback = callback; }
    void setOpenCallback(EventListener* callback) override { openCallback = callback; }
    void setStateCallback(const RefPtr<EventListener>& callback) override { stateCallback = callback; }
    void setReplaceCallback(EventListener* callback) override { replaceCallback = callback; }
    void setAsideCallback(EventListener* callback) override { asideCallback = callback; }
    RefPtr<IPaneContent> createAside(IWindow* parent) override { return nullptr; }

    // Empty here; what the content keeps between runs.
    void loadState(const Message& state) override {}
    void saveState(Message& state) override {}

    BorderPane* body() const { return bodyPane; }
    IWindow* window() const { return bodyPane ? bodyPane->getWindow() : nullptr; }

protected:
    // Calls the callback, when set, with the event.
    void callDrag(BaseObject* object);
    void callOpen(BaseObject* object);
    void callState();
    void callReplace(BaseObject* object, uint32_t elementId, IPaneContent* content);
    void callAside(BaseObject* object);

    RefPtr<BorderPane> bodyPane;
    RefPtr<PersistentDependence> persistence;
    RefPtr<EventListener> dragCallback;
    RefPtr<EventListener> openCallback;
    RefPtr<EventListener> stateCallback;
    RefPtr<EventListener> replaceCallback;
    RefPtr<EventListener> asideCallback;
};

// The window of a content (its interface windowInterface), or null.
IWindow* contentWindow(IPaneContent* content);
