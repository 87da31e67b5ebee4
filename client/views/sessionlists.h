#pragma once
// What the list panels and editors of the smaller object types share: the
// session's mirror of a type, its rows (empty without it), the root list of
// types the list windows file their types under, and the copy opener.

#include "client/framework/objectwindow.h"
#include "client/session/sessionmirror.h"

class IEnum;

IEnum* mirrorRows(AMirror* mirror);
IEnum* sessionRootView(ClientSession* session);
ObjectWindow::CopyOpener sessionCopyOpener(ClientSession* session);
