#pragma once
// The process's clipboard: copied objects travel as XML object documents in
// its text, copied files as a file-drop list. `Clipboard` is the one access
// object; it joins the platform's clipboard viewer chain with the process's
// message window and announces every change of the clipboard (any
// program's) through its change event. `ClipboardTypeWatcher` follows that
// event and keeps the type name of the objects on the clipboard, which the
// Paste buttons of lists compare with their own type.
//
// Where the platform has no viewer chain (the native build) the clipboard
// announces its own writes, which are then the only changes there are. A
// change heard while a read of ours holds the clipboard open (waiting for
// another program to render its data) is announced from the main loop once
// that read is done: a listener reading inside it would close the
// clipboard under it, and it would find nothing.

#include "base/event.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class IEvent;
class IMsgEvent;
class IXmlStore;
class MessageWindow;
class TempDirectory;

// The platform's clipboard under the access object; every operation opens
// the clipboard, works and closes it again before returning.
struct ClipboardEntry {
    uint32_t format;
    string bytes;
};

class ClipboardBackend : public RefCounted {
public:
    // Empties the clipboard and puts the bytes of each entry in its format;
    // false only when the clipboard could not be opened (bytes that find no
    // memory are left out).
    virtual bool setEntries(const vector<ClipboardEntry>& entries) = 0;
    // The clipboard's data handle of the format, valid until the clipboard
    // next changes; null when there is none or the clipboard is not open to
    // us.
    virtual void* getData(uint32_t format) = 0;
    // A copy of the format's bytes taken while the clipboard is open; false
    // when there are none.
    virtual bool readData(uint32_t format, string& bytes) = 0;
    virtual bool clear() = 0;
    // Counts the clipboard's changes (any program's); 0 when unknown.
    virtual uint32_t sequenceNumber() = 0;
    // Whether one of these operations holds the clipboard open just now:
    // a read waits there for the owner to render its data, and the
    // platform hands the messages sent to this thread over meanwhile.
    virtual bool isOpen() { return false; }

    // The viewer chain, for the window's handle: joining answers the next
    // viewer; false when the platform has none.
    virtual bool joinViewerChain(void* window, void** next) = 0;
    virtual void leaveViewerChain(void* window, void* next) = 0;
    // Hands a chain message on to the next viewer.
    virtual void passOn(void* next, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

// The platform's backend (clipboard_win32.cpp; natively an in-process
// clipboard, clipboard_posix.cpp), opening the clipboard for the window
// (the clipboard's owner; may be null). Count 0.
RefPtr<ClipboardBackend> createPlatformClipboardBackend(void* owner);

class Clipboard : public RefCounted {
public:
    enum : uint32_t {
        formatText = 1,
        formatUnicodeText = 13,
        formatFileDrop = 15,
        messageDrawClipboard = 776,
        messageChangeChain = 781,
    };

    // Joins the viewer chain through the message window (may be null: no
    // chain, the clipboard announces its own writes).
    Clipboard(const RefPtr<ClipboardBackend>& backend, MessageWindow* window);
    // Leaves the chain, drops the routes and the temporary folder.
    ~Clipboard() override;

    virtual Dependee* getChangeEvent();
    // False only when the clipboard could not be opened.
    virtual bool setData(uint32_t format, const char* bytes, size_t length);
    // The UTF-8 bytes with their terminating zero as CF_TEXT, and the same
    // text in UTF-16 as CF_UNICODETEXT, which other programs read (the
    // system would make theirs from CF_TEXT through the ANSI code page).
    virtual void setText(const string& text);
    // Puts the files on the clipboard as a file-drop list of copies in a
    // temporary folder of the clipboard's own, kept until the clipboard
    // next changes. The program's own temporary files (downloads) are moved
    // there; any other file is copied, so that the user's files stay where
    // they are. No file, or none that could be placed, leaves the clipboard
    // as it was.
    virtual void copyFiles(const vector<string>& paths);
    virtual void* getData(uint32_t format);
    // The text up to its first zero: the CF_UNICODETEXT data in UTF-8, or
    // else the CF_TEXT bytes; empty when there is none.
    virtual string getText();
    virtual void clear();

    // The folder of the last file copy (empty when none is held).
    string heldFolder() const;
    void* nextViewer() const { return next; }
    bool inViewerChain() const { return joined; }

    // The chain's two messages (the message window routes them here).
    void onChangeChain(IMsgEvent* message);
    void onDrawClipboard(IMsgEvent* message);

private:
    void changed();
    // Announces a write of our own where no chain will.
    void announceOwnWrite();

    RefPtr<ClipboardBackend> backend;
    RefPtr<MessageWindow> window;
    RefPtr<Dependee> changeEvent;
    RefPtr<EventListener> chainListener;
    RefPtr<EventListener> drawListener;
    RefPtr<TempDirectory> folder;
    // A change heard inside a read, to be announced after it.
    TimerSlot deferredChange;
    // The clipboard's change count right after the file-drop list was set:
    // the notification of that very write must not drop the folder.
    uint32_t folderSequence;
    void* next;
    bool joined;
};

// The process's clipboard, made on first use (over the platform's backend
// and the process's message window) and released when the process globals
// are torn down.
Clipboard* getClipboard();

// The file-drop list (CF_HDROP) of the paths: the 20-byte header (list
// offset 20, point 0,0, non-client 0, wide 1), each path in UTF-16 with its
// zero, one more zero. Empty when a path is empty or not valid UTF-8.
vector<unsigned char> buildDropFiles(const vector<string>& paths);

// Whether the path lies in the temporary folder under a name of the
// program's own temporaries (tempNamePattern), itself or in a folder of
// that name: such a file may be moved, any other one only copied.
bool isOwnTemporary(const string& path, const string& tempFolder);

class ClipboardTypeWatcher : public RefCounted {
public:
    explicit ClipboardTypeWatcher(Clipboard* clipboard);
    ~ClipboardTypeWatcher() override;

    // Fires after each clipboard change that leaves an object document on
    // the clipboard, and after a change that empties the type name.
    virtual Dependee* getChangeEvent();
    virtual string getTypeName();
    // The clipboard text as an XML object document (count 0).
    virtual RefPtr<IXmlStore> parseClipboard();

    void onClipboardChange(IEvent* event);

private:
    void update();

    RefPtr<Clipboard> clipboard;
    RefPtr<Subscription> subscription;
    RefPtr<Dependee> changeEvent;
    string typeName;
};

// The process's watcher over getClipboard(), made on first use.
ClipboardTypeWatcher* getClipboardTypeWatcher();
