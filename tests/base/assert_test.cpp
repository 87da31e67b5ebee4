// The assertion line: its exact text, the source path relative to the tree
// without extension, and the function text the same for every compiler.

#include "base/assert.h"
#include "base/log.h"
#include "base/programversion.h"
#include "log_capture.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> lines;
void recordAssert(const char* line) {
    lines.push_back(line);
}

struct HookedAsserts {
    AssertHook old;
    HookedAsserts() : old(setAssertHook(&recordAssert)) { lines.clear(); }
    ~HookedAsserts() { setAssertHook(old); }
};

struct Checked {
    int reached = 0;
    int assertLine = 0;
    void check(int value) {
        // clang-format off
        assertLine = __LINE__; ASSERT(value > 2);
        // clang-format on
        ++reached;
    }
};

}  // namespace

TEST_CASE("A failed assertion logs one line naming version, expression, function and place") {
    HookedAsserts hooked;
    LogCapture log(debugLog());
    Checked checked;
    checked.check(5);
    CHECK(lines.empty());
    checked.check(1);
    REQUIRE(lines.size() == 1);
    std::string expected = std::string("BUG in vesk version ") + programVersionText() +
                           ": ASSERT value > 2 failed in void {anonymous}::Checked::check(int) at "
                           "tests/base/assert_test:" +
                           std::to_string(checked.assertLine);
    // Compilers spell the anonymous namespace differently.
    std::string got = lines[0];
    size_t anonymous = got.find("(anonymous namespace)");
    if (anonymous != std::string::npos)
        got.replace(anonymous, 21, "{anonymous}");
    CHECK(got == expected);
    CHECK(log.text() == lines[0] + "\n");
    // Only a hook lets the caller go on.
    CHECK(checked.reached == 2);
}

TEST_CASE("The source path is relative to the tree and has no extension") {
    struct Case {
        const char* file;
        const char* shown;
    };
    std::string root(__FILE__);
    root.resize(root.size() - std::string("tests/base/assert_test.cpp").size());
    const std::string inTree = root + "base/enum.cpp";
    const std::string header = root + "common/mirror.h";
    const Case cases[] = {
        {inTree.c_str(), "base/enum"},
        {header.c_str(), "common/mirror"},
        {"base/object.cpp", "base/object"},
        {"/elsewhere/file.cpp", "/elsewhere/file"},
        {"dir.d/noextension", "dir.d/noextension"},
        {"", ""},
    };
    for (const Case& c : cases)
        CHECK(text(assertSourcePath(c.file)) == c.shown);
}

TEST_CASE("The function text has no blank before pointer and reference marks") {
    CHECK(text(assertFunctionText("ArrayEnum::ArrayEnum(const MapEntry *)")) ==
          "ArrayEnum::ArrayEnum(const MapEntry*)");
    CHECK(text(assertFunctionText("void f(const string &, int *const *)")) == "void f(const string&, int*const*)");
    CHECK(text(assertFunctionText("void TimerManager::add(unsigned int, Timer*)")) ==
          "void TimerManager::add(unsigned int, Timer*)");
}
