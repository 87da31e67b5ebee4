#include "client/shell/routerversions.h"

#include "client/shell/pluginindex.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/platform/platform.h"

namespace {

// routerLimit lines of an address and a version.
const uint64_t fileLimit = 1000 * 80;

}  // namespace

void RouterVersions::load(const string& path) {
    routers.clear();
    string text;
    if (!readFileUpTo(path, fileLimit, text))
        return;
    for (const string& line : text.split('\n')) {
        size_t space = line.find(' ');
        if (space == string::npos || routers.size() >= routerLimit)
            continue;
        Router router;
        router.address = line.substr(0, space);
        router.version = line.substr(space + 1);
        // Only what an index may give, so a damaged line cannot pass for a version.
        if (router.address.empty() || router.address.size() > 63 ||
            !isPluginText(router.version, pluginVersionLimit) || !newest(router.address).empty())
            continue;
        routers.push_back(router);
    }
}

bool RouterVersions::save(const string& path) const {
    string text;
    for (const Router& router : routers)
        text += router.address + " " + router.version + "\n";
    string temporary = path + ".new";
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(temporary).c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                                       platform::fileTruncate | platform::fileBinary);
    if (file == platform::invalidFile)
        return false;
    bool good = platform::fileWrite(file, text.c_str(), text.size()) == long(text.size());
    good = platform::fileClose(file) == 0 && good;
    if (good && filesystem::moveNode(temporary, path))
        return true;
    deleteFile(temporary);
    return false;
}

string RouterVersions::newest(const string& address) const {
    for (const Router& router : routers)
        if (router.address == address)
            return router.version;
    return string();
}

void RouterVersions::record(const string& address, const string& version) {
    for (size_t i = 0; i < routers.size(); ++i)
        if (routers[i].address == address) {
            routers.erase(routers.begin() + i);
            break;
        }
    Router router;
    router.address = address;
    router.version = version;
    routers.insert(routers.begin(), router);
    if (routers.size() > routerLimit)
        routers.resize(routerLimit);
}
