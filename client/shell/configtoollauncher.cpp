#include "client/shell/configtoollauncher.h"

#include "base/formatstring.h"
#include "base/ipaddress.h"
#include "client/shell/pluginloader.h"
#include "client/shell/routerversions.h"
#include "client/shell/versionorder.h"
#include "common/filetools.h"

#include <string.h>

const char* const routerVersionsFile = "router-versions";

namespace {

// The window, with its errors also in the output.
class Owner : public FetchOwner {
public:
    explicit Owner(LauncherWindow& window) : window(window) {}
    void onProgress(size_t bytes) override { window.onProgress(bytes); }
    void onError(const string& text) override { window.onError(text); }
    LauncherWindow& window;
};

// The password lives no longer than the plug-in needs it.
class Wipe {
public:
    explicit Wipe(string& secret) : secret(secret) {}
    ~Wipe() {
        if (!secret.empty())
            memset(secret.begin(), 0, secret.size());
        secret.clear();
    }

private:
    string& secret;
};

}  // namespace

int runConfigToolLauncher(const ConfigToolRequest& request, const string& badPort, bool portValid,
                          string& password, LauncherWindow& window, LauncherSystem& system,
                          const PackageKey& key, const LauncherLimits& limits) {
    Wipe wipe(password);
    if (!portValid) {
        window.showError("Invalid port - " + badPort);
        return 0;
    }
    window.show();
    window.setStatus(formatString("Resolving %s", request.address.c_str()));
    uint32_t address = 0;
    if (request.address.empty() || !system.resolve(request.address, limits.resolveMillis, address)) {
        window.showError("Invalid address - " + request.address);
        return 0;
    }
    string dotted = ipToString(address);
    if (dotted.size() > 79)
        dotted = dotted.substr(0, 79);
    function<void(const string&)> print = [&system](const string& text) { system.print(text); };

    window.setStatus(formatString("Connecting to %s (port %d)...", request.address.c_str(), int(fileChannelPort)));
    string error;
    PluginConnection* channel = system.connect(address, fileChannelPort, limits.connectMillis, error);
    FileChannelFetcher* fileFetcher = nullptr;
    HttpPluginFetcher* httpFetcher = nullptr;
    PluginFetcher* fetcher;
    if (channel) {
        fetcher = fileFetcher = new FileChannelFetcher(channel, print);
    } else {
        system.print(formatString("Could not connect to %s (port %u) - %s!\n", dotted.c_str(),
                                  unsigned(fileChannelPort), error.c_str()));
        window.setStatus(
            formatString("Connecting to %s (port %d)...", request.address.c_str(), int(request.httpPort)));
        uint32_t wait = limits.connectMillis;
        fetcher = httpFetcher = new HttpPluginFetcher(
            [&system, address, wait](uint16_t port, string& failure) {
                return system.connect(address, port, wait, failure);
            },
            dotted, request.httpPort, print);
    }

    Owner owner(window);
    PluginLoader loader(key, limits.plugins, print);
    RouterVersions routers;
    int result = 0;
    LauncherSystem::EntryPoint entry = nullptr;
    string base;
    bool fetched = loader.fetchIndex(*fetcher, owner);
    if (fetched) {
        window.setStatus("Checking for downloaded plugins");
        base = system.cacheBase();
        if (!loader.entries().empty()) {
            if (base.empty() || !loader.openVersionFolder(base)) {
                system.print(
                    formatString("couldn't make directory %s\n", (base + loader.entries()[0].version).c_str()));
                window.showError("Could not make the plugin cache folder");
                fetched = false;
            } else {
                setCurrentDirectory(loader.versionFolder());
                loader.checkCache();
            }
        }
    }
    if (fetched && !loader.entries().empty()) {
        // An older version than this router gave before is a downgrade:
        // old plug-ins may have faults that newer ones mended.
        routers.load(base + routerVersionsFile);
        const string& offered = loader.entries()[0].version;
        string before = routers.newest(dotted);
        if (!before.empty() && compareVersions(offered, before) < 0) {
            system.print(formatString("router %s offers plugins %s, older than %s\n", dotted.c_str(),
                                      offered.c_str(), before.c_str()));
            fetched = window.ask(formatString("The router %s offers the Quorbe plugins of version %s, older than "
                                              "the version %s it gave before. Use the older plugins?",
                                              dotted.c_str(), offered.c_str(), before.c_str()));
            if (!fetched)
                window.close();
        }
    }
    if (fetched) {
        window.setStatus(formatString("Downloading plugins from %s...", request.address.c_str()));
        window.setTitle(formatString("%s - Zorvanix Quorbe", request.address.c_str()));
        window.startProgress(loader.totalToDownload());
        fetched = loader.downloadAll(*fetcher, owner);
        if (!fetched)
            result = loader.failureExitCode();
    }
    if (fetched) {
        window.setStatus("Starting Quorbe...");
        window.setTitle("Zorvanix Quorbe");
        window.prepareStart();
        // Every plug-in is checked against its signed package before it
        // is loaded; one that fails is not loaded.
        for (const PluginEntry& plugin : loader.entries()) {
            string shown = ".\\" + plugin.localName;
            system.print(formatString("linking %s\n", shown.c_str()));
            string reason;
            if (!loader.verifyCached(plugin, reason)) {
                system.print(formatString("lib %s refused: %s\n", shown.c_str(), reason.c_str()));
                continue;
            }
            unsigned long code = 0;
            LauncherSystem::Library library = system.loadLibrary(loader.versionFolder() + plugin.localName, code);
            if (!library) {
                system.print(formatString("lib %s not loaded error=%ld\n", shown.c_str(), long(code)));
                continue;
            }
            system.print(formatString("lib %s loaded\n", shown.c_str()));
            LauncherSystem::EntryPoint found = system.findEntry(library, "runEx");
            if (!found)
                found = system.findEntry(library, "run");
            if (found)
                entry = found;
        }
        window.close();
        if (!base.empty()) {
            removeOutdatedCaches(base, loader.versionFolder(), system.now());
            if (entry) {
                routers.record(dotted, loader.entries()[0].version);
                if (!routers.save(base + routerVersionsFile))
                    system.print(formatString("could not write %s%s\n", base.c_str(), routerVersionsFile));
            }
        }

        string socketText;
        if (fileFetcher)
            socketText = formatString("%lld", system.releaseSocket(fileFetcher->connectionInUse()));
        else
            system.stopNetworking();
        if (!entry) {
            window.showError("Missing Zorvanix Quorbe plugins");
            result = 1;
        } else {
            const char* options[5] = {"secure", request.secure ? "1" : "0", nullptr, nullptr, nullptr};
            if (fileFetcher) {
                options[2] = "rfile";
                options[3] = socketText.c_str();
            }
            system.callEntry(entry, dotted.c_str(), request.user.c_str(), password.c_str(), options);
        }
    }
    delete fetcher;
    return result;
}
