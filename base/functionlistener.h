#pragma once
// A listener that calls a function with the event: for the places where a
// lambda is handier than a member function.

#include "base/event.h"
#include "base/function.h"
#include "refcounted.h"

class FunctionListener : public Counted<EventListener> {
public:
    // Made with count 0; keeps its own copy of the function.
    explicit FunctionListener(const function<void(IEvent*)>& callback) : callback(callback) {}

    // An empty function makes a listener that does nothing.
    void onEvent(IEvent* event) override {
        if (callback)
            callback(event);
    }

private:
    function<void(IEvent*)> callback;
};
