#pragma once
// `FileType`: the kind of a file, taken from its extension (compared
// case-sensitively), or "directory" for an existing folder. The codes are
// those of the file kind choices of the "File" object.

#include "base/valueset.h"
#include "core/text.h"

// The kinds the "File" object's choices name, a row each.
#define FILE_TYPE_CHOICE_VALUES(row)                                                                         \
    row(unknown, 0, "unknown") row(image, 1, "image") row(sound, 2, "sound") row(certificate, 3, "certificate") \
    row(backup, 4, "backup") row(log, 5, "log") row(package, 6, "package") row(compressed, 7, "compressed")    \
    row(executable, 8, "executable") row(mib, 9, "mib") row(pdf, 10, "pdf") row(directory, 11, "directory")   \
    row(font, 12, "font") row(ps, 13, "ps")
// A .tgz archive is told apart by the full test only, and the server's
// choices have no name for it: it is a kind of the set, not a choice.
#define FILE_TYPE_VALUES(row) FILE_TYPE_CHOICE_VALUES(row) row(tgz, 14, "tgz")
VALUE_SET(FileType, fileTypeNames, FILE_TYPE_VALUES)

// The kind of a list, window or drop target that takes every kind.
constexpr FileType fileTypeAny = FileType::unknown;

// The choices of the kinds, codes 0 to 13.
inline constexpr MapEntry fileTypeChoices[] = {FILE_TYPE_CHOICE_VALUES(VALUE_SET_CHOICE){0, nullptr}};

// Images, sounds, certificates, packages, MIBs, PDFs and fonts, or a folder.
FileType getFileType(const string& path);
// Also backups (.xml), .tgz, logs, .gz and executables.
FileType getFileTypeFull(const string& path);
