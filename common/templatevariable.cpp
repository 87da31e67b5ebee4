#include "common/templatevariable.h"

#include "base/objectinterface.h"
#include "common/servicerow.h"
#include "common/templatesubject.h"

TemplateSubject::TemplateSubject(ServiceRow* row) : object(row), serviceRow(row) {}

static string joinName(const string& prefix, const string& variableName) {
    if (prefix.empty())
        return variableName;
    string joined(prefix);
    joined += '.';
    joined += variableName;
    return joined;
}

TemplateVariable::TemplateVariable(const string& prefix, const string& variableName, Convertor* convertor,
    ObjectInterface* type, size_t offset)
    : BaseObject(noId, joinName(prefix, variableName)), prefix(prefix), variableName(variableName),
      convertor(convertor), type(type), offset(offset), rowMember(nullptr), source(Source::member) {
    bracketed = "[";
    bracketed += name;
    bracketed += ']';
}

TemplateVariable::TemplateVariable(const string& prefix, const string& variableName, Convertor* convertor,
    uint32_t ServiceRow::*rowMember)
    : BaseObject(noId, joinName(prefix, variableName)), prefix(prefix), variableName(variableName),
      convertor(convertor), type(nullptr), offset(0), rowMember(rowMember), source(Source::serviceRowMember) {
    bracketed = "[";
    bracketed += name;
    bracketed += ']';
}

TemplateVariable::TemplateVariable(const string& variableName, Source clock)
    : BaseObject(noId, variableName), variableName(variableName), type(nullptr), offset(0), rowMember(nullptr),
      source(clock) {
    bracketed = "[";
    bracketed += name;
    bracketed += ']';
}

string TemplateVariable::valueOf(const BaseObject& object) const {
    if (source != Source::member || !convertor || !type || object.getObjectInterface() != type)
        return string();
    return convertor->toString(reinterpret_cast<const char*>(&object) + offset);
}

string TemplateVariable::valueOf(const ServiceRow& row) const {
    if (source != Source::serviceRowMember || !convertor)
        return string();
    return convertor->toString(&(row.*rowMember));
}
