#include "common/templatevariableset.h"

#include "base/assert.h"
#include "base/enum.h"
#include "base/objectinterface.h"
#include "base/timetext.h"
#include "common/config.h"
#include "common/servicerow.h"
#include "common/templateobjectlookup.h"
#include "common/templaterelation.h"

#include <string.h>

namespace {

int compareToken(const string& token, const char* bytes, size_t length) {
    size_t common = token.size() < length ? token.size() : length;
    int order = memcmp(token.data(), bytes, common);
    if (order != 0)
        return order;
    return token.size() < length ? -1 : (token.size() > length ? 1 : 0);
}

}  // namespace

// The variables as items of an enumeration; they never change once the
// set is built.
class TemplateVariableSet::Enumeration : public IEnum {
public:
    explicit Enumeration(const TemplateVariableSet& set) : set(set) {}
    BaseObject* get(uint32_t id) override { return id < set.size() ? set.at(id) : nullptr; }
    BaseObject* next(BaseObject* item) override {
        size_t index = item ? size_t(item->getId()) + 1 : 0;
        return index < set.size() ? set.at(index) : nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback&) override { return nullptr; }

private:
    const TemplateVariableSet& set;
};

TemplateVariableSet::TemplateVariableSet(Config* config, TemplateObjectLookup* lookup)
    : config(config), lookup(lookup), type(nullptr) {
    append(new TemplateVariable("Time", TemplateVariable::Source::serverTime));
    append(new TemplateVariable("TimeAndDate", TemplateVariable::Source::serverTimeAndDate));
}

TemplateVariableSet::~TemplateVariableSet() = default;

IBase* TemplateVariableSet::getIface(uint32_t number) {
    if (number != IEnum::interfaceNumber)
        return nullptr;
    if (!enumeration)
        enumeration = new Enumeration(*this);
    return enumeration.get();
}

void TemplateVariableSet::setPrefix(const string& newPrefix, ObjectInterface* newType) {
    prefix = newPrefix;
    type = newType;
}

TemplateVariable* TemplateVariableSet::add(const string& variableName, const RefPtr<Convertor>& convertor,
                                           const char* member) {
    ObjectProperty* property = type ? type->findProperty(member) : nullptr;
    ASSERT(property != nullptr);
    if (!property)
        return nullptr;
    return append(new TemplateVariable(prefix, variableName, convertor, type, property->offset));
}

TemplateVariable* TemplateVariableSet::addRowMember(const string& variableName, const RefPtr<Convertor>& convertor,
    uint32_t ServiceRow::*member) {
    return append(new TemplateVariable(prefix, variableName, convertor, member));
}

TemplateVariable* TemplateVariableSet::append(TemplateVariable* variable) {
    RefPtr<TemplateVariable> held(variable);
    variable->id = uint32_t(variables.size());
    // A token added twice would make the later variable unreachable.
    bool known = findToken(variable->token().data(), variable->token().size()) != nullptr;
    ASSERT(!known);
    if (known)
        return nullptr;
    variables.push_back(held);
    size_t position = byToken.size();
    byToken.push_back(variable);
    while (position > 0 && byToken[position - 1]->token().compare(variable->token()) > 0) {
        byToken[position] = byToken[position - 1];
        --position;
    }
    byToken[position] = variable;
    return variable;
}

TemplateVariable* TemplateVariableSet::findToken(const char* token, size_t length) const {
    size_t low = 0;
    size_t high = byToken.size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        int order = compareToken(byToken[middle]->token(), token, length);
        if (order == 0)
            return byToken[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

string TemplateVariableSet::valueOf(const TemplateVariable& variable, const TemplateSubject& subject) const {
    switch (variable.source) {
    case TemplateVariable::Source::serverTime:
    case TemplateVariable::Source::serverTimeAndDate: {
        if (!config)
            return string();
        uint32_t now = config->getServerLocalTime();
        return formatDateTime(now, variable.source == TemplateVariable::Source::serverTime ? now : 0);
    }
    case TemplateVariable::Source::serviceRowMember:
        return subject.serviceRow ? variable.valueOf(*subject.serviceRow) : string();
    case TemplateVariable::Source::member:
        break;
    }
    BaseObject* object = findTemplateObject(subject.object, variable.type, lookup.get());
    return object ? variable.valueOf(*object) : string();
}

string TemplateVariableSet::substitute(const string& text, const TemplateSubject& subject) const {
    if (!subject.object)
        return text;
    const char* bytes = text.data();
    size_t size = text.size();
    string result;
    result.reserve(size);
    size_t copied = 0;
    size_t start = 0;
    size_t end = 0;
    for (size_t position = 0; nextTemplateToken(bytes, size, position, start, end); position = end + 1) {
        TemplateVariable* variable = findToken(bytes + start, end + 1 - start);
        if (variable) {
            result.append(bytes + copied, start - copied);
            result += valueOf(*variable, subject);
            copied = end + 1;
        }
    }
    result.append(bytes + copied, size - copied);
    return result;
}

bool nextTemplateToken(const char* bytes, size_t size, size_t position, size_t& start, size_t& end) {
    while (position < size) {
        const char* open = static_cast<const char*>(memchr(bytes + position, '[', size - position));
        if (!open)
            return false;
        start = size_t(open - bytes);
        end = start + 1;
        while (end < size && bytes[end] != ']' && bytes[end] != '[')
            ++end;
        if (end == size)
            return false;
        if (bytes[end] == ']')
            return true;
        // "[[Time]": the inner bracket may start a token.
        position = end;
    }
    return false;
}
