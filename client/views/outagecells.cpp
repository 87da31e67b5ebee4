#include "client/views/outagecells.h"

#include "base/enum.h"
#include "base/timeconvertors.h"
#include "common/outagerecord.h"
#include "core/refptr.h"

#include <string.h>

namespace {

class OutageDurationConvertor : public Convertor {
public:
    explicit OutageDurationConvertor(Convertor* age)
        : age(age), interval(createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1)) {}

    string toString(const void* value) override {
        const OutageRecord* record = static_cast<const OutageRecord*>(value);
        if (record->duration != 0)
            return interval->toString(&record->duration);
        return age->toString(&record->time);
    }
    bool less(const void* first, const void* second) override {
        const OutageRecord* a = static_cast<const OutageRecord*>(first);
        const OutageRecord* b = static_cast<const OutageRecord*>(second);
        // Lasting outages by their start (the longest first), after the
        // resolved ones by their duration.
        if ((a->duration == 0) != (b->duration == 0))
            return a->duration != 0;
        if (a->duration != 0)
            return a->duration < b->duration;
        return a->time > b->time;
    }
    Dependee* getDependee() override { return age->getDependee(); }

private:
    RefPtr<Convertor> age;
    RefPtr<Convertor> interval;
};

class IndirectConvertor : public Convertor {
public:
    IndirectConvertor(IEnum* objects, size_t memberOffset, Convertor* inner)
        : objects(objects), memberOffset(memberOffset), inner(inner) {}

    string toString(const void* value) override {
        uint32_t id = 0;
        memcpy(&id, value, sizeof id);
        BaseObject* object = objects ? objects->get(id) : nullptr;
        if (!object)
            return string();
        uint32_t member = 0;
        memcpy(&member, reinterpret_cast<const char*>(object) + memberOffset, sizeof member);
        return inner->toString(&member);
    }
    Dependee* getDependee() override { return inner->getDependee(); }

private:
    RefPtr<IEnum> objects;
    size_t memberOffset;
    RefPtr<Convertor> inner;
};

}  // namespace

Convertor* createOutageDurationConvertor(Convertor* age) {
    return new OutageDurationConvertor(age);
}

Convertor* createIndirectConvertor(IEnum* objects, size_t memberOffset, const RefPtr<Convertor>& inner) {
    return new IndirectConvertor(objects, memberOffset, inner);
}
