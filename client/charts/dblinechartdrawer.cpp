#include "client/charts/dblinechartdrawer.h"

#include "base/configview.h"
#include "client/framework/absolutetimeaxislabellayout.h"
#include "client/framework/sessionconfig.h"
#include "common/session.h"

DBLineChartDrawer::DBLineChartDrawer(Session* session, FontManager* fonts) : LineChartDrawer(session, fonts) {
    RefPtr<ConfigView> clock = createSessionConfigView(session);
    RefPtr<AxisLabelLayout> time = new AbsoluteTimeAxisLabelLayout(clock);
    setTimeAxisLayout(time);
}

DBLineChartDrawer::~DBLineChartDrawer() {}
