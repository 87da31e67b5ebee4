#include "client/charts/chartgroupwatcher.h"

#include "client/charts/chartbinders.h"
#include "client/charts/chartstack.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/charts/unitfilter.h"
#include "client/framework/fontmanager.h"
#include "common/session.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"

#include <string.h>

ChartGroupWatcher::ChartGroupWatcher(Session* session, FontManager* fonts, ChartStack* stack)
    : session(session), fonts(fonts), stack(stack), loaded(false), member(0) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    sources = registry ? getMirror<DataSource>(registry) : nullptr;
    if (!sources)
        return;
    refresher = createMirrorRefresher();
    refresher->add(sources, EnumCallback());
    loadListener = listenerOf(this, &ChartGroupWatcher::onSourcesLoaded);
    refresher->start(loadListener);
}

ChartGroupWatcher::~ChartGroupWatcher() {
    subscription = nullptr;
    refresher = nullptr;
    groups.clear();
}

DBLineChartDrawer* ChartGroupWatcher::chartOf(const string& unit) const {
    map<string, Group>::const_iterator found = groups.find(unit);
    return found == groups.end() ? nullptr : found->value.drawer.get();
}

LineSetBinder* ChartGroupWatcher::binderOf(const string& unit) const {
    map<string, Group>::const_iterator found = groups.find(unit);
    return found == groups.end() ? nullptr : found->value.binder.get();
}

// Holds nothing: it may run inside the constructor.
void ChartGroupWatcher::onSourcesLoaded(IEvent*) {
    loaded = true;
    synchronise();
}

void ChartGroupWatcher::setObjects(IEnum* given, size_t offset) {
    subscription = nullptr;
    list = given;
    member = offset;
    if (list)
        subscription = list->subscribe(EnumCallback(this, &ChartGroupWatcher::onListChanged));
    synchronise();
}

void ChartGroupWatcher::onListChanged(ListChange code, BaseObject*) {
    if (code == ListChange::added || code == ListChange::changed || code == ListChange::reset) {
        RefPtr<ChartGroupWatcher> self(this);
        synchronise();
    }
}

void ChartGroupWatcher::synchronise() {
    if (!loaded || !list || !sources)
        return;
    for (BaseObject* object = list->next(nullptr); object; object = list->next(object)) {
        uint32_t sourceId;
        memcpy(&sourceId, reinterpret_cast<const char*>(object) + member, sizeof sourceId);
        BaseObject* source = sourceId == BaseObject::noId ? nullptr : sources->find(sourceId);
        if (!source)
            continue;
        const string& unit = static_cast<DataSource*>(source)->unit;
        if (groups.contains(unit))
            continue;
        Group group;
        group.drawer = new DBLineChartDrawer(session, fonts);
        group.binder = new LineSetBinder(session, group.drawer);
        RefPtr<ObjectFilter> filter = new UnitFilter(sources, member, unit);
        RefPtr<IEnum> view = filterEnum(list, filter);
        group.binder->setList(view, member);
        groups[unit] = group;
        stack->addChart(group.drawer);
    }
}
