// The screenshot comparison of the GUI tests, checked on its own.

#include "testimage.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <doctest/doctest.h>

TEST_CASE("Images match within the per-channel tolerance and name how far they differ") {
    TestImage expected(4, 3, 0x336699);
    TestImage actual = expected;
    CHECK(compareImages(actual, expected, 8).matches());

    actual.at(1, 1) = 0x336699 + 8;  // blue 8 off: within
    ImageComparison within = compareImages(actual, expected, 8);
    CHECK(within.matches());
    CHECK(within.worst == 8);

    actual.at(2, 0) = 0x3366A2;  // blue 9 off
    actual.at(3, 2) = 0x006699;  // red 0x33 off
    ImageComparison beyond = compareImages(actual, expected, 8);
    CHECK_FALSE(beyond.matches());
    CHECK(beyond.differing == 2);
    CHECK(beyond.worst == 0x33);

    TestImage difference = differenceImage(actual, expected, 8);
    CHECK(difference.at(2, 0) == 0xFF0000);
    CHECK(difference.at(3, 2) == 0xFF0000);
    CHECK(difference.at(0, 0) != 0xFF0000);

    CHECK_FALSE(compareImages(TestImage(4, 4), expected, 255).matches());
}

TEST_CASE("A PNG written and read back holds the same pixels") {
    TestImage image(5, 2);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = uint32_t(i * 0x102030) & 0xFFFFFF;
    // In the temporary folder: a test run by hand from the source tree
    // leaves nothing there.
    const char* folder = getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/vesk-roundtrip-" +
                       std::to_string(getpid()) + ".png";
    REQUIRE(writePng(path, image));
    TestImage back;
    bool read = readPng(path, back);
    remove(path.c_str());
    REQUIRE(read);
    CHECK(back.width == 5);
    CHECK(back.height == 2);
    CHECK(back.pixels == image.pixels);
    CHECK_FALSE(readPng("no-such-file.png", back));
}
