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
#include "gui/panes.h"
#include "gui/persistent.h"
#include "gui/window.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class IPaneContent;

// The argument of every content callback. The object concerned, the id of
// the panel element whose cell is meant (-1 when the caller does not know
// it) and the content that asks (null when unknown); a replacement names
// its cell by the element id or by the content.
class ContentEvent : public IEvent {
public:
    ContentEvent(BaseObject* object, uint32_t elementId, IPaneContent* content)
        : object(object), elementId(elementId), content(content) {}

    RefPtr<BaseObject> object;
    uint32_t elementId;
    IPaneContent* content;
};

class IPaneContent : public IBase {
public:
    // "(unknown)" by default.
    virtual void getTitle(string& out) = 0;
    // The title-bar buttons (bits of the panel's button mask) that a cell
    // holding this content must not offer; the two split buttons by default.
    virtual uint32_t getOptions() = 0;
    // The content became visible or hidden (its tab was selected or left).
    virtual void setVisible(bool visible) = 0;
    // The owner's callbacks, each called with a ContentEvent; null: nobody
    // listens. Setting one releases the one before.
    virtual void setDragCallback(EventListener* callback) = 0;
    virtual void setOpenCallback(EventListener* callback) = 0;
    virtual void setStateCallback(EventListener* callback) = 0;
    virtual void setReplaceCallback(EventListener* callback) = 0;
    virtual void setAsideCallback(EventListener* callback) = 0;
    // The companion content (a side panel) made in the parent, or null.
    virtual IPaneContent* createAside(IWindow* parent) = 0;
};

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
    void setStateCallback(EventListener* callback) override { stateCallback = callback; }
    void setReplaceCallback(EventListener* callback) override { replaceCallback = callback; }
    void setAsideCallback(EventListener* callback) override { asideCallback = callback; }
    IPaneContent* createAside(IWindow* parent) override { return nullptr; }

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
