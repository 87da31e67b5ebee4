#include "base/timeconvertors.h"

#include "base/clock.h"
#include "base/configview.h"
#include "base/event.h"
#include "base/formatstring.h"
#include "base/timerslot.h"
#include "base/timetext.h"
#include "core/refptr.h"

namespace {

uint32_t readU32(const void* value) {
    return *static_cast<const uint32_t*>(value);
}

void writeU32(void* value, uint32_t number) {
    *static_cast<uint32_t*>(value) = number;
}

class TimeIntervalConvertor : public Convertor {
public:
    TimeIntervalConvertor(uint32_t minimum, uint32_t maximum, uint32_t unitsPerSecond, bool zeroAllowed)
        : minimum(minimum), maximum(maximum), unitsPerSecond(unitsPerSecond), zeroAllowed(zeroAllowed) {}

    string toString(const void* value) override { return formatTimeInterval(readU32(value), unitsPerSecond); }
    void fromString(void* value, const string& text) override {
        uint32_t duration;
        if (parseTimeInterval(text, unitsPerSecond, duration))
            writeU32(value, duration);
    }
    bool isValid(const string& text) override {
        uint32_t duration;
        if (!parseTimeInterval(text, unitsPerSecond, duration))
            return false;
        return (zeroAllowed && duration == 0) || (duration >= minimum && duration <= maximum);
    }
    bool isSet(const void* value) override { return readU32(value) != 0; }
    void reset(void* value) override { writeU32(value, 0); }
    string describe() override {
        return formatString("%s%s [%s;%s]", zeroAllowed ? "0 or " : "", "time interval in range",
                            formatTimeInterval(minimum, unitsPerSecond).c_str(),
                            formatTimeInterval(maximum, unitsPerSecond).c_str());
    }
    bool less(const void* first, const void* second) override { return readU32(first) < readU32(second); }

private:
    uint32_t minimum;
    uint32_t maximum;
    uint32_t unitsPerSecond;
    bool zeroAllowed;
};

// A time never set (0) reads as no text, not as the first second of 1970,
// and no text as that.
class PlainDateConvertor : public Convertor {
public:
    string toString(const void* value) override {
        uint32_t time = readU32(value);
        return time ? formatDateTime(time, 0) : string();
    }
    void fromString(void* value, const string& text) override {
        uint32_t time = 0;
        if (text.empty() || parseDateTime(text, time))
            writeU32(value, time);
    }
    bool isValid(const string& text) override {
        uint32_t time;
        return text.empty() || parseDateTime(text, time);
    }
    bool isSet(const void* value) override { return readU32(value) != 0; }
    void reset(void* value) override { writeU32(value, 0); }
    string describe() override { return "date"; }
    bool less(const void* first, const void* second) override { return readU32(first) < readU32(second); }
};

class DateConvertor : public Convertor {
public:
    DateConvertor(ConfigView* config, bool full) : config(config), full(full) {}

    string toString(const void* value) override {
        uint32_t time = readU32(value);
        if (time == 0)
            return string();
        if (!config)
            return formatDateTime(time, 0);
        uint32_t reference = full ? 0 : config->getServerLocalTime();
        return formatDateTime(config->toServerLocalTime(time), reference);
    }
    void fromString(void* value, const string& text) override {
        uint32_t time;
        if (text.empty())
            writeU32(value, 0);
        else if (parseDateTime(text, time))
            writeU32(value, config ? config->fromServerLocalTime(time) : time);
    }
    bool isSet(const void* value) override { return readU32(value) != 0; }
    void reset(void* value) override { writeU32(value, 0); }
    string describe() override { return "date"; }
    bool less(const void* first, const void* second) override { return readU32(first) < readU32(second); }

private:
    RefPtr<ConfigView> config;
    bool full;
};

class AgeConvertor : public Convertor {
public:
    AgeConvertor(ConfigView* config, TimerManager* manager) : config(config), manager(manager), event(new Dependee) {}

    string toString(const void* value) override {
        uint32_t time = readU32(value);
        if (time == 0xFFFFFFFFu || time == 0)
            return string();
        uint32_t now = config ? config->getServerTime() : getCurrentTime();
        return formatAge(now >= time ? now - time : time - now);
    }
    bool isSet(const void* value) override { return readU32(value) != 0xFFFFFFFFu; }
    string describe() override { return "age"; }
    bool less(const void* first, const void* second) override { return readU32(first) < readU32(second); }

    Dependee* getDependee() override {
        if (!ticker.pending())
            startTicker(0);
        return event;
    }

private:
    void startTicker(uint32_t delay) {
        TimerManager* owner = manager ? manager : getTimerManager();
        if (owner)
            ticker.start(owner, delay, [this] { onTick(); });
    }

    void onTick() {
        // A listener may drop the last reference to this convertor.
        RefPtr<AgeConvertor> keep(this);
        RefPtr<Dependee> source = event;
        source->fire();
        if (source->entryCount() && !ticker.pending())
            startTicker(1000);
    }

    RefPtr<ConfigView> config;
    TimerManager* manager;
    RefPtr<Dependee> event;
    TimerSlot ticker;
};

class TimeticksConvertor : public Convertor {
public:
    string toString(const void* value) override { return formatTimeticks(readU32(value)); }
    void fromString(void* value, const string& text) override {
        uint32_t ticks;
        if (parseTimeticks(text, ticks))
            writeU32(value, ticks);
    }
    bool isValid(const string& text) override {
        uint32_t ticks;
        return parseTimeticks(text, ticks);
    }
    void reset(void* value) override { writeU32(value, 0); }
    string describe() override { return "timeticks"; }
    bool less(const void* first, const void* second) override { return readU32(first) < readU32(second); }
};

}  // namespace

RefPtr<Convertor> createTimeIntervalConvertor(uint32_t minimum, uint32_t maximum, uint32_t unitsPerSecond) {
    return new TimeIntervalConvertor(minimum, maximum, unitsPerSecond, false);
}

RefPtr<Convertor> createZeroOrTimeIntervalConvertor(uint32_t minimum, uint32_t maximum, uint32_t unitsPerSecond) {
    return new TimeIntervalConvertor(minimum, maximum, unitsPerSecond, true);
}

RefPtr<Convertor> createPlainDateConvertor() {
    return new PlainDateConvertor;
}

RefPtr<Convertor> createDateConvertor(ConfigView* config, bool full) {
    return new DateConvertor(config, full);
}

RefPtr<Convertor> createAgeConvertor(ConfigView* config, TimerManager* manager) {
    return new AgeConvertor(config, manager);
}

RefPtr<Convertor> createTimeticksConvertor() {
    return new TimeticksConvertor;
}
