#pragma once
// The charts of the last hour under the map editor's tooltips, offered to
// the editor as its history-chart services (mapeditorservices.h) on top of
// those registered before: a link's sent and received rates, a device's
// service poll times (one chart per unit). The program registers them at
// start.

#include "core/refptr.h"

#include <stdint.h>

class ChartCanvas;
class ClientSession;
class Device;
class IBase;
class Link;

// The size and the interval of a tooltip's chart (a device's asks for no
// room while none of its services graphs a source).
enum : int { tooltipChartWidth = 400, tooltipChartHeight = 300 };
enum : uint32_t { tooltipChartSeconds = 3600 };

// The charts themselves, made in `parent` (null when the parent has no
// window); the canvas holds what feeds it for as long as its window lives.
RefPtr<ChartCanvas> createLinkTooltipChart(ClientSession* session, IBase* parent, Link* link);
RefPtr<ChartCanvas> createDeviceTooltipChart(ClientSession* session, IBase* parent, Device* device);

// Stacks the services on the registered ones (once); takes them away
// again when they are still on top.
void registerTooltipCharts();
void unregisterTooltipCharts();
