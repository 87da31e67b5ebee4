#include "net/trafficcounters.h"

TrafficCounters& getTrafficCounters() {
    static TrafficCounters counters = {};
    return counters;
}
