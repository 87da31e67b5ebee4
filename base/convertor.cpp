#include "base/convertor.h"

#include "base/nulldependee.h"

string Convertor::toString(const void*) {
    return string();
}

void Convertor::fromString(void*, const string&) {}

bool Convertor::isValid(const string&) {
    return false;
}

bool Convertor::isSet(const void*) {
    return true;
}

void Convertor::reset(void*) {}

bool Convertor::normalize(string&) {
    return false;
}

string Convertor::describe() {
    return "convertor";
}

Dependee* Convertor::getDependee() {
    return getNullDependee();
}

bool Convertor::less(const void* first, const void* second) {
    return toString(first) < toString(second);
}

int Convertor::compare(const void* first, const void* second) {
    if (less(first, second))
        return -1;
    return less(second, first) ? 1 : 0;
}

bool Convertor::orderDigest(const void*, uint64_t&) {
    return false;
}
