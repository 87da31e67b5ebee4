// The native build has no windows: an export's failure goes to the log.

#include "client/framework/drawcontext.h"

#include "base/log.h"

void showExportFailure(const string& message) {
    debugLog() << "export: " << message << endl;
}
