#pragma once
// `TemplateVariableSet`: the variables that apply to one kind of text, and
// their expansion in a text. Every set starts with the clock variables
// "[Time]" and "[TimeAndDate]"; the others are added under a prefix and a
// type. getIface(20) answers an enumeration of the variables in the order
// they were added, each named "<prefix>.<name>" and numbered from 0.
//
// Expansion is one pass over the text: a bracketed token that names a
// variable of the set, exactly and case included, is replaced by its value;
// any other bracketed text stays as it is. Inserted values are never searched
// again, so an object whose name holds a token shows that token, not the
// value behind it (a device named "[Device.Password]" does not reveal its
// password).

#include "base/convertor.h"
#include "common/templatesubject.h"
#include "common/templatevariable.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class Config;
class IEnum;
class ObjectInterface;
class ServiceRow;
class TemplateObjectLookup;

// The next bracketed candidate token of a text from `position` on: "[" up to
// the next "]" with no "[" between ("[[Time]": the inner bracket starts
// it). True with the token's first byte at `start` and its "]" at `end`;
// false when there is none. Expansions take a candidate that names a
// variable and go on after it.
bool nextTemplateToken(const char* bytes, size_t size, size_t position, size_t& start, size_t& end);

class TemplateVariableSet : public RefCounted {
public:
    // The configuration gives the server's clock (null: the clock variables
    // are empty); the lookup finds related objects (null: only the object
    // itself is read).
    TemplateVariableSet(Config* config, TemplateObjectLookup* lookup);
    ~TemplateVariableSet() override;
    TemplateVariableSet(const TemplateVariableSet&) = delete;
    TemplateVariableSet& operator=(const TemplateVariableSet&) = delete;

    IBase* getIface(uint32_t number) override;

    // The prefix and the type of the variables added next.
    void setPrefix(const string& prefix, ObjectInterface* type);
    // Adds a variable of the current prefix reading the named property of
    // the current type ("sys-id" and "sys-name" included). An unknown
    // property is a programming error and stops the process.
    TemplateVariable* add(const string& variableName, const RefPtr<Convertor>& convertor, const char* member);
    // Adds a variable of the current prefix reading a u32 of the service row.
    TemplateVariable* addRowMember(const string& variableName, const RefPtr<Convertor>& convertor,
                                   uint32_t ServiceRow::*member);

    // The text with every token of the set replaced by its value for the
    // subject; without an object the text as it is.
    string substitute(const string& text, const TemplateSubject& subject) const;
    // The value of one variable for the subject.
    string valueOf(const TemplateVariable& variable, const TemplateSubject& subject) const;

    // The variable whose token is exactly these bytes, or null.
    TemplateVariable* findToken(const char* token, size_t length) const;
    size_t size() const { return variables.size(); }
    TemplateVariable* at(size_t index) const { return variables[index].get(); }

private:
    class Enumeration;
    TemplateVariable* append(TemplateVariable* variable);

    RefPtr<Config> config;
    RefPtr<TemplateObjectLookup> lookup;
    vector<RefPtr<TemplateVariable>> variables;
    // The variables ordered by token, for the search during expansion.
    vector<TemplateVariable*> byToken;
    string prefix;
    ObjectInterface* type;
    RefPtr<IEnum> enumeration;
};
