#pragma once
// `FileType`: the kind of a file, taken from its extension (compared
// case-sensitively), or "directory" for an existing folder. The codes are
// those of the file kind choices of the "File" object.

#include "base/valueset.h"
#include "core/text.h"

// The kinds the choices name, a row each.
#define FILE_TYPE_VALUES(row)                                                                                  \
    row(fileTypeUnknown, 0, "unknown") row(fileTypeImage, 1, "image") row(fileTypeSound, 2, "sound")            \
    row(fileTypeCertificate, 3, "certificate") row(fileTypeBackup, 4, "backup") row(fileTypeLog, 5, "log")      \
    row(fileTypePackage, 6, "package") row(fileTypeCompressed, 7, "compressed")                                \
    row(fileTypeExecutable, 8, "executable") row(fileTypeMib, 9, "mib") row(fileTypePdf, 10, "pdf")            \
    row(fileTypeDirectory, 11, "directory") row(fileTypeFont, 12, "font") row(fileTypePs, 13, "ps")

typedef unsigned FileType;
// .tgz has no name in the choices.
enum : FileType { FILE_TYPE_VALUES(VALUE_SET_ENUMERATOR) fileTypeTgz = 14 };

// The kind of a list, window or drop target that takes every kind.
const FileType fileTypeAny = fileTypeUnknown;

// The choices of the kinds, codes 0 to 13.
inline constexpr MapEntry fileTypeChoices[] = {FILE_TYPE_VALUES(VALUE_SET_CHOICE){0, nullptr}};

// Images, sounds, certificates, packages, MIBs, PDFs and fonts, or a folder.
FileType getFileType(const string& path);
// Also backups (.xml), .tgz, logs, .gz and executables.
FileType getFileTypeFull(const string& path);
