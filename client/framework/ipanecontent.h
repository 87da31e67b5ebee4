#pragma once
// The face of what the client shows inside a pane, a panel cell, a tab or a
// window of its own (client/framework/panecontent.h has the common base),
// and the event its five callbacks carry. Win32-free: the registry of
// content factories holds it too.

#include "base/event.h"
#include "base/object.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class IWindow;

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
    virtual void setStateCallback(const RefPtr<EventListener>& callback) = 0;
    virtual void setReplaceCallback(EventListener* callback) = 0;
    virtual void setAsideCallback(EventListener* callback) = 0;
    // The companion content (a side panel) made in the parent, or null.
    virtual RefPtr<IPaneContent> createAside(IWindow* parent) = 0;
};
