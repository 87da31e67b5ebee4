#pragma once
// `ServiceRow`: a service as the client's service list holds it, with how
// long it has been up and down, worked out whenever the row is filled.

#include "common/devicetypes.h"

#include <stdint.h>

class ServiceRow : public Service {
public:
    ServiceRow();
    ServiceRow(const Service& other);
    ServiceRow(const ServiceRow& other);
    ServiceRow& operator=(const ServiceRow& other) = default;

    void load(const Message& message, uint32_t mask) override;
    // From the status, the change times and the current time; a time stamp
    // later than the time it is measured to gives 0, not a wrapped duration.
    void computeDurations();

    // Seconds; not properties.
    uint32_t timeUp;
    uint32_t timeDown;
};
