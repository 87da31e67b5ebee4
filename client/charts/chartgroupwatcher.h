#pragma once
// The charts of a list of objects that each name a "Data Source" (the
// services of a device, say): one database line chart per distinct unit,
// stacked, each with one series per object of its unit. Objects without a
// source (-1) or naming a missing one are left out. A chart is added when
// its unit first appears and is never taken out.

#include "base/enum.h"
#include "base/event.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>

class AMirror;
class ChartStack;
class Session;
class DBLineChartDrawer;
class FontManager;
class LineSetBinder;
class MirrorRefresher;

class ChartGroupWatcher : public RefCounted {
public:
    // Loads the "Data Source" mirror; the groups follow once it has loaded.
    ChartGroupWatcher(Session* session, FontManager* fonts, ChartStack* stack);
    ~ChartGroupWatcher() override;

    // Follows the list (added, changed and reset objects regroup); the
    // source id is the u32 member at the byte offset.
    void setObjects(IEnum* list, size_t member);

    size_t groupCount() const { return groups.size(); }
    // The chart of the unit, or null.
    DBLineChartDrawer* chartOf(const string& unit) const;
    LineSetBinder* binderOf(const string& unit) const;

private:
    struct Group {
        RefPtr<DBLineChartDrawer> drawer;
        RefPtr<LineSetBinder> binder;
    };

    void onSourcesLoaded(IEvent* event);
    void onListChanged(ListChange code, BaseObject* object);
    void synchronise();

    RefPtr<Session> session;
    RefPtr<FontManager> fonts;
    RefPtr<ChartStack> stack;
    bool loaded;
    RefPtr<AMirror> sources;
    RefPtr<MirrorRefresher> refresher;
    RefPtr<EventListener> loadListener;
    RefPtr<IEnum> list;
    RefPtr<Subscription> subscription;
    size_t member;
    map<string, Group> groups;
};
