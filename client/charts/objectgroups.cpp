#include "client/charts/objectgroups.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "base/object.h"

#include <string.h>

const char* const otherGroupLabel = "other";

uint32_t objectMemberU32(BaseObject* object, size_t offset) {
    uint32_t value;
    memcpy(&value, reinterpret_cast<const unsigned char*>(object) + offset, sizeof value);
    return value;
}

map<string, ObjectGroup> groupObjects(IEnum* objects, size_t labelOffset, Convertor* labelConvertor,
                                      const vector<size_t>& valueOffsets) {
    map<string, ObjectGroup> groups;
    if (!objects || !labelConvertor)
        return groups;
    for (BaseObject* object = objects->next(nullptr); object; object = objects->next(object)) {
        string label = labelConvertor->toString(reinterpret_cast<const unsigned char*>(object) + labelOffset);
        if (label.empty())
            continue;
        ObjectGroup& group = groups[label];
        if (group.sums.size() != valueOffsets.size()) {
            group.label = label;
            group.sums.resize(valueOffsets.size(), 0);
            group.largest = 0;
            group.isOther = false;
        }
        for (size_t i = 0; i < valueOffsets.size(); ++i) {
            group.sums[i] += objectMemberU32(object, valueOffsets[i]);
            if (group.sums[i] > group.largest)
                group.largest = group.sums[i];
        }
    }
    return groups;
}

static void foldInto(ObjectGroup& other, const ObjectGroup& group) {
    if (other.sums.size() < group.sums.size())
        other.sums.resize(group.sums.size(), 0);
    for (size_t i = 0; i < group.sums.size(); ++i) {
        other.sums[i] += group.sums[i];
        if (other.sums[i] > other.largest)
            other.largest = other.sums[i];
    }
}

vector<ObjectGroup> topGroups(const map<string, ObjectGroup>& groups, size_t limit, bool otherWithin) {
    vector<ObjectGroup> kept;
    ObjectGroup other;
    other.label = otherGroupLabel;
    other.largest = 0;
    other.isOther = true;
    for (auto position = groups.begin(); position != groups.end(); ++position) {
        const ObjectGroup& group = position->value;
        if (group.largest == 0)
            continue;
        size_t at = 0;
        while (at < kept.size() && kept[at].largest >= group.largest)
            ++at;
        if (at == kept.size() && kept.size() >= limit) {
            foldInto(other, group);
            continue;
        }
        kept.insert(kept.begin() + at, group);
        if (kept.size() > limit) {
            foldInto(other, kept.back());
            kept.pop_back();
        }
    }
    if (other.largest == 0)
        return kept;
    if (otherWithin) {
        if (limit == 0)
            return kept;
        if (kept.size() >= limit) {
            foldInto(other, kept.back());
            kept.pop_back();
        }
    }
    kept.push_back(other);
    return kept;
}
