// The clipboard's own rules over a recording backend: the file-drop list,
// which files are moved and which copied, the folder of a file copy and
// when it goes, the type of the copied objects, and the viewer chain's
// bookkeeping.
#include <doctest/doctest.h>

#include "base/functionlistener.h"
#include "client/framework/clipboard.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/tempfiles.h"
#include "common/xmlstore.h"
#include "core/map.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// An in-memory clipboard that records what was asked of it.
class RecordingBackend : public ClipboardBackend {
public:
    bool setEntries(const vector<ClipboardEntry>& entries) override {
        if (locked)
            return false;
        formats.clear();
        for (const ClipboardEntry& entry : entries)
            formats[entry.format] = entry.bytes;
        ++sequence;
        ++writes;
        return true;
    }
    void* getData(uint32_t format) override {
        map<uint32_t, string>::iterator found = formats.find(format);
        return found == formats.end() ? nullptr : const_cast<char*>(found->value.c_str());
    }
    bool readData(uint32_t format, string& bytes) override {
        map<uint32_t, string>::iterator found = formats.find(format);
        if (locked || found == formats.end())
            return false;
        bytes = found->value;
        return true;
    }
    bool clear() override {
        formats.clear();
        ++sequence;
        return true;
    }
    uint32_t sequenceNumber() override { return sequence; }
    bool joinViewerChain(void*, void** next) override {
        *next = nullptr;
        return false;
    }
    void leaveViewerChain(void*, void*) override {}
    void passOn(void* next, uint32_t message, uintptr_t wParam, intptr_t) override {
        passed.push_back({next, message, wParam});
    }

    struct Passed {
        void* next;
        uint32_t message;
        uintptr_t wParam;
    };
    map<uint32_t, string> formats;
    std::vector<Passed> passed;
    uint32_t sequence = 0;
    int writes = 0;
    bool locked = false;
};

std::string bytesOf(const vector<unsigned char>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string le32(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// UTF-16LE of an ASCII text, with its zero.
std::string wide(const char* text) {
    std::string out;
    for (; *text; ++text) {
        out += *text;
        out += '\0';
    }
    return out + std::string(2, '\0');
}

const std::string dropHeader = le32(20) + le32(0) + le32(0) + le32(0) + le32(1);

void writeFile(const string& path, const char* text) {
    FILE* out = fopen(filesystem::unixPath(path).c_str(), "wb");
    REQUIRE(out);
    fputs(text, out);
    fclose(out);
}

std::string readFile(const string& path) {
    FILE* in = fopen(filesystem::unixPath(path).c_str(), "rb");
    if (!in)
        return "(missing)";
    std::string text;
    char buffer[256];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, count);
    fclose(in);
    return text;
}

// The paths of a file-drop list (ASCII paths).
std::vector<std::string> dropPaths(const string& list) {
    std::vector<std::string> paths;
    std::string current;
    for (size_t i = 20; i + 1 < list.size(); i += 2) {
        char c = list[i];
        if (c == 0) {
            if (current.empty())
                break;
            paths.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return paths;
}

const char* deviceTypeDocument =
    "<?xml version=\"1.0\" ?>\r\n<vesk version=\"7.1\">\r\n <DeviceType>\r\n  <sys-type>5</sys-type>\r\n"
    "  <sys-name>switch</sys-name>\r\n </DeviceType>\r\n</vesk>\r\n";

}  // namespace

TEST_CASE("clipboard: the file-drop list of the paths") {
    struct Case {
        std::vector<const char*> paths;
        std::string expected;
    };
    std::string emoji = "C:\\\xf0\x9f\x93\x81";  // one character outside the BMP
    const Case cases[] = {
        {{"C:\\a.txt", "D:\\b\\c.bin"}, dropHeader + wide("C:\\a.txt") + wide("D:\\b\\c.bin") + std::string(2, '\0')},
        {{}, dropHeader + std::string(2, '\0')},
        {{"C:\\a", ""}, ""},
        {{"C:\\bad\xff"}, ""},
        {{"C:\\half\xc3"}, ""},
        {{"C:\\\xc3\xbc"}, dropHeader + std::string("C\0:\0\\\0\xfc\0\0\0", 10) + std::string(2, '\0')},
        {{emoji.c_str()}, dropHeader + std::string("C\0:\0\\\0\x3d\xd8\xc1\xdc\0\0", 12) + std::string(2, '\0')},
    };
    for (const Case& c : cases) {
        vector<string> paths;
        for (const char* path : c.paths)
            paths.push_back(path);
        CHECK(bytesOf(buildDropFiles(paths)) == c.expected);
    }
}

TEST_CASE("clipboard: only the program's own temporaries may be moved") {
    struct Case {
        const char* path;
        bool own;
    };
    const char* temp = "C:\\Temp\\";
    const Case cases[] = {
        {"C:\\Temp\\vesk1a2.0000abcd.3.tmp", true},
        {"c:\\temp\\vesk1a2.0000abcd.3.tmp", true},
        {"C:\\Temp\\vesk1a2.0000abcd.3.tmp.download\\report.pdf", true},
        {"C:/Temp/vesk1a2.0000abcd.3.tmp/report.pdf", true},
        {"C:\\Temp\\report.pdf", false},
        {"C:\\Temp\\vesk1a2.abcd.3.tmp", false},
        {"C:\\Temp\\vesk1a2.0000abcd.3.tmp\\..\\..\\Users\\me\\report.pdf", false},
        {"C:\\Tempest\\vesk1a2.0000abcd.3.tmp", false},
        {"C:\\Users\\me\\vesk1a2.0000abcd.3.tmp", false},
        {"C:\\Temp", false},
        {"", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(isOwnTemporary(c.path, temp) == c.own);
    }
    CHECK_FALSE(isOwnTemporary("C:\\Temp\\vesk1a2.0000abcd.3.tmp", ""));
}

TEST_CASE("clipboard: copied files land in a folder of its own that the next change deletes") {
    RefPtr<RecordingBackend> backend = new RecordingBackend;
    RefPtr<Clipboard> clipboard = new Clipboard(backend, nullptr);
    int changes = 0;
    RefPtr<EventListener> counter = new FunctionListener([&](IEvent*) { ++changes; });
    RefPtr<Subscription> subscription = subscribe(clipboard->getChangeEvent(), counter);

    // A file of the user's, and a download in a temporary of the program's.
    string userFile = getCurrentDirectory() + "notes-of-mine.txt";
    writeFile(userFile, "mine");
    string download = makeTempName(string(), "pdf");
    writeFile(download, "downloaded");

    vector<string> paths;
    paths.push_back(userFile);
    paths.push_back(download);
    paths.push_back(getCurrentDirectory() + "no-such-file.txt");
    clipboard->copyFiles(paths);

    string folder = clipboard->heldFolder();
    REQUIRE_FALSE(folder.empty());
    CHECK(isOwnTemporary(folder + "x", getTempDirectory()));
    const string& dropped = backend->formats[Clipboard::formatFileDrop];
    std::string list(dropped.c_str(), dropped.size());
    CHECK(list.compare(0, 20, dropHeader) == 0);
    std::vector<std::string> placed = dropPaths(dropped);
    REQUIRE(placed.size() == 2);
    CHECK(placed[0] == std::string((folder + "notes-of-mine.txt").c_str()));
    std::string downloadName = download.c_str();
    downloadName = downloadName.substr(downloadName.find_last_of("\\/") + 1);
    CHECK(placed[1] == std::string(folder.c_str()) + downloadName);
    CHECK(readFile(placed[0].c_str()) == "mine");
    CHECK(readFile(placed[1].c_str()) == "downloaded");
    // The user's file stays; the download went.
    CHECK(readFile(userFile) == "mine");
    CHECK_FALSE(fileExists(download));
    CHECK(changes == 1);

    // Any later change of the clipboard deletes the folder with its files.
    clipboard->setText("something else");
    CHECK(clipboard->heldFolder().empty());
    CHECK_FALSE(fileExists(placed[0].c_str()));
    CHECK_FALSE(isDirectory(folder));
    CHECK(readFile(userFile) == "mine");
    CHECK(changes == 2);
    deleteFile(userFile);
}

TEST_CASE("clipboard: copying no file, or none that exists, leaves the clipboard as it was") {
    RefPtr<RecordingBackend> backend = new RecordingBackend;
    RefPtr<Clipboard> clipboard = new Clipboard(backend, nullptr);
    clipboard->setText("keep me");
    int writes = backend->writes;
    clipboard->copyFiles(vector<string>());
    vector<string> missing;
    missing.push_back(getCurrentDirectory() + "not-here.txt");
    clipboard->copyFiles(missing);
    CHECK(backend->writes == writes);
    CHECK(clipboard->getText() == "keep me");
    CHECK(clipboard->heldFolder().empty());
}

TEST_CASE("clipboard: text goes as UTF-8 and as UTF-16, each with its zero, and reads back up to the zero") {
    RefPtr<RecordingBackend> backend = new RecordingBackend;
    RefPtr<Clipboard> clipboard = new Clipboard(backend, nullptr);
    clipboard->setText("Z\xc3\xbcrich");
    CHECK(std::string(backend->formats[Clipboard::formatText].c_str(),
                      backend->formats[Clipboard::formatText].size()) == std::string("Z\xc3\xbcrich\0", 8));
    const string& wide = backend->formats[Clipboard::formatUnicodeText];
    CHECK(std::string(wide.c_str(), wide.size()) == std::string("Z\0\xfc\0r\0i\0c\0h\0\0\0", 14));
    CHECK(clipboard->getText() == "Z\xc3\xbcrich");
    // Another program's text: the UTF-16 form wins over the narrow one.
    backend->formats.clear();
    backend->formats[Clipboard::formatText] = string("Gen\xe8ve", 7);
    backend->formats[Clipboard::formatUnicodeText] = string("G\0e\0n\0\xe8\0v\0e\0\0\0tail", 18);
    CHECK(clipboard->getText() == "Gen\xc3\xa8ve");
    backend->formats.clear();
    backend->formats[Clipboard::formatText] = string("cut\0tail", 8);
    CHECK(clipboard->getText() == "cut");
    // An unopenable clipboard reads as empty and refuses writes.
    backend->locked = true;
    CHECK(clipboard->getText().empty());
    CHECK_FALSE(clipboard->setData(Clipboard::formatText, "x", 2));
    backend->locked = false;
    clipboard->clear();
    CHECK(clipboard->getText().empty());
}

TEST_CASE("clipboard: the watcher names the type of the copied objects and hears plain text replace them") {
    RefPtr<RecordingBackend> backend = new RecordingBackend;
    RefPtr<Clipboard> clipboard = new Clipboard(backend, nullptr);
    RefPtr<ClipboardTypeWatcher> watcher = new ClipboardTypeWatcher(clipboard);
    CHECK(watcher->getTypeName().empty());
    std::vector<std::string> heard;
    RefPtr<EventListener> listener =
        new FunctionListener([&](IEvent*) { heard.push_back(watcher->getTypeName().c_str()); });
    RefPtr<Subscription> subscription = subscribe(watcher->getChangeEvent(), listener);

    clipboard->setText(deviceTypeDocument);
    CHECK(watcher->getTypeName() == "DeviceType");
    clipboard->setText("just some words");
    CHECK(watcher->getTypeName().empty());
    // Still nothing to paste: no further event.
    clipboard->setText("<unclosed");
    clipboard->setText(deviceTypeDocument);
    clipboard->setText(deviceTypeDocument);
    CHECK(heard == std::vector<std::string>{"DeviceType", "", "DeviceType", "DeviceType"});

    RefPtr<IXmlStore> document = watcher->parseClipboard();
    Message object;
    REQUIRE(document->readNext(object));
    CHECK(object.getString("sys-name") == "switch");
}
