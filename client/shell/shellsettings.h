#pragma once
// The client's local settings as one message, the settings file's contents:
// the server list, the six preference flags, the welcome flag, the states
// of the two window registries and the main window's placement. Reading
// checks what it takes over: a stored value out of its range gives the
// default and a line in `problems`, never a crash.

#include "base/message.h"
#include "client/framework/remotedesktop.h"
#include "client/shell/serverlist.h"
#include "client/shell/windowplacement.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

struct ClientPreferences {
    bool autoConnect = true;
    bool autoReconnect = true;
    bool autoUpdate = true;
    bool hideOnMinimize = true;
    bool hideTrayIcon = false;
    bool statusBar = true;
    // Commands a server's remote action asks for: off unless the user turns
    // them on, and then only those on the list (one command line a line),
    // kept under "prefs-remoteCommands" and "prefs-remoteCommandList".
    bool remoteCommands = false;
    string remoteCommandList;
};

// The remote-command part of the preferences as the views judge it.
RemoteCommandPolicy remoteCommandPolicy(const ClientPreferences& preferences);

struct PreferenceFlag {
    bool ClientPreferences::*member;
    const char* key;
    const char* label;
};
// The six flags in order with their settings keys and dialog labels (with
// their mnemonics).
extern const PreferenceFlag preferenceFlags[6];

enum : size_t {
    // Saved servers taken from a file; more are dropped with a message.
    savedServerLimit = 1000,
    // Longest address, user name or comment taken from a file.
    serverTextLimit = 1024,
    // Bytes of the allowed remote commands taken from a file.
    remoteCommandListLimit = 65536,
};

// The addresses the program opens on its own: the help page (the main
// window's Help), the web page of the banner, the recipient of crash
// reports, and the update host with the DNS server that finds it. Kept in
// the file under "address-help", "address-web", "address-crashMail",
// "address-update" and "address-updateResolver" when set there (and
// written only when they differ from these defaults).
struct ShellAddresses {
    string helpPage = "https://vesk.invalid/help/";
    string webPage = "https://vesk.invalid/";
    string crashRecipient = "crash-reports@vesk.invalid";
    // The host name the update package is fetched from over HTTP; none:
    // the update comes from the server's own file store.
    string updateHost;
    // A dotted IPv4 address; none: the system's DNS server.
    string updateResolver;
};

// What the program keeps of its self-update past the restarts, under
// "update-installing", "update-failed" and "update-failedReason" when set.
struct UpdateState {
    // The version an update started to install, until that version has
    // connected to its server. Found at a start of another version, that
    // update failed: the old version came back.
    string installing;
    // The version whose update failed, and why: it is not fetched again
    // unless the user asks, until the server names another version.
    string failed;
    string failedReason;
};

// The largest configuration-tool plug-in taken from a router: the key
// "quorbe-pluginSizeLimit", from 64 KiB to 1 GiB.
enum : uint32_t {
    defaultPluginSizeLimit = 64u << 20,
    pluginSizeLimitLow = 64u << 10,
    pluginSizeLimitHigh = 1u << 30,
};

// The largest file the session fetches on its own (the server's fonts),
// kept under "fetch-fileLimit" when it differs from this default.
const uint32_t defaultFetchFileLimit = 32u << 20;

class ShellSettings {
public:
    ShellSettings();

    RefPtr<ServerList> servers;
    // The default entry as the file had it, kept while the command line's
    // server stands in for it for one run; saved in its place unless the
    // user chose a server meanwhile.
    RefPtr<ServerEntry> fileDefault;
    // The file named a default server ("info-def"): one the user chose,
    // which a start connects with. The built-in entry of a first start is
    // not written and not connected to.
    bool fileHadDefault = false;
    ClientPreferences preferences;
    bool welcomeShowOnStartup;
    ShellAddresses addresses;
    UpdateState update;
    uint32_t fetchFileLimit;
    uint32_t pluginSizeLimit;
    // Kept as they were read, for the registries that own their keys.
    Message mainWindowSettings;
    Message sessionWindowSettings;
    // The login panel's table (its order, widths and columns), kept under
    // "panel-settings" when there is one.
    Message panelSettings;
    bool hasPlacement;
    WindowPlacementRecord placement;

    // Takes over every key of the message that is present and sound.
    void load(const Message& settings, vector<string>& problems);
    // Writes every key in the file's order ("window-placement" last, when
    // there is one).
    void save(Message& settings) const;
};

// One server entry from its message, each value checked: "mode" 1 or 2,
// ports 1 to 65535, texts up to serverTextLimit bytes; a bad value keeps
// the entry's current one and adds a problem naming `where`.
void readServerEntry(const Message& message, ServerEntry& entry, const string& where, vector<string>& problems);
