#include "client/framework/commondialogs.h"

// Natively there are no platform dialogs: callers see no service.
RefPtr<CommonDialogs> createPlatformCommonDialogs() {
    return nullptr;
}
