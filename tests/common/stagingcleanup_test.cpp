// Clearing empty staging folders: the walk up never leaves its root.

#include "common/stagingcleanup.h"

#include "common/filetools.h"

#include <doctest/doctest.h>

TEST_CASE("A path is inside a folder only when every part below it is a real name") {
    struct Case {
        const char* path;
        const char* root;
        bool inside;
    };
    const Case cases[] = {
        {"C:\\temp\\stage\\a.txt", "C:\\temp\\", true},
        {"C:\\temp\\stage\\", "C:\\temp", true},
        {"C:/temp/stage/a", "C:\\temp\\", true},
        {"C:\\temp\\", "C:\\temp\\", false},
        {"C:\\temp", "C:\\temp\\", false},
        {"C:\\", "C:\\temp\\", false},
        {"C:\\tempest\\a", "C:\\temp", false},
        {"C:\\temp\\..\\windows", "C:\\temp\\", false},
        {"C:\\temp\\a\\..\\..\\windows", "C:\\temp\\", false},
        {"C:\\temp\\.\\a", "C:\\temp\\", false},
        {"C:\\temp\\. .\\a", "C:\\temp\\", false},
        {"C:\\temp\\\\a", "C:\\temp\\", false},
        {"C:\\temp\\a", "", false},
        {"D:\\temp\\a", "C:\\temp\\", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CAPTURE(c.root);
        CHECK(isInsideFolder(c.path, c.root) == c.inside);
    }
}

TEST_CASE("Deleting empty parents stops at the root and at the first folder that is not empty") {
    string root = "stagingcleanup-root\\";
    deleteNode(root);
    REQUIRE(createDirectoryParents(root + "keep\\a\\b\\"));
    REQUIRE(createDirectory(root + "keep\\other"));

    // b and a are empty and go; keep still holds "other" and stays.
    CHECK(deleteEmptyParents(root + "keep\\a\\b\\gone.txt", root) == 2);
    CHECK_FALSE(fileExists(root + "keep\\a"));
    CHECK(isDirectory(root + "keep\\other"));

    // Emptied up to the root: the root itself stays.
    REQUIRE(deleteDirectory(root + "keep\\other"));
    CHECK(deleteEmptyParents(root + "keep\\other\\x", root) == 1);
    CHECK_FALSE(fileExists(root + "keep"));
    CHECK(isDirectory(root));

    // A path that climbs out through ".." deletes nothing, not even the
    // empty folders it names.
    REQUIRE(createDirectory("stagingcleanup-outside"));
    CHECK(deleteEmptyParents(root + "..\\stagingcleanup-outside\\x", root) == 0);
    CHECK(isDirectory("stagingcleanup-outside"));
    // Nor does a path beside the root.
    CHECK(deleteEmptyParents("stagingcleanup-outside\\x", root) == 0);
    CHECK(isDirectory("stagingcleanup-outside"));

    deleteNode("stagingcleanup-outside");
    deleteNode(root);
}
