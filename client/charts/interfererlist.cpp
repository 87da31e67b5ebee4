#include "client/charts/interfererlist.h"

#include "base/numbertext.h"

#include <float.h>

const char* interfererClassName(uint32_t kind) {
    const char* name = choiceName(interfererClassChoices, kind);
    return *name ? name : "none";
}

InterfererList::InterfererList() : quiet(new Dependee), cursor(0) {}

InterfererList::~InterfererList() {}

void InterfererList::next() {
    if (cursor >= records.size())
        cursor = 0;
    else
        ++cursor;
}

ChartRange InterfererList::getInterval() {
    if (cursor >= records.size())
        return noChartRange;
    const Interferer& record = records[cursor];
    return ChartRange{double(record.from) * 1000, double(record.to) * 1000};
}

string InterfererList::getLabel() {
    if (cursor >= records.size())
        return string();
    const Interferer& record = records[cursor];
    return string(interfererClassName(record.kind)) + " (" + intToString(int32_t(record.value)) + ")";
}

void InterfererList::replace(const vector<Interferer>& list) {
    records = list;
    cursor = records.size();
}
