#include "gui/win32.h"

#include "client/framework/objecttable.h"

#include "base/membercallback.h"
#include "base/subscriptionlist.h"
#include "common/filteredenum.h"
#include "common/objectfilter.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/table.h"
#include "gui/window.h"

// The table's filters: a combo box of "all" and the values of a
// RelatedCounter each, and the base filter under them.

void ObjectTable::addFilter(const char* caption, RelatedCounter* values) {
    addFilterBox(caption, values);
    keepBarsLast();
    layoutToolRow();
}

void ObjectTable::addFilterBox(const char* caption, RelatedCounter* values) {
    Filter filter;
    filter.values = values;
    filter.caption = createLabel(toolRow.get(), string(caption) + ":");
    filter.choices = prependEnumItem(values, -1, "all");
    filter.box = createComboBox(toolRow.get(), ComboBoxArgs(filter.choices.get()));
    filter.box->setValue(BaseObject::noId);
    subscriptions->subscribe(filter.box->getSelectEvent(), this, &ObjectTable::onFilterChosen);
    filters.push_back(filter);
}

void ObjectTable::keepBarsLast() {
    // Each move is a round trip to the window system: once after all boxes.
    IWindow* lastBox = filters.empty() ? nullptr : filters.back().box->getWindow();
    if (IWindow* window = mainBar->getWindow()) {
        if (lastBox)
            window->placeAfter(lastBox);
    }
    if (columnBar && columnBar->getWindow())
        columnBar->getWindow()->placeAfter(mainBar->getWindow());
}

void ObjectTable::addMemberFilter(const char* caption, size_t memberOffset, IEnum* values, bool listMember) {
    addMemberFilters({{caption, memberOffset, values, listMember}});
}

void ObjectTable::addMemberFilters(std::initializer_list<MemberFilter> added) {
    vector<RefPtr<RelatedCounter>> counters;
    for (const MemberFilter& filter : added)
        counters.push_back(RefPtr<RelatedCounter>(
            createRelatedCounter(nullptr, filter.memberOffset, filter.values, filter.listMember)));
    // Counted before their boxes are filled, so each box is filled once.
    RefPtr<IEnum> rows = baseRows();
    RelatedCounter::setObjectsOfAll(counters, rows.get());
    size_t index = 0;
    for (const MemberFilter& filter : added)
        addFilterBox(filter.caption, counters[index++].get());
    keepBarsLast();
    layoutToolRow();
}

RefPtr<IEnum> ObjectTable::baseRows() {
    return RefPtr<IEnum>(filterEnum(source.get(), baseFilter.get()));
}

void ObjectTable::setBaseFilter(ObjectFilter* filter) {
    baseFilter = filter;
    RefPtr<IEnum> rows = baseRows();
    vector<RefPtr<RelatedCounter>> counters;
    for (Filter& entry : filters)
        counters.push_back(entry.values);
    RelatedCounter::setObjectsOfAll(counters, rows.get());
    applyFilters();
}

void ObjectTable::setSource(IEnum* rows) {
    source = rows;
    // The view the table shows reads the old rows: a new one over these.
    shown = nullptr;
    setBaseFilter(baseFilter.get());
}

void ObjectTable::applyFilters() {
    RefPtr<ObjectFilter> combined = baseFilter;
    for (Filter& entry : filters) {
        uint32_t value = BaseObject::noId;
        if (!entry.box->getValue(&value) || value == BaseObject::noId)
            continue;
        entry.values->select(value);
        combined = andFilter(combined.get(), entry.values->getFilter());
    }
    // A new choice changes the view the table shows: the rows it lets in
    // arrive, those it keeps out leave, the selection and the scroll
    // position of the rest stay.
    if (shown) {
        shown->setFilter(combined.get());
        return;
    }
    shown = new FilteredEnum(source.get(), combined.get());
    table->setSource(shown.get());
}

ComboBox* ObjectTable::getFilterBox(size_t index) const {
    return index < filters.size() ? filters[index].box.get() : nullptr;
}

RelatedCounter* ObjectTable::getFilterValues(size_t index) const {
    return index < filters.size() ? filters[index].values.get() : nullptr;
}

void ObjectTable::selectFilterValue(size_t filter, uint32_t value) {
    if (filter >= filters.size())
        return;
    filters[filter].box->setValue(value);
    onFilterChosen(nullptr);
}

void ObjectTable::onFilterChosen(IEvent*) {
    applyFilters();
    fireChange();
}
