#include "common/filetype.h"

#include "common/filepath.h"
#include "common/filetools.h"

namespace {

struct ExtensionRow {
    const char* extension;
    FileType type;
};

const ExtensionRow commonExtensions[] = {
    {"bmp", fileTypeImage}, {"jpe", fileTypeImage},   {"jpg", fileTypeImage},       {"jpeg", fileTypeImage},
    {"gif", fileTypeImage}, {"ico", fileTypeImage},   {"png", fileTypeImage},       {"svg", fileTypeImage},
    {"svgz", fileTypeImage}, {"wav", fileTypeSound},  {"pem", fileTypeCertificate}, {"qzv", fileTypePackage},
    {"mib", fileTypeMib},   {"txt", fileTypeMib},     {"pdf", fileTypePdf},         {"ttf", fileTypeFont},
};

const ExtensionRow fullExtensions[] = {
    {"xml", fileTypeBackup},      {"tgz", fileTypeTgz},        {"log", fileTypeLog},        {"gz", fileTypeCompressed},
    {"exe", fileTypeExecutable}, {"dll", fileTypeExecutable}, {"bat", fileTypeExecutable},
};

template <size_t count>
FileType lookUp(const ExtensionRow (&rows)[count], const string& extension) {
    for (const ExtensionRow& row : rows)
        if (extension == row.extension)
            return row.type;
    return fileTypeUnknown;
}

}  // namespace

FileType getFileType(const string& path) {
    if (isDirectory(path))
        return fileTypeDirectory;
    return lookUp(commonExtensions, getExtension(path));
}

FileType getFileTypeFull(const string& path) {
    FileType type = getFileType(path);
    if (type != fileTypeUnknown)
        return type;
    return lookUp(fullExtensions, getExtension(path));
}
