#include "base/regex.h"

#include <pcre.h>

#include <string.h>

namespace {

// PCRE recurses on the machine stack, about half a kilobyte per level; the
// interactive thread has 1 MB.
const unsigned long recursionLimit = 1000;

// PCRE's own step limit counts afresh at every start position, so a pattern
// that costs a little under it wherever it starts still runs for minutes
// over a long subject. Every pattern is therefore compiled with a callout
// before each of its items, and the callout stops the whole match after a
// fixed number of steps (about a tenth of a second); the step limit stays as
// a second bound.
const unsigned long matchLimit = 1000000;
const unsigned long stepBudget = 5000000;

int countStep(pcre_callout_block* block) {
    unsigned long* steps = static_cast<unsigned long*>(block->callout_data);
    if (!steps)
        return 0;
    return ++*steps > stepBudget ? PCRE_ERROR_MATCHLIMIT : 0;
}

}  // namespace

Regex::Regex(const string& pattern) : valid(false), compiled(nullptr), captureCount(0) {
    // The callout hook is process-wide; this wrapper is its only user.
    pcre_callout = countStep;
    const char* error = nullptr;
    int errorOffset = 0;
    pcre* code = pcre_compile(pattern.c_str(), PCRE_MULTILINE | PCRE_NEWLINE_ANY | PCRE_AUTO_CALLOUT, &error,
                              &errorOffset, nullptr);
    if (!code)
        return;
    compiled = code;
    if (pcre_fullinfo(code, nullptr, PCRE_INFO_CAPTURECOUNT, &captureCount) != 0 || captureCount < 0)
        captureCount = 0;
    matchVector.resize(size_t(3) * size_t(captureCount + 1));
    valid = true;
}

Regex::~Regex() {
    if (compiled)
        pcre_free(compiled);
}

bool Regex::isValid() const {
    return valid;
}

bool Regex::match(const string& subject) {
    if (!valid || subject.size() > 0x7FFFFFFF)
        return false;
    // Patterns are not studied: the extra block only carries the limits.
    unsigned long steps = 0;
    pcre_extra limits;
    memset(&limits, 0, sizeof limits);
    limits.flags = PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION | PCRE_EXTRA_CALLOUT_DATA;
    limits.match_limit = matchLimit;
    limits.match_limit_recursion = recursionLimit;
    limits.callout_data = &steps;
    int result = pcre_exec(static_cast<const pcre*>(compiled), &limits, subject.c_str(), int(subject.size()), 0, 0,
                           matchVector.data(), int(matchVector.size()));
    return result >= 0;
}

RefPtr<Regex> createRegex(const string& pattern) {
    return new Regex(pattern);
}
