#pragma once
// The one way to make an object whose set-up hands it to code that takes
// and drops references: a window whose first messages come while it is
// created, handlers that run at once and hold the object while they do. Its
// constructor only sets its members; `make` holds the new object in a RefPtr
// (count 1), calls its `setUp`, and answers that RefPtr: its caller owns one
// reference beside those the set-up left, and what it does not keep goes.
//
//   class CanvasWindow : public InputWindowOwner {
//       MADE_BY_MAKE;
//       CanvasWindow(IBase* parent, ...);   // members only
//       void setUp();                       // the windows, subscriptions...
//   };
//   RefPtr<CanvasWindow> canvas = make<CanvasWindow>(parent, ...);

#include <utility>

#include "core/refptr.h"

template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    RefPtr<T> object = new T(std::forward<Args>(args)...);
    object->setUp();
    return object;
}

// Inside a class made by make: its constructor and setUp may be private.
// (Qualified: a class in a namespace befriends the global make.)
#define MADE_BY_MAKE                    \
    template <class T_, class... Args_> \
    friend RefPtr<T_>(::make)(Args_&&...)
