#include "client/shell/shellsettings.h"

#include "base/numbertext.h"

const PreferenceFlag preferenceFlags[6] = {
    {&ClientPreferences::autoConnect, "prefs-autoConnect", "&Auto Connect At Startup"},
    {&ClientPreferences::autoReconnect, "prefs-autoReconnect", "Auto &Reconnect If Connection Lost"},
    {&ClientPreferences::autoUpdate, "prefs-autoUpdate", "Auto &Update To Server Version"},
    {&ClientPreferences::hideOnMinimize, "prefs-hideOnMinimize", "Appear Only On &Tray When Minimized"},
    {&ClientPreferences::hideTrayIcon, "prefs-hideTrayIcon", "&Hide Tray Icon"},
    {&ClientPreferences::statusBar, "prefs-statusBar", "&Status Bar"},
};

RemoteCommandPolicy remoteCommandPolicy(const ClientPreferences& preferences) {
    RemoteCommandPolicy policy;
    policy.enabled = preferences.remoteCommands;
    const string& list = preferences.remoteCommandList;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('\n', start);
        if (end == string::npos)
            end = list.size();
        string line = list.substr(start, end - start);
        if (!line.empty() && line[line.size() - 1] == '\r')
            line = line.substr(0, line.size() - 1);
        if (!line.empty())
            policy.allowed.push_back(line);
        start = end + 1;
    }
    return policy;
}

namespace {

string decimal(uint32_t value) {
    return formatNumber(value, 10);
}

// A number field: absent keeps the value; present it must be 4 bytes and
// within [low, high].
void readNumber(const Message& message, const char* key, uint32_t low, uint32_t high, int32_t& value,
                const string& where, vector<string>& problems) {
    const string* raw = message.find(key);
    if (!raw)
        return;
    uint32_t read = message.getU32(key, 0);
    if (raw->size() != 4 || read < low || read > high) {
        problems.push_back(where + ": " + key + " out of range, " + decimal(uint32_t(value)) + " taken");
        return;
    }
    value = int32_t(read);
}

void readText(const Message& message, const char* key, string& value, const string& where,
              vector<string>& problems) {
    const string* raw = message.find(key);
    if (!raw)
        return;
    string read = message.getString(key);
    if (read.size() > serverTextLimit) {
        problems.push_back(where + ": " + key + " too long, ignored");
        return;
    }
    value = read;
}

void readFlag(const Message& message, const char* key, bool& value, vector<string>& problems) {
    const string* raw = message.find(key);
    if (!raw)
        return;
    if (raw->size() != 1) {
        problems.push_back(string(key) + " damaged, " + (value ? "on" : "off") + " taken");
        return;
    }
    value = raw->c_str()[0] != 0;
}

}  // namespace

void readServerEntry(const Message& message, ServerEntry& entry, const string& where, vector<string>& problems) {
    readNumber(message, "mode", uint32_t(ServerMode::plain), uint32_t(ServerMode::secure), entry.mode, where, problems);
    readNumber(message, "port", 1, 65535, entry.port, where, problems);
    readNumber(message, "portSecure", 1, 65535, entry.portSecure, where, problems);
    readText(message, "address", entry.address, where, problems);
    readText(message, "username", entry.username, where, problems);
    readText(message, "comment", entry.comment, where, problems);
    readFlag(message, "rememberPassword", entry.rememberPassword, problems);
    readFlag(message, "passwordReadable", entry.passwordReadable, problems);
    if (message.find("password") || message.find("passwordRef")) {
        // The entry's own reader asks the secret store, unprotects (or
        // takes an older clear text).
        ServerEntry passwordOnly;
        passwordOnly.rememberPassword = entry.rememberPassword;
        Message password;
        for (const char* key : {"password", "passwordRef"})
            if (const string* value = message.find(key))
                password.set(key, *value);
        passwordOnly.readMessage(password);
        entry.password = passwordOnly.password;
        entry.passwordInStore = passwordOnly.passwordInStore;
    }
}

ShellSettings::ShellSettings()
    : servers(new ServerList), welcomeShowOnStartup(true), fetchFileLimit(defaultFetchFileLimit),
      pluginSizeLimit(defaultPluginSizeLimit),
      hasPlacement(false) {}

void ShellSettings::load(const Message& settings, vector<string>& problems) {
    if (settings.find("info-def")) {
        fileHadDefault = true;
        Message entry = settings.getCompactMessage("info-def");
        readServerEntry(entry, *servers->defaultEntry(), "default server", problems);
    }
    if (settings.find("info-servers")) {
        vector<Message> saved = settings.getCompactMessageArray("info-servers");
        TypedMap<ServerEntry>* map = servers->savedEntries();
        map->reset();
        uint32_t id = 1;
        for (const Message& message : saved) {
            if (id > savedServerLimit) {
                problems.push_back("more than " + decimal(savedServerLimit) + " saved servers, the rest dropped");
                break;
            }
            RefPtr<ServerEntry> entry = new ServerEntry;
            readServerEntry(message, *entry, "saved server " + decimal(id), problems);
            entry->id = id++;
            map->add(entry);
        }
    }
    for (const PreferenceFlag& flag : preferenceFlags)
        readFlag(settings, flag.key, preferences.*flag.member, problems);
    readFlag(settings, "prefs-remoteCommands", preferences.remoteCommands, problems);
    if (const string* list = settings.find("prefs-remoteCommandList")) {
        if (list->size() > remoteCommandListLimit)
            problems.push_back("settings: prefs-remoteCommandList too long, ignored");
        else
            preferences.remoteCommandList = settings.getString("prefs-remoteCommandList");
    }
    readFlag(settings, "welcome-showOnStartup", welcomeShowOnStartup, problems);
    readText(settings, "address-help", addresses.helpPage, "settings", problems);
    readText(settings, "address-web", addresses.webPage, "settings", problems);
    readText(settings, "address-crashMail", addresses.crashRecipient, "settings", problems);
    int32_t fetchLimit = int32_t(fetchFileLimit);
    readNumber(settings, "fetch-fileLimit", 1, 0x7FFFFFFF, fetchLimit, "settings", problems);
    fetchFileLimit = uint32_t(fetchLimit);
    readText(settings, "address-update", addresses.updateHost, "settings", problems);
    readText(settings, "address-updateResolver", addresses.updateResolver, "settings", problems);
    readText(settings, "update-installing", update.installing, "settings", problems);
    readText(settings, "update-failed", update.failed, "settings", problems);
    readText(settings, "update-failedReason", update.failedReason, "settings", problems);
    int32_t limit = int32_t(pluginSizeLimit);
    readNumber(settings, "quorbe-pluginSizeLimit", pluginSizeLimitLow, pluginSizeLimitHigh, limit, "settings",
               problems);
    pluginSizeLimit = uint32_t(limit);
    if (settings.find("main-winmgr-settings"))
        mainWindowSettings = settings.getCompactMessage("main-winmgr-settings");
    if (settings.find("winmgr-settings"))
        sessionWindowSettings = settings.getCompactMessage("winmgr-settings");
    if (settings.find("panel-settings"))
        panelSettings = settings.getCompactMessage("panel-settings");
    if (const string* placementBytes = settings.find("window-placement")) {
        hasPlacement = decodeWindowPlacement(*placementBytes, placement);
        if (!hasPlacement)
            problems.push_back("window-placement damaged, the window is centred");
    }
}

void ShellSettings::save(Message& settings) const {
    if (fileHadDefault || servers->userChose) {
        Message entry;
        (fileDefault && !servers->userChose ? fileDefault.get() : servers->defaultEntry())->writeMessage(entry);
        settings.setCompactMessage("info-def", entry);
    }
    vector<Message> saved;
    TypedMap<ServerEntry>* map = servers->savedEntries();
    for (BaseObject* object = map->next(nullptr); object; object = map->next(object)) {
        Message message;
        static_cast<ServerEntry*>(object)->writeMessage(message);
        saved.push_back(message);
    }
    settings.setCompactMessageArray("info-servers", saved);
    for (const PreferenceFlag& flag : preferenceFlags)
        settings.setBool(flag.key, preferences.*flag.member);
    if (preferences.remoteCommands)
        settings.setBool("prefs-remoteCommands", true);
    if (!preferences.remoteCommandList.empty())
        settings.setString("prefs-remoteCommandList", preferences.remoteCommandList);
    settings.setBool("welcome-showOnStartup", welcomeShowOnStartup);
    // The addresses only when set in the file: the defaults write nothing.
    const ShellAddresses defaults;
    if (addresses.helpPage != defaults.helpPage)
        settings.setString("address-help", addresses.helpPage);
    if (addresses.webPage != defaults.webPage)
        settings.setString("address-web", addresses.webPage);
    if (addresses.crashRecipient != defaults.crashRecipient)
        settings.setString("address-crashMail", addresses.crashRecipient);
    if (fetchFileLimit != defaultFetchFileLimit)
        settings.setU32("fetch-fileLimit", fetchFileLimit);
    if (addresses.updateHost != defaults.updateHost)
        settings.setString("address-update", addresses.updateHost);
    if (addresses.updateResolver != defaults.updateResolver)
        settings.setString("address-updateResolver", addresses.updateResolver);
    if (pluginSizeLimit != defaultPluginSizeLimit)
        settings.setU32("quorbe-pluginSizeLimit", pluginSizeLimit);
    if (!update.installing.empty())
        settings.setString("update-installing", update.installing);
    if (!update.failed.empty()) {
        settings.setString("update-failed", update.failed);
        settings.setString("update-failedReason", update.failedReason);
    }
    settings.setCompactMessage("main-winmgr-settings", mainWindowSettings);
    settings.setCompactMessage("winmgr-settings", sessionWindowSettings);
    if (!panelSettings.empty())
        settings.setCompactMessage("panel-settings", panelSettings);
    if (hasPlacement)
        settings.set("window-placement", encodeWindowPlacement(placement));
}
