#pragma once
// The nested enabling of views, labels and form rows: every disable needs
// its own enable, and the holder is enabled while the count is 0 or more
// (an enable without a disable before it leaves it enabled). enable and
// disable answer true when the call crossed that line, which is when the
// holder's widget has to follow.

#include <stdint.h>

class EnableCount {
public:
    // `start` enables already given (a holder that needs one disable more
    // before it is disabled starts at 1).
    explicit EnableCount(int32_t start = 0) : count(start) {}

    bool isEnabled() const { return count >= 0; }
    // The disables not matched by an enable yet: what a widget made later
    // has to be told.
    int32_t unmatchedDisables() const { return count < 0 ? -count : 0; }
    // True when this enable made the holder enabled again.
    bool enable() { return ++count == 0; }
    // True when this disable made the holder disabled.
    bool disable() { return count-- == 0; }

private:
    int32_t count;
};
