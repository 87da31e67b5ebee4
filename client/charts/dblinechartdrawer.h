#pragma once
// A line chart of the server's values: its time axis shows calendar times
// in the server's local time. Everything else is the line chart's.

#include "client/charts/linechartdrawer.h"

class DBLineChartDrawer : public LineChartDrawer {
public:
    DBLineChartDrawer(Session* session, FontManager* fonts);
    ~DBLineChartDrawer() override;
};
