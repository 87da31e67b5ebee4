#include "client/framework/filedialogtext.h"

#include "base/widestring.h"
#include "core/platform/platform.h"

#include <limits.h>
#include <string.h>

namespace {

const char allFiles[] = "All Files";

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

void appendFilterEntry(string& filter, const string& description, const string& extensions) {
    filter += description;
    filter += " (*.";
    filter += extensions;
    filter += ")";
    filter.push_back('\0');
    filter += "*.";
    filter += extensions;
    filter.push_back('\0');
}

string makeFileFilter(const string& description, const string& extension, bool withEmptyDescription) {
    string filter;
    if (!description.empty() || withEmptyDescription)
        appendFilterEntry(filter, description, extension);
    appendFilterEntry(filter, allFiles, "*");
    return filter;
}

SaveStart makeSaveStart(const string& suggestedPath, const string& extension, const string& rememberedFolder) {
    SaveStart start;
    size_t slash = suggestedPath.rfind("\\");
    if (slash == string::npos) {
        start.fileName = suggestedPath;
    } else {
        start.folder = suggestedPath.substr(0, slash + 1);
        start.fileName = suggestedPath.substr(slash + 1);
    }
    if (start.folder.empty())
        start.folder = rememberedFolder;
    string suffix = "." + extension;
    if (start.fileName.find(suffix) == string::npos)
        start.fileName += suffix;
    return start;
}

string folderOf(const string& path) {
    size_t slash = path.rfind("\\");
    return slash == string::npos ? string() : path.substr(0, slash + 1);
}

string readWideBuffer(const char16_t* buffer, size_t capacity) {
    size_t length = 0;
    while (length < capacity && buffer[length])
        ++length;
    if (length > size_t(INT_MAX))
        return string();
    return wideToUtf8(buffer, int(length));
}

bool readSelectedFiles(const char16_t* buffer, size_t capacity, size_t fileOffset, string& folder,
                       vector<string>& paths) {
    folder = string();
    paths.clear();
    if (fileOffset == 0 || fileOffset >= capacity)
        return false;
    folder = readWideBuffer(buffer, fileOffset - 1);
    if (folder.empty() || folder.back() != '\\')
        folder += "\\";
    size_t at = fileOffset;
    while (at < capacity && buffer[at]) {
        size_t length = 0;
        while (at + length < capacity && buffer[at + length])
            ++length;
        paths.push_back(folder + readWideBuffer(buffer + at, length));
        at += length + 1;
    }
    return true;
}

bool writeWideBuffer(const string& text, char16_t* buffer, size_t capacity, size_t terminators) {
    if (capacity == 0)
        return text.empty();
    memset(buffer, 0, capacity * sizeof(char16_t));
    size_t room = capacity > terminators ? capacity - terminators : 0;
    if (text.empty() || text.size() > size_t(INT_MAX))
        return text.empty();
    int units = platform::utf8ToUtf16(text.c_str(), int(text.size()), nullptr, 0);
    if (units <= 0)
        return false;
    vector<char16_t> wide(static_cast<size_t>(units));
    platform::utf8ToUtf16(text.c_str(), int(text.size()), wide.begin(), units);
    size_t length = size_t(units);
    bool whole = length <= room;
    if (!whole) {
        length = room;
        // Half a pair would be no character at all.
        if (length > 0 && isHighSurrogate(wide[length - 1]))
            --length;
    }
    memcpy(buffer, wide.begin(), length * sizeof(char16_t));
    return whole;
}

uint32_t nextRequestId(uint32_t last) {
    return last >= 0xFFFFFFFEu ? 1 : last + 1;
}
