#include "client/shell/pluginindex.h"

#include "base/formatstring.h"
#include "common/archivepath.h"

#include <string.h>
#include <strings.h>

namespace {

bool readNumber(const string& text, uint32_t& value) {
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + uint64_t(c - '0');
    }
    if (number > UINT32_MAX)
        return false;
    value = uint32_t(number);
    return true;
}

vector<string> fieldsOf(const string& line) {
    vector<string> fields;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > at)
            fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

bool sameFile(const string& left, const string& right) {
    return strcasecmp(left.c_str(), right.c_str()) == 0;
}

}  // namespace

bool isPluginText(const string& text, size_t limit) {
    if (text.empty() || text.size() > limit || text[0] == '.')
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            return false;
    // Device names (CON, NUL, COM1 ...) and names Windows would change.
    string path;
    return archiveEntryPath(text, path) && path == text;
}

string pluginStampFile(const PluginEntry& entry) {
    return entry.localName + ".crc";
}

string pluginPackageFile(const PluginEntry& entry) {
    return entry.localName + ".pkg";
}

vector<PluginEntry> parsePluginIndex(const char* text, size_t size, const function<void(const string&)>& print) {
    vector<PluginEntry> entries;
    string all(text, size < pluginIndexLimit ? size : size_t(pluginIndexLimit));
    if (size > pluginIndexLimit && text[pluginIndexLimit] != '\r' && text[pluginIndexLimit] != '\n') {
        size_t lastEnd = all.find_last_of("\r\n");
        all.resize(lastEnd == string::npos ? 0 : lastEnd + 1);
        print("the index is longer than its limit: its last line is cut and dropped\n");
    }
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find_first_of("\r\n", at);
        if (end == string::npos)
            end = all.size();
        vector<string> fields = fieldsOf(all.substr(at, end - at));
        at = end + 1;
        if (fields.size() < 4)
            continue;
        PluginEntry entry;
        if (!readNumber(fields[0], entry.stamp) || !readNumber(fields[1], entry.size) ||
            !isPluginText(fields[2], pluginNameLimit) || !isPluginText(fields[3], pluginVersionLimit)) {
            print("bad index line skipped\n");
            continue;
        }
        entry.name = fields[2];
        entry.version = fields[3];
        entry.localName = entry.name;
        if (entry.name.size() > 3 && strcmp(entry.name.c_str() + entry.name.size() - 3, ".gz") == 0)
            entry.localName = entry.name.substr(0, entry.name.size() - 3);
        // The three files of an entry must be its own.
        bool clash = !isPluginText(entry.localName, pluginNameLimit);
        for (const PluginEntry& earlier : entries) {
            const string mine[] = {entry.localName, pluginStampFile(entry), pluginPackageFile(entry)};
            const string theirs[] = {earlier.localName, pluginStampFile(earlier), pluginPackageFile(earlier)};
            for (const string& a : mine)
                for (const string& b : theirs)
                    clash = clash || sameFile(a, b);
        }
        if (clash) {
            print(formatString("index entry %s skipped: its files clash\n", entry.name.c_str()));
            continue;
        }
        print(formatString("DLL %s ver=%s size=%u\n", entry.localName.c_str(), entry.version.c_str(), entry.size));
        entries.push_back(entry);
    }
    return entries;
}
