#include "client/views/servicetimes.h"

#include "common/devicetypes.h"
#include "core/refptr.h"

namespace {

bool isUp(uint32_t status) {
    return status == ServiceStatus::up || status == ServiceStatus::unstable;
}

bool isDown(uint32_t status) {
    return status == ServiceStatus::down || status == ServiceStatus::acked;
}

class ServiceTimeConvertor : public Convertor {
public:
    ServiceTimeConvertor(bool up, Convertor* age, Convertor* date) : up(up), age(age), date(date) {}

    string toString(const void* value) override {
        const Service* service = static_cast<const Service*>(value);
        ServiceTime shown = up ? serviceTimeUp(service->status) : serviceTimeDown(service->status);
        return (shown.age ? age : date)->toString(&(service->*shown.member));
    }
    Dependee* getDependee() override { return age->getDependee(); }

private:
    bool up;
    RefPtr<Convertor> age;
    RefPtr<Convertor> date;
};

}  // namespace

// The time since the last change is how long the service has been in its
// state.
ServiceTime serviceTimeUp(uint32_t status) {
    if (isUp(status))
        return ServiceTime{&Service::timeSinceChanged, true};
    return ServiceTime{&Service::timePrevUp, false};
}

ServiceTime serviceTimeDown(uint32_t status) {
    if (isDown(status))
        return ServiceTime{&Service::timeSinceChanged, true};
    return ServiceTime{&Service::timePrevDown, false};
}

RefPtr<Convertor> createServiceTimeConvertor(bool up, const RefPtr<Convertor>& age, const RefPtr<Convertor>& date) {
    return new ServiceTimeConvertor(up, age, date);
}
