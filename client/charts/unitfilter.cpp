#include "client/charts/unitfilter.h"

#include "common/amirror.h"
#include "common/basetypes.h"

#include <string.h>

UnitFilter::UnitFilter(AMirror* sources, size_t member, const string& unit)
    : sources(sources), member(member), unit(unit) {}

UnitFilter::~UnitFilter() {}

bool UnitFilter::matches(BaseObject* object) {
    if (!object || !sources)
        return false;
    uint32_t sourceId;
    memcpy(&sourceId, reinterpret_cast<const char*>(object) + member, sizeof sourceId);
    BaseObject* source = sourceId == BaseObject::noId ? nullptr : sources->find(sourceId);
    return source && static_cast<DataSource*>(source)->unit == unit;
}
