#include "client/views/filekinds.h"

#include "common/amap.h"
#include "common/basetypes.h"
#include "common/filetype.h"

#include <stdio.h>

string fileSizeText(uint32_t bytes) {
    char text[32];
    if (bytes == 0)
        return string();
    if (bytes < 1024)
        snprintf(text, sizeof text, "%u B", bytes);
    else if (bytes < 1024u * 1024u)
        snprintf(text, sizeof text, "%u.%1u kB", bytes / 1024, bytes % 1024 * 10 / 1024);
    else
        snprintf(text, sizeof text, "%u.%1u MB", bytes / (1024u * 1024u),
                 uint32_t(uint64_t(bytes % (1024u * 1024u)) * 10 / (1024u * 1024u)));
    return string(text);
}

bool FileKindFilter::matches(BaseObject* object) {
    File* file = static_cast<File*>(object);
    if (!file || file->temporary)
        return false;
    if (kind == fileTypeAny)
        return file->type != FileType::compressed && file->type != FileType::executable;
    if (file->type == kind)
        return true;
    return file->type == FileType::directory && folders.contains(file->id);
}

bool FileKindFilter::refresh(AMap* files) {
    set<uint32_t> fresh;
    if (kind != fileTypeAny && files) {
        // Every ancestor of a shown file of the kind; the walk is bounded
        // by the number of files, so a loop of parents cannot hang it.
        size_t bound = files->size();
        for (BaseObject* item = files->next(nullptr); item; item = files->next(item)) {
            File* file = static_cast<File*>(item);
            if (file->temporary || file->type != kind)
                continue;
            uint32_t parent = file->parentID;
            for (size_t step = 0; step <= bound && parent != BaseObject::noId; ++step) {
                File* folder = static_cast<File*>(files->find(parent));
                if (!folder || folder->temporary || fresh.contains(parent))
                    break;
                fresh.insert(parent);
                parent = folder->parentID;
            }
        }
    }
    if (fresh == folders)
        return false;
    folders.swap(fresh);
    return true;
}

ImportKind importKindOf(FileType kind) {
    switch (kind) {
    case FileType::image:
        return {"Import Image", "Image", "bmp;*.gif;*.ico;*.jpg;*.jpe;*.jpeg;*.png;*.svg;*.svgz"};
    case FileType::sound:
        return {"Import Sound", "Sound", "wav"};
    case FileType::certificate:
        return {"Import Certificate", "Certificate", "pem"};
    case FileType::package:
        return {"Import Package", "Package", "qzv"};
    case FileType::mib:
        return {"Import Mib", "Management Information Base", "txt;*.mib"};
    case FileType::font:
        return {"Import Font", "Font", "ttf"};
    default:
        return {"Import File", "All Supported Files",
                "bmp;*.gif;*.ico;*.jpg;*.jpe;*.jpeg;*.png;*.svg;*.svgz;*.wav;*.pem;*.qzv;*.txt;*.mib;*.ttf"};
    }
}

const char* fileKindTitle(FileType kind) {
    switch (kind) {
    case FileType::image:
        return "Images";
    case FileType::sound:
        return "Sounds";
    case FileType::certificate:
        return "Certificates";
    case FileType::package:
        return "Packages";
    case FileType::font:
        return "Fonts";
    default:
        return "Files";
    }
}
