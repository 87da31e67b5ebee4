// The walk of CallbackList::emit keeps the list and the current connection
// alive across each call, so callbacks may connect, disconnect or drop the
// list itself.

#include "base/callbacklist.h"

void CallbackList::create(RefPtr<CallbackList>& holder) { holder = new CallbackList; }

RefPtr<CallbackConnection> CallbackList::connect(const EnumCallback& callback) {
    if (!callback)
        return nullptr;
    RefPtr<CallbackConnection> connection = new CallbackConnection(callback);
    connections.pushBack(connection);
    return connection;
}

void CallbackList::emit(ListChange code, BaseObject* object) {
    RefPtr<CallbackList> keepList(this);
    ConnectionList::iterator position = connections.begin();
    while (position != connections.end()) {
        RefPtr<CallbackConnection> current(&*position);
        current->callback(code, object);
        // Read on only after the call: the current connection is still
        // linked (we hold it), and whatever was released meanwhile has left.
        ++position;
    }
}
