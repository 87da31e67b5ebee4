#include "base/calltracer.h"

#include "base/debugindent.h"
#include "base/log.h"

namespace {

void writeTraceLine(const char* arrow, const string& name) {
    ostream& log = debugLog();
    int blanks = debugIndent() + 4;
    for (int blank = 0; blank < blanks; ++blank)
        log.put(' ');
    log << arrow << name << endl;
}

}  // namespace

CallTracer::CallTracer(const char* text) : name(text) {
    writeTraceLine("->", name);
    debugIndent() += 4;
}

CallTracer::~CallTracer() {
    debugIndent() -= 4;
    writeTraceLine("<-", name);
}
