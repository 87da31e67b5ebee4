#pragma once
// The platform's common dialogs (file save and open, colour, font) are
// modal and run message loops of their own. So that the GUI thread never
// blocks in one (sockets, timers and mirrors keep running while a dialog is
// open), each runs on a worker thread of its own: a caller asks for a
// dialog, gets a request id at once and hears the outcome later through its
// listener, as a DialogResult event on the GUI thread. At most one dialog
// is open: asking for another closes the open one, whose listener hears a
// cancel. Request ids are never 0 or -1, so callers keep -1 for "no
// dialog".
//
// A control that opens a dialog keeps the id while it is open, raises that
// dialog instead of opening a second, and cancels it when the control goes.

#include "base/event.h"
#include "core/refcounted.h"
#include "core/text.h"
#include "core/vector.h"
#include "core/refptr.h"

#include <stdint.h>

class DialogResult : public IEvent {
public:
    // True when the user confirmed the dialog.
    virtual bool isOk() const { return ok; }
    // The chosen file; of several, the first.
    virtual const string& getPath() const { return path; }
    // Every chosen file (open dialogs).
    virtual const vector<string>& getPaths() const { return paths; }
    // The chosen colour (0x00BBGGRR) and the 16 custom colours as the user
    // left them (colour dialog).
    virtual uint32_t getColor() const { return color; }
    virtual const vector<uint32_t>& getCustomColors() const { return customColors; }
    // The chosen font as a 60-byte stored font record (font dialog).
    virtual const vector<unsigned char>& getFont() const { return font; }

    bool ok = false;
    string path;
    vector<string> paths;
    uint32_t color = 0;
    vector<uint32_t> customColors;
    vector<unsigned char> font;
};

// How showAll leaves the open dialogs: shown unless `hidden`, each brought
// to the front when `front`.
struct DialogShow {
    DialogShow& front(bool on = true) {
        isFront = on;
        return *this;
    }
    DialogShow& hidden(bool on = true) {
        isHidden = on;
        return *this;
    }

    bool isFront = false;
    bool isHidden = false;
};

class CommonDialogs : public RefCounted {
public:
    static constexpr uint32_t noRequest = 0xFFFFFFFF;

    // A save dialog titled "Save " + description for files with the
    // extension (without the dot), starting at the suggested path (a bare
    // name starts in the folder of the last file chosen). It asks before a
    // file is overwritten and adds the extension to a name typed without
    // one, so the path reported is the file the user confirmed.
    virtual uint32_t save(const string& description, const string& extension, const string& suggestedPath,
                          EventListener* listener) = 0;
    // An open dialog titled "Open " + description for one existing file.
    virtual uint32_t open(const string& description, const string& extension, EventListener* listener) = 0;
    // An open dialog with the caller's title and filter list (entries made
    // with appendFilterEntry, filedialogtext.h); several files when
    // `multiple` is set.
    virtual uint32_t openFiles(const string& title, const string& filter, bool multiple,
                               EventListener* listener) = 0;
    // The colour dialog, starting at the colour, with up to 16 custom
    // colours (missing ones black).
    virtual uint32_t chooseColor(uint32_t color, const vector<uint32_t>& customColors, EventListener* listener) = 0;
    // The font dialog, starting at a stored 60-byte font record.
    virtual uint32_t chooseFont(const vector<unsigned char>& font, EventListener* listener) = 0;
    // Closes that dialog; its listener is not called. Unknown and finished
    // ids are ignored.
    virtual void cancel(uint32_t requestId) = 0;
    // Closes every dialog whose listener is that one; no listener is called.
    virtual void cancelFor(EventListener* listener) = 0;
    // Shows that dialog and brings it to the front.
    virtual void raise(uint32_t requestId) = 0;
    // Shows or hides every open dialog as `how` says: the main window takes
    // its dialogs along when it goes to the notification area and comes
    // back.
    virtual void showAll(const DialogShow& how) = 0;
};

// The process's service: the installed one, else the platform's, made on
// first use while the process globals exist and gone with them. Null
// without a platform service (native builds) and without process globals.
CommonDialogs* getCommonDialogs();
// Installs a service in place of the platform's (tests); null goes back to
// the platform's.
void setCommonDialogs(CommonDialogs* dialogs);

// The platform's service, a new one (count 0); null where there is none.
RefPtr<CommonDialogs> createPlatformCommonDialogs();
