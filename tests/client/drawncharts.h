#pragma once
// Tests that look at charts: the drawn ones in place of their text
// placeholders, while it lives.

#include "client/views/chartslots.h"
#include "client/views/viewcharts.h"
#include "core/refptr.h"

struct DrawnCharts {
    DrawnCharts() { setViewCharts(RefPtr<ViewCharts>(createDrawnViewCharts())); }
    ~DrawnCharts() { setViewCharts(nullptr); }
};
