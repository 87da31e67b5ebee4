#include "client/views/statusflags.h"

#include "base/enum.h"
#include "gui/rowflag.h"

namespace {

const char* const serviceStatusNames[] = {"unknown", "up", "down", "acked", "unstable", nullptr};
const char* const deviceStatusNames[] = {"unknown", "up", "partially down", "down", "acked", nullptr};

class StatusChoices : public ForwardingEnum {
public:
    StatusChoices(IEnum* names, RowFlag* (*flagOf)(uint32_t)) : ForwardingEnum(names), flagOf(flagOf) {}
    Icon* getIcon(BaseObject* item) override {
        RowFlag* flag = item ? flagOf(item->getId()) : nullptr;
        return flag ? flag->getIcon() : nullptr;
    }

private:
    RowFlag* (*flagOf)(uint32_t);
};

IEnum* keep(IEnum* choices) {
    // Kept for the life of the process, like the flags.
    choices->retain();
    return choices;
}

}  // namespace

IEnum* serviceStatusChoices() {
    static IEnum* choices = keep(new StatusChoices(getEnum(serviceStatusNames), &serviceStatusFlag));
    return choices;
}

IEnum* deviceStatusChoices() {
    static IEnum* choices = keep(new StatusChoices(getEnum(deviceStatusNames), &deviceStatusFlag));
    return choices;
}
