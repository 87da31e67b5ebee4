#pragma once
// A listener that calls a function with the event: for the places where a
// lambda is handier than a member function.

#include "base/event.h"
#include "base/function.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <type_traits>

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

// A new listener of a function that names the event it takes:
// like listenerOf, the event is cast back here and nowhere else.
//   eventFunction<ValueEvent>([](ValueEvent* event) { ... })
template <class Event, class Function>
RefPtr<FunctionListener> eventFunction(Function callback) {
    static_assert(std::is_base_of<IEvent, Event>::value, "a listener takes IEvent or a class derived from it");
    return new FunctionListener([callback](IEvent* event) { callback(static_cast<Event*>(event)); });
}
