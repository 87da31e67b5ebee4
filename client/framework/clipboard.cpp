#include "client/framework/clipboard.h"

#include "base/log.h"
#include "base/membercallback.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "base/processglobals.h"
#include "base/regex.h"
#include "common/filetools.h"
#include "common/tempfiles.h"
#include "common/xmlstore.h"
#include "core/platform/utf.h"

#include <string.h>

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The last component of a path (after its last separator).
string fileNameOf(const string& path) {
    size_t end = path.size();
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && !isSeparator(path[start - 1]))
        --start;
    return string(path.c_str() + start, end - start);
}

// Valid UTF-8 without a zero: what a file-drop list can carry.
bool convertsToUtf16(const string& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (c == 0 || length == 0 || size_t(end - p) < length || (length == 2 && c < 0xC2))
            return false;
        uint32_t point = length == 1 ? c : c & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (p[i] & 0x3F);
        }
        if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
            (point >= 0xD800 && point <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

void putU32(vector<unsigned char>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

RefPtr<Clipboard>& processClipboard() {
    static RefPtr<Clipboard>* clipboard = new RefPtr<Clipboard>;
    return *clipboard;
}

RefPtr<ClipboardTypeWatcher>& processWatcher() {
    static RefPtr<ClipboardTypeWatcher>* watcher = new RefPtr<ClipboardTypeWatcher>;
    return *watcher;
}

}  // namespace

vector<unsigned char> buildDropFiles(const vector<string>& paths) {
    vector<unsigned char> bytes;
    for (const string& path : paths)
        if (path.empty() || !convertsToUtf16(path))
            return bytes;
    putU32(bytes, 20);  // offset of the list
    putU32(bytes, 0);   // the drop point
    putU32(bytes, 0);
    putU32(bytes, 0);  // not in the non-client area
    putU32(bytes, 1);  // wide names
    for (const string& path : paths) {
        int units = platform::utf::utf8ToUtf16(path.c_str(), int(path.size()), nullptr, 0);
        vector<char16_t> wide;
        wide.resize(size_t(units));
        platform::utf::utf8ToUtf16(path.c_str(), int(path.size()), wide.data(), units);
        for (char16_t unit : wide) {
            bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
            bytes.push_back(static_cast<unsigned char>(unit >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

bool isOwnTemporary(const string& path, const string& tempFolder) {
    size_t folderLength = tempFolder.size();
    while (folderLength > 0 && isSeparator(tempFolder[folderLength - 1]))
        --folderLength;
    if (folderLength == 0 || path.size() <= folderLength + 1)
        return false;
    for (size_t i = 0; i < folderLength; ++i) {
        char a = path[i];
        char b = tempFolder[i];
        if (isSeparator(a) && isSeparator(b))
            continue;
        if (lowered(a) != lowered(b))
            return false;
    }
    if (!isSeparator(path[folderLength]))
        return false;
    // The first component below the temporary folder names the temporary;
    // no component may climb out of it again.
    size_t start = folderLength + 1;
    size_t end = start;
    while (end < path.size() && !isSeparator(path[end]))
        ++end;
    string first(path.c_str() + start, end - start);
    for (size_t at = start; at < path.size();) {
        size_t stop = at;
        while (stop < path.size() && !isSeparator(path[stop]))
            ++stop;
        if (stop - at == 2 && path[at] == '.' && path[at + 1] == '.')
            return false;
        at = stop + 1;
    }
    RefPtr<Regex> pattern = createRegex(tempNamePattern);
    return pattern->match(first);
}

Clipboard::Clipboard(const RefPtr<ClipboardBackend>& backend, MessageWindow* window)
    : backend(backend), window(window), changeEvent(new Dependee), folderSequence(0), next(nullptr),
      joined(false) {
    if (!window || !backend)
        return;
    chainListener = listenerOf(this, &Clipboard::onChangeChain);
    drawListener = listenerOf(this, &Clipboard::onDrawClipboard);
    window->listen(messageChangeChain, chainListener);
    window->listen(messageDrawClipboard, drawListener);
    if (window->getHandle())
        joined = backend->joinViewerChain(window->getHandle(), &next);
}

Clipboard::~Clipboard() {
    if (joined)
        backend->leaveViewerChain(window->getHandle(), next);
    if (window) {
        window->freeMessage(messageChangeChain);
        window->freeMessage(messageDrawClipboard);
    }
    folder = nullptr;
}

Dependee* Clipboard::getChangeEvent() {
    return changeEvent;
}

bool Clipboard::setData(uint32_t format, const char* bytes, size_t length) {
    if (!backend)
        return false;
    vector<ClipboardEntry> entries;
    entries.push_back({format, string(bytes, length)});
    bool opened = backend->setEntries(entries);
    if (opened)
        announceOwnWrite();
    return opened;
}

void Clipboard::setText(const string& text) {
    if (!backend)
        return;
    vector<ClipboardEntry> entries;
    entries.push_back({formatText, string(text.c_str(), text.size() + 1)});
    int units = platform::utf::utf8ToUtf16(text.c_str(), int(text.size()) + 1, nullptr, 0);
    if (units > 0) {
        vector<char16_t> wide;
        wide.resize(size_t(units));
        platform::utf::utf8ToUtf16(text.c_str(), int(text.size()) + 1, wide.data(), units);
        entries.push_back({formatUnicodeText, string(reinterpret_cast<const char*>(wide.data()),
                                                      wide.size() * sizeof(char16_t))});
    }
    if (backend->setEntries(entries))
        announceOwnWrite();
}

void Clipboard::copyFiles(const vector<string>& paths) {
    if (paths.empty() || !backend)
        return;
    RefPtr<TempDirectory> target = createTempDirectory("clipboard");
    string folderPath = target->getPath();
    if (folderPath.empty())
        return;
    string temporaries = getTempDirectory();
    vector<string> placed;
    for (const string& path : paths) {
        string name = fileNameOf(path);
        if (name.empty())
            continue;
        string copy = folderPath + name;
        // Downloads are the program's own and may go; the user's files are
        // copied and stay where they are.
        bool done = isOwnTemporary(path, temporaries) ? moveNode(path, copy) : copyNode(path, copy);
        if (done)
            placed.push_back(copy);
        else
            debugLog() << "clipboard: cannot place " << path << endl;
    }
    if (placed.empty())
        return;
    vector<unsigned char> list = buildDropFiles(placed);
    if (list.empty())
        return;
    vector<ClipboardEntry> entries;
    entries.push_back({formatFileDrop, string(reinterpret_cast<const char*>(list.data()), list.size())});
    if (!backend->setEntries(entries))
        return;
    // The notification of this write may come before or after this point
    // (the platform sends it synchronously, another may post it): the
    // folder stays until a change that is not this one.
    folder = target;
    folderSequence = backend->sequenceNumber();
    announceOwnWrite();
}

void* Clipboard::getData(uint32_t format) {
    return backend ? backend->getData(format) : nullptr;
}

string Clipboard::getText() {
    string bytes;
    if (!backend)
        return string();
    if (backend->readData(formatUnicodeText, bytes)) {
        const char16_t* wide = reinterpret_cast<const char16_t*>(bytes.c_str());
        size_t units = 0;
        while (units < bytes.size() / 2 && wide[units])
            ++units;
        int length = platform::utf::utf16ToUtf8(wide, int(units), nullptr, 0);
        string text(size_t(length), '\0');
        if (length > 0)
            platform::utf::utf16ToUtf8(wide, int(units), &text[0], length);
        return text;
    }
    if (!backend->readData(formatText, bytes))
        return string();
    return string(bytes.c_str(), strnlen(bytes.c_str(), bytes.size()));
}

void Clipboard::clear() {
    if (backend && backend->clear())
        announceOwnWrite();
}

string Clipboard::heldFolder() const {
    return folder ? folder->getPath() : string();
}

void Clipboard::onChangeChain(IMsgEvent* message) {
    void* removed = reinterpret_cast<void*>(message->wParam);
    void* following = reinterpret_cast<void*>(message->lParam);
    if (removed == next)
        next = following;
    else if (next)
        backend->passOn(next, messageChangeChain, message->wParam, message->lParam);
}

void Clipboard::onDrawClipboard(IMsgEvent* message) {
    if (next)
        backend->passOn(next, messageDrawClipboard, message->wParam, message->lParam);
    if (backend->isOpen()) {
        if (!deferredChange.pending())
            deferredChange.start(0, [this] {
                changed();
            });
        return;
    }
    changed();
}

void Clipboard::changed() {
    // Joining the chain may bring the first notification before anyone
    // holds the clipboard: no hold then, or it would end it.
    RefPtr<Clipboard> hold = referenceCount() > 0 ? this : nullptr;
    if (folder && (folderSequence == 0 || backend->sequenceNumber() != folderSequence))
        folder = nullptr;
    changeEvent->fire();
}

void Clipboard::announceOwnWrite() {
    if (!joined)
        changed();
}

Clipboard* getClipboard() {
    RefPtr<Clipboard>& clipboard = processClipboard();
    if (!clipboard) {
        MessageWindow* window = getMessageWindow();
        clipboard = new Clipboard(createPlatformClipboardBackend(window ? window->getHandle() : nullptr), window);
        if (ProcessGlobals* globals = processGlobals())
            globals->addTeardown([] { processClipboard() = nullptr; });
    }
    return clipboard;
}

ClipboardTypeWatcher::ClipboardTypeWatcher(Clipboard* clipboard)
    : clipboard(clipboard), changeEvent(new Dependee) {
    RefPtr<EventListener> listener =
        listenerOf(this, &ClipboardTypeWatcher::onClipboardChange);
    subscription = subscribe(clipboard->getChangeEvent(), listener);
    update();
}

ClipboardTypeWatcher::~ClipboardTypeWatcher() {
    subscription = nullptr;
}

Dependee* ClipboardTypeWatcher::getChangeEvent() {
    return changeEvent;
}

string ClipboardTypeWatcher::getTypeName() {
    return typeName;
}

RefPtr<IXmlStore> ClipboardTypeWatcher::parseClipboard() {
    return new XmlStore(clipboard->getText());
}

void ClipboardTypeWatcher::onClipboardChange(IEvent*) {
    RefPtr<ClipboardTypeWatcher> hold = this;
    update();
}

void ClipboardTypeWatcher::update() {
    string before = typeName;
    typeName = string();
    RefPtr<IXmlStore> document = parseClipboard();
    Message object;
    bool read = document->readNext(object);
    if (document->getError().empty()) {
        if (read)
            typeName = object.getString("sys-type-name-stripped");
        changeEvent->fire();
    } else if (!(before == typeName)) {
        // Paste buttons that showed the old type must hear that it is gone.
        changeEvent->fire();
    }
}

ClipboardTypeWatcher* getClipboardTypeWatcher() {
    RefPtr<ClipboardTypeWatcher>& watcher = processWatcher();
    if (!watcher) {
        watcher = new ClipboardTypeWatcher(getClipboard());
        if (ProcessGlobals* globals = processGlobals())
            globals->addTeardown([] { processWatcher() = nullptr; });
    }
    return watcher;
}
