#pragma once
// The seam to the common file and colour dialogs, which run on worker
// threads of their own: a caller asks for a dialog, gets a request id at
// once and receives the outcome later through its listener, as a
// DialogResult event on the GUI thread. Request ids are never 0 or -1, so
// callers keep -1 for "no dialog". The process-wide service is installed
// once; without one no dialog opens.

#include "base/event.h"
#include "refcounted.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class DialogResult : public IEvent {
public:
    virtual bool isOk() const { return ok; }
    virtual const string& getPath() const { return path; }
    virtual const vector<string>& getPaths() const { return paths; }
    virtual uint32_t getColor() const { return color; }
    virtual const vector<uint32_t>& getCustomColors() const { return customColors; }

    bool ok = false;
    string path;
    vector<string> paths;
    uint32_t color = 0;
    vector<uint32_t> customColors;
};

class CommonDialogs : public RefCounted {
public:
    static constexpr uint32_t noRequest = 0xFFFFFFFF;

    // A save dialog titled "Save " + description, for files with the
    // extension (without the dot), starting at the suggested path; the
    // listener hears the result once, unless the request is cancelled.
    virtual uint32_t save(const string& description, const string& extension, const string& suggestedPath,
                          EventListener* listener) = 0;
    // Closes that dialog; its listener is not called.
    virtual void cancel(uint32_t requestId) = 0;
    // Shows that dialog and brings it to the front.
    virtual void raise(uint32_t requestId) = 0;
};

// The installed service, or null.
CommonDialogs* getCommonDialogs();
// Installs the service (null removes it).
void setCommonDialogs(CommonDialogs* dialogs);
