#pragma once
// Registers what the object views bring to the rest of the client: the
// client's own classes of the login-time mirrors (so that the session's
// devices are ClientDevices), the pane contents of the device, device
// group, device type, service, notification and probe lists, of the
// smaller types (objectlists.h) and of the chart objects (chartviews.h),
// the editors the session's object opener opens for them, and the add
// wizards the map editor offers. The program entry calls it once before
// the first connect; calling it again changes nothing.

#include "core/refptr.h"

void registerObjectViews();
// Takes all of it back (tests): the standard lists and editors again, and
// the model classes for the login's mirrors.
void unregisterObjectViews();

class SessionViews;
// What the shell's session gets of the views: the remote actions' handler
// and the transfers window.
RefPtr<SessionViews> createObjectSessionViews();
