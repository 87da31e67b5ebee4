#pragma once
// The charts of the device and service editors drawn by the chart
// subsystem: the pie of a device's service states, the device's history
// (one chart per unit of its services' data sources, stacked, in a chart
// pane) and the chart of one data source in a chart pane. The program
// registers them at start in place of the placeholders (chartslots.h).

#include "core/refptr.h"

class ViewCharts;

// A new set of the charts.
RefPtr<ViewCharts> createDrawnViewCharts();
// Registers them (once; later calls do nothing).
void registerViewCharts();
