#include "common/filecontentconvertor.h"

#include "base/log.h"
#include "common/filepath.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/platform/platform.h"

#include <stdint.h>

namespace {

const uint32_t directoryType = 11;

bool onlyDotsAndBlanks(const string& part) {
    for (char c : part)
        if (c != '.' && c != ' ')
            return false;
    return true;
}

}  // namespace

bool toContainedPath(const string& name, string& path) {
    string relative = toBackslashes(name);
    if (relative.empty() || relative[0] == '\\' || relative.find(':') != string::npos)
        return false;
    for (const string& part : relative.split('\\'))
        if (part.empty() || onlyDotsAndBlanks(part) || isDeviceName(part))
            return false;
    path.swap(relative);
    return true;
}

namespace {

bool readWholeFile(const string& path, string& content) {
    platform::FileDescriptor fd =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (fd == platform::invalidFile)
        return false;
    string read;
    char buffer[16384];
    bool ok = true;
    for (;;) {
        long got = platform::fileRead(fd, buffer, sizeof buffer);
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        read.append(buffer, size_t(got));
    }
    platform::fileClose(fd);
    if (ok)
        content.swap(read);
    return ok;
}

bool writeWholeFile(const string& path, const string& content) {
    platform::FileDescriptor fd = platform::fileOpen(
        filesystem::hostPath(path).c_str(),
        platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate | platform::fileBinary);
    if (fd == platform::invalidFile)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < content.size();) {
        long wrote = platform::fileWrite(fd, content.c_str() + done, content.size() - done);
        if (wrote <= 0)
            ok = false;
        else
            done += size_t(wrote);
    }
    return platform::fileClose(fd) == 0 && ok;
}

class FileContentConvertor : public Convertor {
public:
    FileContentConvertor(size_t fullNameOffset, size_t fileNameOffset, size_t typeOffset, const string& folder)
        : fullNameOffset(fullNameOffset), fileNameOffset(fileNameOffset), typeOffset(typeOffset), folder(folder) {}

    string toString(const void* value) override {
        const string& fullName = member<string>(value, fullNameOffset);
        if (fullName.empty() || member<uint32_t>(value, typeOffset) == directoryType)
            return string();
        debugLog() << "file name " << fullName << endl;
        string path, content;
        if (toContainedPath(fullName, path))
            readWholeFile(filesFolder() + path, content);
        return content;
    }
    void fromString(void* value, const string& text) override {
        const string& fullName = member<string>(value, fullNameOffset);
        const string& name = fullName.empty() ? member<string>(value, fileNameOffset) : fullName;
        string path;
        if (name.empty() || !toContainedPath(name, path))
            return;
        path = filesFolder() + path;
        if (member<uint32_t>(value, typeOffset) == directoryType) {
            createDirectoryParents(path);
            return;
        }
        string parent = getParentDirectory(path);
        if (!parent.empty())
            createDirectoryParents(parent);
        writeWholeFile(path, text);
    }
    bool isValid(const string&) override { return true; }
    string describe() override { return "xml file"; }
    bool less(const void* first, const void* second) override { return first < second; }

private:
    template <class T>
    static const T& member(const void* value, size_t offset) {
        return *reinterpret_cast<const T*>(static_cast<const char*>(value) + offset);
    }

    string filesFolder() const { return folder.empty() ? getFilesDirectory() : folder; }

    size_t fullNameOffset;
    size_t fileNameOffset;
    size_t typeOffset;
    string folder;
};

}  // namespace

RefPtr<Convertor> createFileContentConvertor(size_t fullNameOffset, size_t fileNameOffset, size_t typeOffset,
                                      const string& folder) {
    return new FileContentConvertor(fullNameOffset, fileNameOffset, typeOffset, folder);
}
