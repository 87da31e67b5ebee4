#pragma once
// `Regex`: does a pattern occur anywhere in a text. A thin wrapper over PCRE
// (8-bit interface), so that the engine can be swapped behind it: the header
// shows nothing of PCRE.
//
// Patterns come from the server and from the user and run on the one
// interactive thread, so every match is bounded: a pattern that would
// backtrack for minutes, or recurse deep enough to overflow the thread's
// stack, gives up and answers "no match".

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

class Regex : public RefCounted {
public:
    ~Regex() override;

    // True when the pattern compiled; callers test it before matching.
    virtual bool isValid() const;
    // True when the pattern occurs in the subject; false on no match, on an
    // invalid pattern and when the match gave up at its limits.
    virtual bool match(const string& subject);

private:
    friend RefPtr<Regex> createRegex(const string& pattern);
    explicit Regex(const string& pattern);
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool valid;
    void* compiled;  // the engine's compiled pattern, owned
    int captureCount;
    vector<int> matchVector;  // 3 * (captureCount + 1), reused by every match
};

// Compiles with ^ and $ matching at every line start and end, and any line
// break (CR, LF, CR LF, the Unicode ones) ending a line. A pattern that does
// not compile gives an object whose isValid is false.
RefPtr<Regex> createRegex(const string& pattern);
