// Which server files a list of one kind shows (temporary, compressed and
// executable files never in "All"; folders only when a file of the kind
// lies somewhere below them) and the size texts of the Size column.
#include "client/views/filekinds.h"

#include "common/amap.h"
#include "common/basetypes.h"
#include "common/filetype.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

struct Row {
    uint32_t id;
    uint32_t parent;
    FileType type;
    bool temporary;
};

RefPtr<AMap> files(const std::vector<Row>& rows) {
    RefPtr<AMap> map = new AMap;
    for (const Row& row : rows) {
        RefPtr<File> file = new File;
        file->id = row.id;
        file->parentID = row.parent;
        file->type = uint32_t(row.type);
        file->temporary = row.temporary;
        map->insertObj(file.get());
    }
    return map;
}

std::vector<uint32_t> shown(AMap* map, FileType kind) {
    RefPtr<FileKindFilter> filter = new FileKindFilter(kind);
    filter->refresh(map);
    std::vector<uint32_t> ids;
    for (BaseObject* item = map->next(nullptr); item; item = map->next(item))
        if (filter->matches(item))
            ids.push_back(item->id);
    return ids;
}

const uint32_t top = BaseObject::noId;
const FileType folder = FileType::directory;

}  // namespace

TEST_CASE("server files: the files and folders a list of one kind shows") {
    // 1 folder > 2 folder > 3 picture; 4 empty folder; 5 folder > 6 sound;
    // 7 compressed, 8 executable, 9 temporary picture in folder 10, 11
    // unknown at the top.
    RefPtr<AMap> map = files({{1, top, folder, false},
                              {2, 1, folder, false},
                              {3, 2, FileType::image, false},
                              {4, top, folder, false},
                              {5, top, folder, false},
                              {6, 5, FileType::sound, false},
                              {7, top, FileType::compressed, false},
                              {8, top, FileType::executable, false},
                              {9, 10, FileType::image, true},
                              {10, top, folder, false},
                              {11, top, FileType::unknown, false}});
    CHECK(shown(map.get(), fileTypeAny) == std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 10, 11});
    // The picture deep inside brings both its folders; the empty folder and
    // the folder of a temporary picture stay out.
    CHECK(shown(map.get(), FileType::image) == std::vector<uint32_t>{1, 2, 3});
    CHECK(shown(map.get(), FileType::sound) == std::vector<uint32_t>{5, 6});
    CHECK(shown(map.get(), FileType::font).empty());
}

TEST_CASE("server files: a loop of parents or a missing folder neither hangs nor brings strangers") {
    RefPtr<AMap> map = files({{1, 2, folder, false}, {2, 1, folder, false}, {3, 1, FileType::image, false},
                              {4, 99, FileType::image, false}, {5, top, folder, false}});
    CHECK(shown(map.get(), FileType::image) == std::vector<uint32_t>{1, 2, 3, 4});
}

TEST_CASE("server files: refresh tells whether the shown folders changed") {
    RefPtr<AMap> map = files({{1, top, folder, false}, {2, 1, FileType::sound, false}});
    RefPtr<FileKindFilter> filter = new FileKindFilter(FileType::image);
    CHECK_FALSE(filter->refresh(map.get()));
    RefPtr<File> picture = new File;
    picture->id = 3;
    picture->parentID = 1;
    picture->type = uint32_t(FileType::image);
    map->insertObj(picture.get());
    CHECK(filter->refresh(map.get()));
    CHECK(filter->matches(map->find(1)));
    CHECK_FALSE(filter->refresh(map.get()));
}

TEST_CASE("server files: size texts") {
    const struct {
        uint32_t bytes;
        const char* text;
    } cases[] = {{0, ""},
                 {1, "1 B"},
                 {1023, "1023 B"},
                 {1024, "1.0 kB"},
                 {1536, "1.5 kB"},
                 {1024 * 1024 - 1, "1023.9 kB"},
                 {1024 * 1024, "1.0 MB"},
                 {5 * 1024 * 1024 + 943719, "5.9 MB"},
                 {0xFFFFFFFFu, "4095.9 MB"}};
    for (const auto& c : cases) {
        CAPTURE(c.bytes);
        CHECK(std::string(fileSizeText(c.bytes).c_str()) == c.text);
    }
}
