#pragma once
// Golden pictures: an image compared with golden/NAME.png beside the test
// file (each channel within a small tolerance). A mismatch writes the
// actual image and a difference image (differing pixels in red) into the
// working folder and names both; with VESK_UPDATE_GOLDENS set the golden is
// written anew instead (tools/update-goldens). Pure: offscreen pictures of
// the native build use it too, screenshot.h adds the window captures.
//
//     CHECK_PICTURE(image, "chart-gaps");

#include "testimage.h"

#include <doctest/doctest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// The largest channel difference that still matches.
const int screenshotTolerance = 8;

inline std::string goldenFolder(const char* testFile) {
    std::string path(testFile);
    size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/golden";
}

// Empty when the picture is the golden one, else what is wrong.
inline std::string screenshotProblem(const TestImage& actual, const char* name, const char* testFile) {
    std::string golden = goldenFolder(testFile) + "/" + name + ".png";
    const char* update = getenv("VESK_UPDATE_GOLDENS");
    if (update && *update) {
        if (!writePng(golden, actual))
            return "could not write the golden " + golden;
        MESSAGE("wrote " << golden);
        return std::string();
    }
    TestImage expected;
    bool haveGolden = readPng(golden, expected);
    ImageComparison comparison;
    if (haveGolden) {
        comparison = compareImages(actual, expected, screenshotTolerance);
        if (comparison.matches())
            return std::string();
    }
    char folder[4096];
    std::string here = getcwd(folder, sizeof folder) ? folder : ".";
    std::string actualPath = here + "/" + name + ".actual.png";
    std::string differencePath = here + "/" + name + ".difference.png";
    writePng(actualPath, actual);
    if (!haveGolden)
        return "no golden picture " + golden + " (tools/update-goldens makes it); the window shows " + actualPath;
    writePng(differencePath, differenceImage(actual, expected, screenshotTolerance));
    std::string what = comparison.sameSize
                           ? std::to_string(comparison.differing) + " pixels differ (largest channel difference " +
                                 std::to_string(comparison.worst) + ")"
                           : "the size differs (" + std::to_string(actual.width) + "x" +
                                 std::to_string(actual.height) + " against " + std::to_string(expected.width) +
                                 "x" + std::to_string(expected.height) + ")";
    return "screenshot " + std::string(name) + ": " + what + "; golden " + golden + ", actual " + actualPath +
           ", difference " + differencePath;
}

#define CHECK_PICTURE(image, name)                                                 \
    do {                                                                          \
        std::string screenshotFailure = screenshotProblem((image), (name), __FILE__); \
        CHECK_MESSAGE(screenshotFailure.empty(), screenshotFailure);              \
    } while (false)

