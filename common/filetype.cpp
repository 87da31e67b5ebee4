#include "common/filetype.h"

#include "common/filepath.h"
#include "common/filetools.h"

namespace {

struct ExtensionRow {
    const char* extension;
    FileType type;
};

const ExtensionRow commonExtensions[] = {
    {"bmp", FileType::image}, {"jpe", FileType::image},   {"jpg", FileType::image},       {"jpeg", FileType::image},
    {"gif", FileType::image}, {"ico", FileType::image},   {"png", FileType::image},       {"svg", FileType::image},
    {"svgz", FileType::image}, {"wav", FileType::sound},  {"pem", FileType::certificate}, {"qzv", FileType::package},
    {"mib", FileType::mib},   {"txt", FileType::mib},     {"pdf", FileType::pdf},         {"ttf", FileType::font},
};

const ExtensionRow fullExtensions[] = {
    {"xml", FileType::backup},     {"tgz", FileType::tgz},        {"log", FileType::log},
    {"gz", FileType::compressed},  {"exe", FileType::executable}, {"dll", FileType::executable},
    {"bat", FileType::executable},
};

template <size_t count>
FileType lookUp(const ExtensionRow (&rows)[count], const string& extension) {
    for (const ExtensionRow& row : rows)
        if (extension == row.extension)
            return row.type;
    return FileType::unknown;
}

}  // namespace

FileType getFileType(const string& path) {
    if (isDirectory(path))
        return FileType::directory;
    return lookUp(commonExtensions, getExtension(path));
}

FileType getFileTypeFull(const string& path) {
    FileType type = getFileType(path);
    if (type != FileType::unknown)
        return type;
    return lookUp(fullExtensions, getExtension(path));
}
