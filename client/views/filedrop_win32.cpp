#include "client/views/filedrop.h"

#include "base/handlemanager.h"
#include "base/log.h"
#include "base/numbertext.h"
#include "base/timerslot.h"
#include "client/session/clientsession.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "common/filepath.h"
#include "common/filetools.h"
#include "common/filetype.h"
#include "common/storename.h"

namespace {

const size_t leafLimit = 200;
const unsigned uniqueTries = 10000;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

string lowered(const string& text) {
    string result = text;
    for (size_t i = 0; i < result.size(); ++i)
        if (result[i] >= 'A' && result[i] <= 'Z')
            result[i] = char(result[i] - 'A' + 'a');
    return result;
}

string withSeparator(const string& folder) {
    if (folder.empty() || isSeparator(folder[folder.size() - 1]))
        return folder;
    return folder + "\\";
}

// The last component of a local path ("a\\b\\" gives "b").
string lastName(const string& path) {
    size_t end = path.size();
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && !isSeparator(path[start - 1]))
        --start;
    return path.substr(start, end - start);
}

}  // namespace

string safeLeafName(const string& name) {
    string leaf = lastName(name);
    // A drive letter or a stream: what follows the last colon.
    size_t colon = leaf.rfind(':');
    if (colon != string::npos)
        leaf = leaf.substr(colon + 1);
    string clean;
    for (char c : leaf) {
        unsigned char byte = (unsigned char)c;
        if (byte < 32 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            clean += '_';
        else
            clean += c;
    }
    if (clean.size() > leafLimit) {
        // Cut at the start of a UTF-8 sequence.
        size_t cut = leafLimit;
        while (cut > 0 && ((unsigned char)clean[cut] & 0xC0) == 0x80)
            --cut;
        clean = clean.substr(0, cut);
    }
    while (!clean.empty() && (clean[clean.size() - 1] == '.' || clean[clean.size() - 1] == ' '))
        clean = clean.substr(0, clean.size() - 1);
    while (!clean.empty() && clean[0] == ' ')
        clean = clean.substr(1);
    if (clean.empty())
        return "file";
    if (isDeviceName(clean))
        clean = "_" + clean;
    return isSafeStoreName(clean) ? clean : string("file");
}

string uniqueLeafName(const string& folder, const string& name, set<string>& taken) {
    string base = name;
    string extension;
    size_t dot = name.rfind('.');
    if (dot != string::npos && dot > 0) {
        base = name.substr(0, dot);
        extension = name.substr(dot);
    }
    string prefix = withSeparator(folder);
    for (unsigned attempt = 1; attempt <= uniqueTries; ++attempt) {
        string candidate = attempt == 1 ? name : base + " (" + formatNumber(attempt, 10) + ")" + extension;
        string key = lowered(candidate);
        if (taken.contains(key) || fileExists(prefix + candidate) || isDirectory(prefix + candidate))
            continue;
        taken.insert(key);
        return candidate;
    }
    return string();
}

string leafNameKey(const string& name) {
    return lowered(name);
}

bool isInsideFolderAnyCase(const string& path, const string& folder) {
    if (folder.empty() || path.find("..") != string::npos || folder.find("..") != string::npos)
        return false;
    string prefix = lowered(withSeparator(folder));
    string lower = lowered(path);
    for (size_t i = 0; i < prefix.size(); ++i)
        if (prefix[i] == '/')
            prefix[i] = '\\';
    for (size_t i = 0; i < lower.size(); ++i)
        if (lower[i] == '/')
            lower[i] = '\\';
    return lower.size() > prefix.size() && lower.substr(0, prefix.size()) == prefix;
}

FileDropHandler::FileDropHandler(ClientSession* session, FileType kind, uint32_t device)
    : session(session), transfers(session ? session->transferList() : nullptr), kind(kind), device(device) {}

FileDropHandler::~FileDropHandler() {
    dropEmptyPastes();
}

vector<string> FileDropHandler::copyFiles(const vector<uint32_t>& fileIds) {
    vector<string> paths;
    downloads.clear();
    if (!transfers || fileIds.empty() || !nameOf)
        return paths;
    RefPtr<TempDirectory> folder = createTempDirectory("copydata");
    string root = folder ? folder->getPath() : string();
    if (root.empty() || !isDirectory(root)) {
        debugLog() << "copy: no temporary folder" << endl;
        return paths;
    }
    copies.push_back(folder);
    set<string> taken;
    for (uint32_t id : fileIds) {
        string name = nameOf(id);
        if (name.empty())
            continue;
        string leaf = uniqueLeafName(root, safeLeafName(name), taken);
        if (leaf.empty())
            continue;
        string path = withSeparator(root) + leaf;
        downloads.push_back(transfers->download(device, false, id, path));
        paths.push_back(path);
    }
    return paths;
}

bool FileDropHandler::waitForDownloads(uint32_t milliseconds, const function<bool()>& cancelled) {
    RefPtr<FileDropHandler> hold(this);
    vector<uint32_t> waited = downloads;
    auto finished = [&] {
        for (uint32_t id : waited) {
            Transfer* transfer = transfers ? transfers->find(id) : nullptr;
            if (transfer && transfer->isActive())
                return false;
        }
        return true;
    };
    if (!finished()) {
        bool expired = false;
        TimerSlot deadline;
        deadline.start(milliseconds, [&] { expired = true; });
        TimerSlot poll;
        function<void()> tick = [&] { poll.start(20, tick); };
        tick();
        getHandleManager().runModalLoop([&] { return expired || finished() || (cancelled && cancelled()); });
    }
    for (uint32_t id : waited) {
        Transfer* transfer = transfers ? transfers->find(id) : nullptr;
        if (!transfer || transfer->state != TransferState::done)
            return false;
    }
    return true;
}

void FileDropHandler::releaseTemporaries() {
    copies.clear();
    downloads.clear();
}

bool FileDropHandler::accepts(const string& localPath) const {
    // A router takes every file.
    if (device != TransferList::serverStore)
        return true;
    FileType type = getFileType(localPath);
    if (isDirectory(localPath))
        type = FileType::directory;
    if (kind == fileTypeAny)
        return type != FileType::unknown;
    return type == FileType::directory || type == kind;
}

bool FileDropHandler::acceptsAll(const vector<string>& paths) const {
    if (paths.empty())
        return false;
    for (const string& path : paths)
        if (!accepts(path))
            return false;
    return true;
}

bool FileDropHandler::prune(const string& path) {
    if (!isDirectory(path)) {
        if (accepts(path))
            return true;
        deleteFile(path);
        return false;
    }
    vector<string> names;
    RefPtr<DirectoryIterator> entries = createDirectoryIterator(path);
    for (string name = entries ? entries->next() : string(); !name.empty(); name = entries->next())
        if (name != "." && name != "..")
            names.push_back(name);
    entries = nullptr;
    bool kept = false;
    for (const string& name : names)
        kept = prune(withSeparator(path) + name) || kept;
    if (!kept && kind != fileTypeAny) {
        deleteNode(path);
        return false;
    }
    return kept || kind == fileTypeAny;
}

unsigned FileDropHandler::paste(const vector<string>& paths, uint32_t targetFolder, bool move,
                                const set<string>& present, vector<PastedFile>* queued) {
    if (!transfers || paths.empty())
        return 0;
    dropEmptyPastes();
    string root = makeTempDirectory("pastedata");
    if (root.empty() || !isDirectory(root)) {
        debugLog() << "paste: no temporary folder" << endl;
        return 0;
    }
    set<string> taken = present;
    unsigned count = 0;
    for (const string& source : paths) {
        string leaf = uniqueLeafName(root, safeLeafName(source), taken);
        if (leaf.empty())
            continue;
        string destination = withSeparator(root) + leaf;
        // Only this handler's own copies may be moved away.
        bool own = false;
        for (const RefPtr<TempDirectory>& copy : copies)
            own = own || isInsideFolderAnyCase(source, copy->getPath());
        bool placed = move && own ? moveNode(source, destination) : copyNode(source, destination);
        if (!placed) {
            debugLog() << "paste: could not take " << source << endl;
            continue;
        }
        if (!prune(destination))
            continue;
        uint32_t transfer = transfers->upload(device, destination, targetFolder, UploadArgs().removeLocal());
        if (queued)
            queued->push_back(PastedFile{source, leaf, transfer});
        ++count;
    }
    // The transfers delete what they uploaded; the folder goes once it is
    // empty (now, when nothing was left to upload).
    pastes.push_back(root);
    dropEmptyPastes();
    return count;
}

void FileDropHandler::dropEmptyPastes() {
    vector<string> kept;
    for (const string& folder : pastes) {
        if (!isDirectory(folder))
            continue;
        if (isDirectoryEmpty(folder) && deleteDirectory(folder))
            continue;
        kept.push_back(folder);
    }
    pastes = kept;
}
