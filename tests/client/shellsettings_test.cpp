// The settings file and what it holds: the atomic write, hostile and
// damaged files, the checked reading of every key, the server list's save
// rule, the 44-byte placement record and the window's placement.

#include "base/numbertext.h"
#include "client/shell/serverlist.h"
#include "client/shell/settingsfile.h"
#include "client/shell/shellsettings.h"
#include "client/shell/windowplacement.h"

#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/tempfiles.h"

#include <doctest/doctest.h>

namespace {

bool shellSettingsWriteBytes(const string& path, const string& bytes) {
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                                    platform::fileTruncate | platform::fileBinary);
    if (file == platform::invalidFile)
        return false;
    bool good = platform::fileWrite(file, bytes.c_str(), bytes.size()) == long(bytes.size());
    return platform::fileClose(file) == 0 && good;
}

string shellSettingsReadBytes(const string& path) {
    Message ignored;
    string bytes;
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (file == platform::invalidFile)
        return bytes;
    char block[4096];
    long count;
    while ((count = platform::fileRead(file, block, sizeof block)) > 0)
        bytes.append(block, size_t(count));
    platform::fileClose(file);
    return bytes;
}

ShellSettings sampleSettings() {
    ShellSettings settings;
    ServerEntry* entry = settings.servers->defaultEntry();
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "10.1.2.3";
    entry->port = 2300;
    entry->portSecure = 2301;
    entry->username = "operator";
    entry->comment = "lab";
    settings.servers->userChose = true;
    for (int i = 0; i < 3; ++i) {
        RefPtr<ServerEntry> saved = new ServerEntry;
        saved->address = "host" + formatNumber(uint32_t(i), 10);
        saved->username = i == 1 ? "" : "admin";
        saved->rememberPassword = i != 2;
        settings.servers->savedEntries()->add(saved);
    }
    settings.preferences.autoConnect = false;
    settings.preferences.hideTrayIcon = true;
    settings.welcomeShowOnStartup = false;
    settings.mainWindowSettings.setU32("preferences-x", 40);
    settings.sessionWindowSettings.setString("ping", "kept as it is");
    settings.hasPlacement = true;
    settings.placement.showCommand = 3;
    settings.placement.minimised = Point(-1, -1);
    settings.placement.maximised = Point(-8, -8);
    settings.placement.normal = Rect(10, 20, 710, 520);
    return settings;
}

void checkSameSettings(const ShellSettings& a, const ShellSettings& b) {
    ServerEntry* x = a.servers->defaultEntry();
    ServerEntry* y = b.servers->defaultEntry();
    CHECK(x->mode == y->mode);
    CHECK(x->address == y->address);
    CHECK(x->port == y->port);
    CHECK(x->portSecure == y->portSecure);
    CHECK(x->username == y->username);
    CHECK(x->comment == y->comment);
    CHECK(x->rememberPassword == y->rememberPassword);
    CHECK(a.servers->savedEntries()->size() == b.servers->savedEntries()->size());
    for (const PreferenceFlag& flag : preferenceFlags)
        CHECK(a.preferences.*flag.member == b.preferences.*flag.member);
    CHECK(a.welcomeShowOnStartup == b.welcomeShowOnStartup);
    CHECK(a.mainWindowSettings.getU32("preferences-x") == b.mainWindowSettings.getU32("preferences-x"));
    CHECK(a.sessionWindowSettings.getString("ping") == b.sessionWindowSettings.getString("ping"));
    CHECK(a.hasPlacement == b.hasPlacement);
    CHECK(encodeWindowPlacement(a.placement) == encodeWindowPlacement(b.placement));
}

}  // namespace

TEST_CASE("settings survive the file: write, read, the same keys and values") {
    RefPtr<TempDirectory> folder = createTempDirectory("settings");
    string path = folder->getPath() + "vesk.viw";
    ShellSettings written = sampleSettings();
    Message message;
    written.save(message);
    string problem;
    REQUIRE(writeSettingsFile(path, message, problem));
    CHECK(problem.empty());
    CHECK(!(filesystem::nodeBits(path + ".new") & filesystem::nodeExists));

    Message read;
    REQUIRE(readSettingsFile(path, read, problem) == settingsRead);
    ShellSettings loaded;
    vector<string> problems;
    loaded.load(read, problems);
    CHECK(problems.empty());
    checkSameSettings(written, loaded);
    TypedMap<ServerEntry>* saved = loaded.servers->savedEntries();
    REQUIRE(saved->get(1));
    REQUIRE(saved->get(3));
    CHECK(saved->get(1)->address == "host0");
    CHECK(saved->get(2)->username == "");
    CHECK(!saved->get(3)->rememberPassword);
}

TEST_CASE("the file keeps the server the user chose: none after a first start, the chosen one over the command "
          "line's") {
    ShellSettings first;
    Message written;
    first.save(written);
    CHECK(written.find("info-def") == nullptr);

    ShellSettings settings;
    settings.fileHadDefault = true;
    settings.fileDefault = new ServerEntry;
    settings.fileDefault->address = "file-server";
    settings.servers->defaultEntry()->address = "command-line-server";
    Message kept;
    settings.save(kept);
    CHECK(kept.getCompactMessage("info-def").getString("address") == "file-server");
    // Save or Connect in the server list: the user's choice from now on.
    settings.servers->defaultEntry()->address = "chosen-server";
    settings.servers->userChose = true;
    Message chosen;
    settings.save(chosen);
    CHECK(chosen.getCompactMessage("info-def").getString("address") == "chosen-server");
    ShellSettings next;
    vector<string> problems;
    next.load(chosen, problems);
    CHECK(next.fileHadDefault);
}

TEST_CASE("the keys are written in the file's order") {
    Message message;
    sampleSettings().save(message);
    const char* keys[] = {"info-def", "info-servers", "prefs-autoConnect", "prefs-autoReconnect", "prefs-autoUpdate",
                          "prefs-hideOnMinimize", "prefs-hideTrayIcon", "prefs-statusBar", "welcome-showOnStartup",
                          "main-winmgr-settings", "winmgr-settings", "window-placement"};
    for (const char* key : keys) {
        CAPTURE(key);
        CHECK(message.find(key));
    }
    CHECK(message.size() == sizeof keys / sizeof keys[0]);
    CHECK(message.find("window-placement")->size() == windowPlacementSize);
}

TEST_CASE("missing, empty, truncated and corrupt settings files give the defaults") {
    RefPtr<TempDirectory> folder = createTempDirectory("settings");
    string path = folder->getPath() + "vesk.viw";
    Message read;
    string problem;
    CHECK(readSettingsFile(path, read, problem) == settingsMissing);
    CHECK(problem.empty());

    Message message;
    sampleSettings().save(message);
    string whole;
    REQUIRE(message.flattenCompact(whole));
    // Every cut of the file either decodes whole fields or says it is
    // damaged; whatever it gives loads without a crash.
    size_t damaged = 0;
    size_t cuts = 0;
    for (size_t length = 0; length < whole.size(); length += 7) {
        CAPTURE(length);
        ++cuts;
        REQUIRE(shellSettingsWriteBytes(path, whole.substr(0, length)));
        SettingsReadResult result = readSettingsFile(path, read, problem);
        ShellSettings loaded;
        vector<string> problems;
        loaded.load(read, problems);
        if (result == settingsRead) {
            // A cut between two fields: the fields before it, the rest
            // default.
            CHECK(read.size() < message.size());
            continue;
        }
        ++damaged;
        CHECK(result == settingsDamaged);
        CHECK(!problem.empty());
        CHECK(read.empty());
        CHECK(loaded.servers->defaultEntry()->address == "localhost");
    }
    CHECK(damaged > cuts / 2);
    string noise;
    for (int i = 0; i < 3000; ++i)
        noise += char((i * 7919) >> 3);
    REQUIRE(shellSettingsWriteBytes(path, noise));
    CHECK(readSettingsFile(path, read, problem) != settingsRead);
}

TEST_CASE("a file without the server keys gives the default entry and no saved servers") {
    Message message;
    message.setBool("prefs-statusBar", false);
    ShellSettings loaded;
    vector<string> problems;
    loaded.load(message, problems);
    CHECK(problems.empty());
    ServerEntry* entry = loaded.servers->defaultEntry();
    CHECK(entry->address == "localhost");
    CHECK(entry->mode == ServerMode::secure);
    CHECK(entry->username == "admin");
    CHECK(loaded.servers->savedEntries()->size() == 0);
    CHECK(!loaded.preferences.statusBar);
    CHECK(loaded.preferences.autoConnect);
}

TEST_CASE("stored values out of range give the defaults and a message") {
    Message entry;
    entry.setU32("mode", 7);
    entry.setU32("port", 70000);
    entry.setU32("portSecure", 0);
    entry.setString("address", string(5000, 'a'));
    entry.setString("username", "kept");
    Message settings;
    settings.setCompactMessage("info-def", entry);
    settings.set("prefs-autoConnect", string("\x01\x01", 2));
    settings.set("window-placement", string(40, '\0'));
    ShellSettings loaded;
    vector<string> problems;
    loaded.load(settings, problems);
    ServerEntry* read = loaded.servers->defaultEntry();
    CHECK(read->mode == ServerMode::secure);
    CHECK(read->port == 2210);
    CHECK(read->portSecure == 2211);
    CHECK(read->address == "localhost");
    CHECK(read->username == "kept");
    CHECK(loaded.preferences.autoConnect);
    CHECK(!loaded.hasPlacement);
    CHECK(problems.size() == 6);
}

TEST_CASE("a failed write keeps the old file and says so") {
    RefPtr<TempDirectory> folder = createTempDirectory("settings");
    string path = folder->getPath() + "vesk.viw";
    Message first;
    first.setBool("prefs-statusBar", false);
    string problem;
    REQUIRE(writeSettingsFile(path, first, problem));
    string before = shellSettingsReadBytes(path);
    // The temporary file's place is taken by a folder: the write fails.
    REQUIRE(filesystem::makeDirectory(path + ".new"));
    Message second;
    second.setBool("prefs-statusBar", true);
    CHECK(!writeSettingsFile(path, second, problem));
    CHECK(problem.find("kept") != string::npos);
    CHECK(shellSettingsReadBytes(path) == before);
    filesystem::removeDirectory(path + ".new");
    // A path in a folder that does not exist fails the same way.
    CHECK(!writeSettingsFile(folder->getPath() + "missing\\vesk.viw", second, problem));
    CHECK(!problem.empty());
}

TEST_CASE("saved servers: same address and user updates, another user adds") {
    ServerList list;
    ServerEntry* entry = list.defaultEntry();
    entry->address = "10.0.0.1";
    entry->username = "admin";
    entry->comment = "first";
    ServerEntry* saved = list.saveDefault();
    CHECK(saved->id == 1);
    entry->comment = "second";
    CHECK(list.saveDefault() == saved);
    CHECK(saved->comment == "second");
    entry->username = "guest";
    ServerEntry* other = list.saveDefault();
    CHECK(other != saved);
    CHECK(other->id == 2);
    CHECK(list.savedEntries()->size() == 2);
    // Selecting copies into the default entry.
    list.select(saved);
    CHECK(entry->username == "admin");
    CHECK(entry->comment == "second");
    saved->password = "remembered";
    CHECK(list.rememberedPassword("10.0.0.1", "admin") == "remembered");
    saved->rememberPassword = false;
    CHECK(list.rememberedPassword("10.0.0.1", "admin") == "");
    CHECK(list.rememberedPassword("10.0.0.2", "admin") == "");
}

TEST_CASE("the placement record is exactly 44 bytes, little-endian, checked") {
    WindowPlacementRecord record;
    record.flags = 2;
    record.showCommand = 3;
    record.minimised = Point(-32000, -32000);
    record.maximised = Point(-1, -1);
    record.normal = Rect(100, 50, 900, 650);
    string bytes = encodeWindowPlacement(record);
    REQUIRE(bytes.size() == 44);
    CHECK(bytes.substr(0, 4) == string("\x2c\0\0\0", 4));
    CHECK(bytes.substr(28, 4) == string("\x64\0\0\0", 4));
    WindowPlacementRecord read;
    REQUIRE(decodeWindowPlacement(bytes, read));
    CHECK(read.minimised == record.minimised);
    CHECK(read.normal.right == 900);
    CHECK(read.normal.bottom == 650);
    CHECK(!decodeWindowPlacement(bytes.substr(0, 43), read));
    CHECK(!decodeWindowPlacement(bytes + "x", read));
    string badLength = bytes;
    badLength[0] = 40;
    CHECK(!decodeWindowPlacement(badLength, read));
    string badShow = bytes;
    badShow[8] = 12;
    CHECK(!decodeWindowPlacement(badShow, read));
    string inverted = bytes;
    inverted[36] = 0;  // right 0 < left 100
    inverted[37] = 0;
    CHECK(!decodeWindowPlacement(inverted, read));
}

TEST_CASE("placing the window: a good part of the desktop, centred, without a record; kept inside the desktop") {
    Rect desktop(0, 0, 1280, 1024);
    // A first start: four fifths of the screen each way, not a small window
    // in its middle.
    const struct {
        Rect desktop;
        Point preferred;
        Rect placed;
    } firstStarts[] = {
        {desktop, Point(700, 500), Rect(128, 102, 1152, 921)},
        {Rect(0, 0, 1280, 800), Point(700, 500), Rect(128, 80, 1152, 720)},
        {Rect(0, 0, 1600, 1200), Point(700, 500), Rect(160, 120, 1440, 1080)},
        // The preferred size where that is more.
        {Rect(0, 0, 800, 600), Point(700, 500), Rect(50, 50, 750, 550)},
        // A work area that does not begin at 0.
        {Rect(100, 30, 1380, 1054), Point(700, 500), Rect(228, 132, 1252, 951)},
    };
    for (const auto& c : firstStarts) {
        Rect placed = placeWindow(nullptr, c.preferred, Point(300, 200), c.desktop);
        CAPTURE(placed.left);
        CAPTURE(placed.top);
        CAPTURE(placed.right);
        CAPTURE(placed.bottom);
        CHECK(placed == c.placed);
    }
    WindowPlacementRecord saved;
    saved.normal = Rect(1200, 900, 1500, 1000);
    Rect moved = placeWindow(&saved, Point(700, 500), Point(300, 200), desktop);
    CHECK(moved.right <= 1280);
    CHECK(moved.bottom <= 1024);
    CHECK(moved.width() == 300);
    CHECK(moved.height() == 200);
    saved.normal = Rect(-50, -60, 2000, 1900);
    Rect large = placeWindow(&saved, Point(700, 500), Point(300, 200), desktop);
    CHECK(large.left == 0);
    CHECK(large.top == 0);
}

TEST_CASE("a server of the command line stands in for one run: the file keeps its own default entry") {
    ShellSettings settings;
    settings.fileHadDefault = true;
    settings.servers->defaultEntry()->address = "10.9.9.9";
    settings.fileDefault = new ServerEntry;
    settings.fileDefault->address = "monitor.example.net";
    Message message;
    settings.save(message);
    ShellSettings read;
    vector<string> problems;
    read.load(message, problems);
    CHECK(read.servers->defaultEntry()->address == "monitor.example.net");
}

TEST_CASE("the addresses the program opens: read from the file when set there, written only when not the defaults") {
    ShellSettings settings;
    Message message;
    settings.save(message);
    CHECK(!message.find("address-help"));
    CHECK(!message.find("address-crashMail"));
    CHECK(!message.find("address-update"));
    CHECK(!message.find("quorbe-pluginSizeLimit"));
    // Without an update host the update comes from the server's file store.
    CHECK(settings.addresses.updateHost.empty());
    CHECK(settings.pluginSizeLimit == 64u << 20);
    Message stored;
    stored.setString("address-help", "file:///usr/share/doc/vesk/index.html");
    stored.setString("address-crashMail", "ops@example.test");
    stored.setString("address-update", "update.example.test");
    stored.setString("address-updateResolver", "10.0.0.53");
    stored.setU32("quorbe-pluginSizeLimit", 1u << 20);
    ShellSettings loaded;
    vector<string> problems;
    loaded.load(stored, problems);
    CHECK(problems.empty());
    CHECK(loaded.addresses.helpPage == "file:///usr/share/doc/vesk/index.html");
    CHECK(loaded.addresses.webPage == ShellAddresses().webPage);
    CHECK(loaded.addresses.crashRecipient == "ops@example.test");
    CHECK(loaded.addresses.updateHost == "update.example.test");
    CHECK(loaded.addresses.updateResolver == "10.0.0.53");
    CHECK(loaded.pluginSizeLimit == 1u << 20);
    Message again;
    loaded.save(again);
    CHECK(again.getString("address-help") == "file:///usr/share/doc/vesk/index.html");
    CHECK(again.getString("address-crashMail") == "ops@example.test");
    CHECK(again.getString("address-update") == "update.example.test");
    CHECK(again.getString("address-updateResolver") == "10.0.0.53");
    CHECK(again.getU32("quorbe-pluginSizeLimit") == 1u << 20);
    CHECK(!again.find("address-web"));
    // A plug-in limit outside 64 KiB to 1 GiB keeps the default, and says so.
    for (uint32_t wrong : {uint32_t(1000), uint32_t(2u << 30)}) {
        Message bad;
        bad.setU32("quorbe-pluginSizeLimit", wrong);
        ShellSettings read;
        vector<string> complaints;
        read.load(bad, complaints);
        CHECK(read.pluginSizeLimit == 64u << 20);
        CHECK(complaints.size() == 1);
    }
}

TEST_CASE("the fetch limit: the default unwritten, a value of the file kept, one out of range refused") {
    ShellSettings settings;
    Message message;
    settings.save(message);
    CHECK(!message.find("fetch-fileLimit"));
    CHECK(settings.fetchFileLimit == defaultFetchFileLimit);
    struct Case {
        uint32_t stored;
        uint32_t taken;
        size_t problems;
    };
    const Case cases[] = {
        {1000000, 1000000, 0}, {0, defaultFetchFileLimit, 1}, {0x80000000u, defaultFetchFileLimit, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.stored);
        Message stored;
        stored.setU32("fetch-fileLimit", c.stored);
        ShellSettings loaded;
        vector<string> problems;
        loaded.load(stored, problems);
        CHECK(loaded.fetchFileLimit == c.taken);
        CHECK(problems.size() == c.problems);
        Message again;
        loaded.save(again);
        CHECK(again.getU32("fetch-fileLimit", defaultFetchFileLimit) == c.taken);
    }
}
