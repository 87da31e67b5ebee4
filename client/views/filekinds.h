#pragma once
// What the server files lists show of the "File" objects: which files a
// list of one kind admits, the size as a short text, and the import
// dialog's title and filter per kind.

#include "common/filetype.h"
#include "common/objectfilter.h"
#include "core/refptr.h"
#include "core/set.h"
#include "core/text.h"

#include <stdint.h>

class AMap;

// "" for 0, "%u B" below 1 kB, "%u.%1u kB" below 1 MB, else "%u.%1u MB"
// (tenths cut, not rounded, so 1023.99 kB never shows as "1024.0 kB").
string fileSizeText(uint32_t bytes);

// The files a list of the kind shows: never temporary ones; for
// fileTypeAny neither compressed nor executable ones; for another kind the files of
// that kind and the folders that hold one at any depth. The folders are
// worked out by `refresh` from the whole mirror (a folder's answer depends
// on files elsewhere), which answers whether that set changed.
class FileKindFilter : public ObjectFilter {
public:
    explicit FileKindFilter(FileType kind) : kind(kind) {}
    bool matches(BaseObject* object) override;
    bool refresh(AMap* files);

private:
    FileType kind;
    set<uint32_t> folders;
};

// The import dialog of a kind: its title, the name of its filter and the
// extensions as the filter entry takes them ("txt;*.mib").
struct ImportKind {
    const char* title;
    const char* filterName;
    const char* extensions;
};
ImportKind importKindOf(FileType kind);
// The title of the window of one kind ("Images", "Sounds"...; "Files").
const char* fileKindTitle(FileType kind);
