#include "gui/win32.h"

#include "client/views/sessionlists.h"

#include "base/enum.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"

IEnum* mirrorRows(AMirror* mirror) {
    return mirror ? mirror->enumeration() : getEmptyEnum();
}

IEnum* sessionRootView(ClientSession* session) {
    return session && session->registry() ? session->registry()->rootView() : nullptr;
}

ObjectWindow::CopyOpener sessionCopyOpener(ClientSession* session) {
    return [session](AMirror* mirror, BaseObject* copy, IBase* parent) {
        if (ObjectOpener* opener = getObjectOpener(session))
            opener->openObject(mirror, copy, parent);
    };
}
