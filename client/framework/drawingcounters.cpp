#include "client/framework/drawingcounters.h"

DrawingCounters& drawingCounters() {
    static DrawingCounters counters;
    return counters;
}
