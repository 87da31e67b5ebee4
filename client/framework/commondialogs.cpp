#include "client/framework/commondialogs.h"

#include "refptr.h"

namespace {

RefPtr<CommonDialogs>& installed() {
    static RefPtr<CommonDialogs> dialogs;
    return dialogs;
}

}  // namespace

CommonDialogs* getCommonDialogs() {
    return installed();
}

void setCommonDialogs(CommonDialogs* dialogs) {
    installed() = dialogs;
}
