// The common dialogs of the platform, each on a worker thread of its own.
//
// The GUI thread never waits for an open dialog. A request hands its
// dialog everything in a record of its own and starts the thread; the
// thread shows the dialog (owned by a hidden window of its own, so that no
// window of the GUI thread is disabled), then posts the outcome to the GUI
// thread as the thread message WM_APP + 200, which the main loop hands to
// the thread-message registry. Closing, showing and hiding a dialog go to
// the dialog itself, as messages posted to the window of its hook, which
// acts on the dialog's own thread: a cancel is the dialog's own Cancel
// (IDCANCEL), after any message box the dialog has open is answered No. A
// cancelled request stays until its thread has posted its end, so the
// record outlives the dialog that writes into it. The GUI thread waits for a
// thread only once it has ended its dialog (and at exit, after telling every
// dialog to close), and handles the messages sent to its windows meanwhile.

#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include "client/framework/commondialogs.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/mutex.h"
#include "base/thread.h"
#include "base/widestring.h"
#include "base/threadmessageevent.h"
#include "base/threadmessageregistry.h"
#include "client/framework/filedialogtext.h"
#include "client/framework/logicalfont.h"
#include "core/map.h"
#include "core/refptr.h"

#include <string.h>

#include <mutex>

namespace {

// To the GUI thread: wParam the request id, lParam the dialog's result.
const UINT resultMessage = WM_APP + 200;
// To the hook's window: wParam bring to front, lParam show (else hide).
const UINT showMessage = WM_APP + 201;
// To the hook's window: close the dialog as its Cancel button does.
const UINT closeMessage = WM_APP + 202;

const WCHAR ownerClass[] = L"zorvanix_null";
const WCHAR requestProperty[] = L"vesk_dialog_request";

// How long the end of a dialog thread is waited for: a dialog that was told
// to close and has not within this time is left to the process's end.
const DWORD threadEndLimit = 10000;

enum DialogKind { saveDialog = 0, openDialog = 1, colorDialog = 2, fontDialog = 3 };

const size_t titleUnits = 200;
const size_t filterUnits = 500;
const size_t fileUnits = 8192;
const size_t folderUnits = 8192;
const size_t extensionUnits = 64;
const size_t customColorCount = 16;

LPWSTR wide(char16_t* text) {
    return reinterpret_cast<LPWSTR>(text);
}

// One dialog: what the dialog thread reads and writes (the records and
// their buffers, touched by the GUI thread only before the thread starts
// and after it ends), and under the lock what both threads share: the
// windows of the open dialog and what the GUI thread asked of it.
class DialogRequest : public RefCounted {
public:
    DialogRequest(int kind, EventListener* listener)
        : kind(kind),
          id(0),
          listener(listener),
          multiple(false),
          guiThread(0),
          published(false),
          hookWindow(nullptr),
          dialogWindow(nullptr),
          closeAsked(false),
          showAsked(false),
          showFront(false),
          showVisible(true) {
        memset(&file, 0, sizeof file);
        memset(&color, 0, sizeof color);
        memset(&font, 0, sizeof font);
        memset(&logFont, 0, sizeof logFont);
        memset(title, 0, sizeof title);
        memset(filter, 0, sizeof filter);
        memset(fileName, 0, sizeof fileName);
        memset(initialFolder, 0, sizeof initialFolder);
        memset(defaultExtension, 0, sizeof defaultExtension);
        memset(customColors, 0, sizeof customColors);
    }

    // The dialog thread's body: the dialog, then its outcome to the GUI
    // thread.
    int run();

    // The GUI thread's wishes, delivered now when the dialog is open, else
    // by the hook when it opens.
    void askClose();
    void askShow(const DialogShow& how);

    // Dialog thread: the dialog is open (hook window, dialog window) or
    // gone (both null).
    void publish(HWND hook, HWND dialog);
    void unpublish();

    // Waits for the thread's end (sent messages are handled meanwhile);
    // false when it did not end in time.
    bool endThread();

    int kind;
    uint32_t id;
    RefPtr<EventListener> listener;
    bool multiple;
    RefPtr<Thread> thread;
    uint32_t guiThread;

    OPENFILENAMEW file;
    CHOOSECOLORW color;
    CHOOSEFONTW font;
    LOGFONTW logFont;
    char16_t title[titleUnits];
    char16_t filter[filterUnits];
    char16_t fileName[fileUnits];
    char16_t initialFolder[folderUnits];
    char16_t defaultExtension[extensionUnits];
    COLORREF customColors[customColorCount];

private:
    Mutex lock;
    bool published;
    HWND hookWindow;
    HWND dialogWindow;
    bool closeAsked;
    bool showAsked;
    bool showFront;
    bool showVisible;
};

// Every message box of the dialog's thread that the dialog owns (such as
// the question before a file is overwritten) is answered No.
BOOL CALLBACK answerNestedDialog(HWND window, LPARAM dialog) {
    if (window == HWND(dialog))
        return TRUE;
    for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        if (owner == HWND(dialog)) {
            WCHAR name[16];
            if (GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0)
                EndDialog(window, IDNO);
            break;
        }
    }
    return TRUE;
}

// The hooks of the three dialog kinds share everything after the first
// message, which tells where the request is.
UINT_PTR onHookMessage(DialogRequest* request, HWND hook, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetPropW(hook, requestProperty, HANDLE(request));
        request->publish(hook, dialog);
        break;
    case showMessage:
        ShowWindow(dialog, lParam ? SW_SHOW : SW_HIDE);
        if (wParam && lParam) {
            SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(dialog);
        }
        break;
    case closeMessage:
        EnumThreadWindows(GetCurrentThreadId(), &answerNestedDialog, LPARAM(dialog));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        break;
    case WM_DESTROY:
        RemovePropW(hook, requestProperty);
        request->unpublish();
        break;
    }
    return 0;
}

DialogRequest* requestOf(HWND hook) {
    return static_cast<DialogRequest*>(GetPropW(hook, requestProperty));
}

// The hook of the file dialogs runs in a child of the dialog.
UINT_PTR CALLBACK fileDialogHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRequest* request = message == WM_INITDIALOG
                                 ? reinterpret_cast<DialogRequest*>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData)
                                 : requestOf(hook);
    if (!request)
        return 0;
    HWND dialog = GetParent(hook);
    return onHookMessage(request, hook, dialog ? dialog : hook, message, wParam, lParam);
}

UINT_PTR CALLBACK colorDialogHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRequest* request = message == WM_INITDIALOG
                                 ? reinterpret_cast<DialogRequest*>(reinterpret_cast<CHOOSECOLORW*>(lParam)->lCustData)
                                 : requestOf(hook);
    return request ? onHookMessage(request, hook, hook, message, wParam, lParam) : 0;
}

UINT_PTR CALLBACK fontDialogHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRequest* request = message == WM_INITDIALOG
                                 ? reinterpret_cast<DialogRequest*>(reinterpret_cast<CHOOSEFONTW*>(lParam)->lCustData)
                                 : requestOf(hook);
    return request ? onHookMessage(request, hook, hook, message, wParam, lParam) : 0;
}

void DialogRequest::publish(HWND hook, HWND dialog) {
    bool close, show, front, visible;
    {
        MutexLock held(lock);
        published = true;
        hookWindow = hook;
        dialogWindow = dialog;
        close = closeAsked;
        show = showAsked;
        front = showFront;
        visible = showVisible;
    }
    // Handled once the dialog runs its loop, after it has shown itself.
    if (show)
        PostMessageW(hook, showMessage, WPARAM(front), LPARAM(visible));
    if (close)
        PostMessageW(hook, closeMessage, 0, 0);
}

void DialogRequest::unpublish() {
    MutexLock held(lock);
    published = true;
    hookWindow = nullptr;
    dialogWindow = nullptr;
}

void DialogRequest::askClose() {
    HWND hook;
    {
        MutexLock held(lock);
        closeAsked = true;
        hook = hookWindow;
    }
    if (hook)
        PostMessageW(hook, closeMessage, 0, 0);
}

void DialogRequest::askShow(const DialogShow& how) {
    HWND hook;
    bool front = how.isFront, visible = !how.isHidden;
    {
        MutexLock held(lock);
        showAsked = true;
        showFront = front;
        showVisible = visible;
        hook = hookWindow;
    }
    if (hook)
        PostMessageW(hook, showMessage, WPARAM(front), LPARAM(visible));
}

namespace {

// Wine's file dialogs change the process's current folder while they browse,
// whatever OFN_NOCHANGEDIR says, and one ended from outside never changes it
// back; the program opens files by relative paths. The folder from before the
// first of the dialogs open at once is put back when the last of them ends (a
// dialog that starts while another is open would find the other's folder).
void keepCurrentFolder(bool starting) {
    static std::mutex lock;
    static int open = 0;
    static WCHAR folder[MAX_PATH];
    static DWORD length = 0;
    std::lock_guard<std::mutex> guard(lock);
    if (starting) {
        if (open++ == 0)
            length = GetCurrentDirectoryW(MAX_PATH, folder);
        return;
    }
    if (--open == 0 && length > 0 && length < MAX_PATH)
        SetCurrentDirectoryW(folder);
}

}  // namespace

int DialogRequest::run() {
    // The file dialogs show the shell's folders, which want COM.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND owner = CreateWindowExW(0, ownerClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    if (!owner)
        guardedLog() << "CommonDialogs: CreateWindowExW: " << getLastErrorText() << endl;
    keepCurrentFolder(true);
    BOOL result = FALSE;
    switch (kind) {
    case saveDialog:
        file.hwndOwner = owner;
        result = GetSaveFileNameW(&file);
        break;
    case openDialog:
        file.hwndOwner = owner;
        result = GetOpenFileNameW(&file);
        break;
    case colorDialog:
        color.hwndOwner = owner;
        result = ChooseColorW(&color);
        break;
    case fontDialog:
        font.hwndOwner = owner;
        result = ChooseFontW(&font);
        break;
    }
    keepCurrentFolder(false);
    if (owner)
        DestroyWindow(owner);
    if (SUCCEEDED(com))
        CoUninitialize();
    unpublish();
    if (!PostThreadMessageW(DWORD(guiThread), resultMessage, WPARAM(id), LPARAM(result)))
        guardedLog() << "CommonDialogs: PostThreadMessageW: " << getLastErrorText() << endl;
    return 0;
}

bool DialogRequest::endThread() {
    if (!thread)
        return true;
    HANDLE handle = HANDLE(thread->platformHandle());
    DWORD started = GetTickCount();
    while (handle) {
        DWORD waited = GetTickCount() - started;
        if (waited >= threadEndLimit) {
            debugLog() << "CommonDialogs: the thread of dialog " << id << " did not end" << endl;
            return false;
        }
        // A dialog that ends may send messages to windows of this thread
        // (activation): they are handled while waiting, nothing else is.
        DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, threadEndLimit - waited, QS_SENDMESSAGE, 0);
        if (result == WAIT_OBJECT_0)
            break;
        if (result == WAIT_OBJECT_0 + 1) {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            continue;
        }
        if (result == WAIT_TIMEOUT)
            continue;
        // Releasing the thread would wait for it without end.
        debugLog() << "CommonDialogs: MsgWaitForMultipleObjectsEx: " << getLastErrorText() << endl;
        return false;
    }
    thread = nullptr;
    return true;
}

class PlatformCommonDialogs : public CommonDialogs {
public:
    PlatformCommonDialogs();
    ~PlatformCommonDialogs() override;

    uint32_t save(const string& description, const string& extension, const string& suggestedPath,
                  EventListener* listener) override;
    uint32_t open(const string& description, const string& extension, EventListener* listener) override;
    uint32_t openFiles(const string& title, const string& filter, bool multiple, EventListener* listener) override;
    uint32_t chooseColor(uint32_t color, const vector<uint32_t>& customColors, EventListener* listener) override;
    uint32_t chooseFont(const vector<unsigned char>& font, EventListener* listener) override;
    void cancel(uint32_t requestId) override;
    void cancelFor(EventListener* listener) override;
    void raise(uint32_t requestId) override;
    void showAll(const DialogShow& how) override;

private:
    typedef map<uint32_t, RefPtr<DialogRequest>> Requests;

    void prepareFileDialog(DialogRequest* request, const string& title, const string& filter, DWORD flags);
    // Closes every open dialog and tells its listener that it was cancelled.
    void cancelAll();
    // Tells the dialog to close and keeps the request until its thread ends.
    void close(const RefPtr<DialogRequest>& request);
    uint32_t start(DialogRequest* request);
    void onThreadMessage(ThreadMessageEvent* message);
    void finish(const RefPtr<DialogRequest>& request);

    // Dialogs whose outcome a listener waits for, and cancelled ones whose
    // threads have not ended yet.
    Requests pending;
    Requests closing;
    string rememberedFolder;
    RefPtr<EventListener> resultListener;
};

PlatformCommonDialogs::PlatformCommonDialogs() {
    WCHAR desktop[MAX_PATH] = {};
    if (SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE)) {
        rememberedFolder = wideToUtf8(reinterpret_cast<const char16_t*>(desktop));
        if (!rememberedFolder.empty() && rememberedFolder.back() != '\\')
            rememberedFolder += "\\";
    }
    // The owners of the dialogs: plain hidden windows.
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = ownerClass;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        debugLog() << "CommonDialogs: RegisterClassExW: " << getLastErrorText() << endl;
    resultListener = listenerOf(this, &PlatformCommonDialogs::onThreadMessage);
    getThreadMessageRegistry().listen(resultListener, int32_t(resultMessage));
}

PlatformCommonDialogs::~PlatformCommonDialogs() {
    getThreadMessageRegistry().remove(resultListener);
    vector<RefPtr<DialogRequest>> running;
    for (Requests::iterator at = pending.begin(); at != pending.end(); ++at)
        running.push_back(at->value);
    for (Requests::iterator at = closing.begin(); at != closing.end(); ++at)
        running.push_back(at->value);
    pending.clear();
    closing.clear();
    for (size_t i = 0; i < running.size(); ++i)
        running[i]->askClose();
    for (size_t i = 0; i < running.size(); ++i)
        finish(running[i]);
}

void PlatformCommonDialogs::finish(const RefPtr<DialogRequest>& request) {
    // A thread that has not ended may still write into the request: it is
    // left to the process's end rather than freed under it.
    if (!request->endThread())
        request->retain();
}

void PlatformCommonDialogs::prepareFileDialog(DialogRequest* request, const string& title, const string& filter,
                                              DWORD flags) {
    if (!writeWideBuffer(title, request->title, titleUnits))
        debugLog() << "CommonDialogs: title cut: " << title << endl;
    if (!writeWideBuffer(filter, request->filter, filterUnits, 2))
        debugLog() << "CommonDialogs: filter cut" << endl;
    OPENFILENAMEW& file = request->file;
    file.lStructSize = sizeof(OPENFILENAMEW);
    file.lpstrFilter = wide(request->filter);
    file.nFilterIndex = 1;
    file.lpstrFile = wide(request->fileName);
    file.nMaxFile = DWORD(fileUnits);
    file.lpstrInitialDir = wide(request->initialFolder);
    file.lpstrTitle = wide(request->title);
    file.Flags = flags | OFN_ENABLEHOOK;
    file.lCustData = LPARAM(request);
    file.lpfnHook = &fileDialogHook;
}

uint32_t PlatformCommonDialogs::save(const string& description, const string& extension,
                                     const string& suggestedPath, EventListener* listener) {
    cancelAll();
    RefPtr<DialogRequest> request = new DialogRequest(saveDialog, listener);
    SaveStart begin = makeSaveStart(suggestedPath, extension, rememberedFolder);
    writeWideBuffer(begin.folder, request->initialFolder, folderUnits);
    writeWideBuffer(begin.fileName, request->fileName, fileUnits);
    // The dialog itself asks before overwriting and adds the extension to a
    // name typed without one: the file it reports is the one confirmed.
    writeWideBuffer(extension, request->defaultExtension, extensionUnits);
    prepareFileDialog(request, "Save " + description, makeFileFilter(description, extension, false),
                      OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_OVERWRITEPROMPT);
    request->file.lpstrDefExt = extension.empty() ? nullptr : wide(request->defaultExtension);
    return start(request);
}

uint32_t PlatformCommonDialogs::open(const string& description, const string& extension, EventListener* listener) {
    cancelAll();
    RefPtr<DialogRequest> request = new DialogRequest(openDialog, listener);
    writeWideBuffer(rememberedFolder, request->initialFolder, folderUnits);
    prepareFileDialog(request, "Open " + description, makeFileFilter(description, extension, true),
                      OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER |
                          OFN_ENABLESIZING);
    return start(request);
}

uint32_t PlatformCommonDialogs::openFiles(const string& title, const string& filter, bool multiple,
                                          EventListener* listener) {
    cancelAll();
    RefPtr<DialogRequest> request = new DialogRequest(openDialog, listener);
    request->multiple = multiple;
    writeWideBuffer(rememberedFolder, request->initialFolder, folderUnits);
    DWORD flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER |
                  OFN_ENABLESIZING;
    if (multiple)
        flags |= OFN_ALLOWMULTISELECT;
    prepareFileDialog(request, title, filter, flags);
    return start(request);
}

uint32_t PlatformCommonDialogs::chooseColor(uint32_t color, const vector<uint32_t>& customColors,
                                            EventListener* listener) {
    cancelAll();
    RefPtr<DialogRequest> request = new DialogRequest(colorDialog, listener);
    for (size_t i = 0; i < customColorCount && i < customColors.size(); ++i)
        request->customColors[i] = COLORREF(customColors[i]);
    CHOOSECOLORW& record = request->color;
    record.lStructSize = sizeof(CHOOSECOLORW);
    record.rgbResult = COLORREF(color);
    record.lpCustColors = request->customColors;
    record.Flags = CC_RGBINIT | CC_FULLOPEN | CC_SOLIDCOLOR | CC_ENABLEHOOK;
    record.lCustData = LPARAM(request.get());
    record.lpfnHook = &colorDialogHook;
    return start(request);
}

uint32_t PlatformCommonDialogs::chooseFont(const vector<unsigned char>& stored, EventListener* listener) {
    cancelAll();
    RefPtr<DialogRequest> request = new DialogRequest(fontDialog, listener);
    LogicalFont font = readFontRecord(stored);
    LOGFONTW& logFont = request->logFont;
    logFont.lfHeight = font.height;
    logFont.lfWidth = font.width;
    logFont.lfEscapement = font.escapement;
    logFont.lfOrientation = font.orientation;
    logFont.lfWeight = font.weight;
    logFont.lfItalic = font.italic;
    logFont.lfUnderline = font.underline;
    logFont.lfStrikeOut = font.strikeOut;
    logFont.lfCharSet = font.charSet;
    logFont.lfOutPrecision = font.outPrecision;
    logFont.lfClipPrecision = font.clipPrecision;
    logFont.lfQuality = font.quality;
    logFont.lfPitchAndFamily = font.pitchAndFamily;
    writeWideBuffer(font.face, reinterpret_cast<char16_t*>(logFont.lfFaceName), LF_FACESIZE);
    CHOOSEFONTW& record = request->font;
    record.lStructSize = sizeof(CHOOSEFONTW);
    record.lpLogFont = &logFont;
    record.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_ENABLEHOOK;
    record.lCustData = LPARAM(request.get());
    record.lpfnHook = &fontDialogHook;
    return start(request);
}

uint32_t PlatformCommonDialogs::start(DialogRequest* request) {
    // Ids run on across the process: a dialog's end that earlier globals
    // left in the thread's queue must not end the next globals' dialog.
    static uint32_t lastId = 0;
    lastId = nextRequestId(lastId);
    request->id = lastId;
    request->guiThread = uint32_t(GetCurrentThreadId());
    // The body reaches the request by a plain pointer: the request lives
    // until its thread has ended, and its count belongs to this thread.
    request->thread = new Thread([request](unsigned) { return request->run(); });
    if (!request->thread->started()) {
        // Reported like a dialog that failed to open, and as late.
        request->thread = nullptr;
        PostThreadMessageW(GetCurrentThreadId(), resultMessage, WPARAM(request->id), 0);
    }
    pending[request->id] = request;
    return request->id;
}

void PlatformCommonDialogs::close(const RefPtr<DialogRequest>& request) {
    closing[request->id] = request;
    request->askClose();
}

void PlatformCommonDialogs::cancelAll() {
    RefPtr<PlatformCommonDialogs> hold(this);
    // A listener told of its cancel may open a dialog again: that one is
    // closed too, so at most one dialog is open when a new one starts.
    while (!pending.empty()) {
        RefPtr<DialogRequest> request = pending.begin()->value;
        pending.erase(pending.begin());
        close(request);
        DialogResult result;
        if (request->listener)
            request->listener->onEvent(&result);
    }
}

void PlatformCommonDialogs::cancel(uint32_t requestId) {
    Requests::iterator found = pending.find(requestId);
    if (found == pending.end())
        return;
    RefPtr<DialogRequest> request = found->value;
    pending.erase(found);
    close(request);
}

void PlatformCommonDialogs::cancelFor(EventListener* listener) {
    vector<uint32_t> ids;
    for (Requests::iterator at = pending.begin(); at != pending.end(); ++at)
        if (at->value->listener.get() == listener)
            ids.push_back(at->key);
    for (size_t i = 0; i < ids.size(); ++i)
        cancel(ids[i]);
}

void PlatformCommonDialogs::raise(uint32_t requestId) {
    Requests::iterator found = pending.find(requestId);
    if (found != pending.end())
        found->value->askShow(DialogShow().front());
}

void PlatformCommonDialogs::showAll(const DialogShow& how) {
    for (Requests::iterator at = pending.begin(); at != pending.end(); ++at)
        at->value->askShow(how);
}

void PlatformCommonDialogs::onThreadMessage(ThreadMessageEvent* message) {
    if (!message || message->message != resultMessage)
        return;
    uint32_t id = uint32_t(message->wParam);
    Requests::iterator ended = closing.find(id);
    if (ended != closing.end()) {
        RefPtr<DialogRequest> request = ended->value;
        closing.erase(ended);
        finish(request);
        return;
    }
    Requests::iterator found = pending.find(id);
    if (found == pending.end())
        return;
    RefPtr<PlatformCommonDialogs> hold(this);
    RefPtr<DialogRequest> request = found->value;
    pending.erase(found);
    finish(request);

    DialogResult result;
    result.ok = message->lParam != 0;
    switch (request->kind) {
    case saveDialog:
    case openDialog:
        if (!result.ok)
            break;
        if (request->multiple) {
            string folder;
            if (readSelectedFiles(request->fileName, fileUnits, request->file.nFileOffset, folder, result.paths)) {
                rememberedFolder = folder;
                if (!result.paths.empty())
                    result.path = result.paths[0];
            }
        } else {
            result.path = readWideBuffer(request->fileName, fileUnits);
            if (!result.path.empty()) {
                if (request->kind == openDialog)
                    result.paths.push_back(result.path);
                rememberedFolder = folderOf(result.path);
            }
        }
        break;
    case colorDialog:
        result.color = uint32_t(request->color.rgbResult);
        for (size_t i = 0; i < customColorCount; ++i)
            result.customColors.push_back(uint32_t(request->customColors[i]));
        break;
    case fontDialog:
        if (result.ok) {
            const LOGFONTW& chosen = request->logFont;
            LogicalFont font;
            font.height = chosen.lfHeight;
            font.width = chosen.lfWidth;
            font.escapement = chosen.lfEscapement;
            font.orientation = chosen.lfOrientation;
            font.weight = chosen.lfWeight;
            font.italic = chosen.lfItalic;
            font.underline = chosen.lfUnderline;
            font.strikeOut = chosen.lfStrikeOut;
            font.charSet = chosen.lfCharSet;
            font.outPrecision = chosen.lfOutPrecision;
            font.clipPrecision = chosen.lfClipPrecision;
            font.quality = chosen.lfQuality;
            font.pitchAndFamily = chosen.lfPitchAndFamily;
            font.face = readWideBuffer(reinterpret_cast<const char16_t*>(chosen.lfFaceName), LF_FACESIZE);
            result.font = writeFontRecord(font);
        }
        break;
    }
    if (request->listener)
        request->listener->onEvent(&result);
}

}  // namespace

RefPtr<CommonDialogs> createPlatformCommonDialogs() {
    return new PlatformCommonDialogs;
}
