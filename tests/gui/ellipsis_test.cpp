#include "gui/ellipsis.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Every unit 10 pixels wide; "..." 12.
vector<int32_t> evenWidths(size_t count) {
    vector<int32_t> widths;
    for (size_t i = 0; i < count; ++i)
        widths.push_back(int32_t(10 * (i + 1)));
    return widths;
}

struct EllipsisCase {
    const char* name;
    int32_t maxWidth;
    size_t kept;
    bool ellipsis;
    int32_t width;
};

}  // namespace

TEST_CASE("fitWithEllipsis keeps a text that fits and cuts one that does not before \"...\"") {
    std::u16string text = u"abcdefgh";
    vector<int32_t> widths = evenWidths(text.size());
    const EllipsisCase cases[] = {
        {"fits exactly: whole, full width", 80, 8, false, 80},
        {"wider than needed: whole", 500, 8, false, 80},
        {"no width: nothing", 0, 0, false, 0},
        {"negative width: nothing", -5, 0, false, 0},
        {"narrower than the dots: nothing", 11, 0, false, 0},
        {"only the dots fit", 12, 0, true, 12},
        {"dots plus one unit must stay strictly inside", 22, 0, true, 12},
        {"dots plus one unit", 23, 1, true, 22},
        {"one short of the whole text", 79, 6, true, 72},
    };
    for (const EllipsisCase& item : cases) {
        INFO(item.name);
        EllipsisFit fit = fitWithEllipsis(text.data(), widths, item.maxWidth, 12);
        CHECK(fit.kept == item.kept);
        CHECK(fit.ellipsis == item.ellipsis);
        CHECK(fit.width == item.width);
    }
}

TEST_CASE("fitWithEllipsis never cuts a surrogate pair in two") {
    // "ab" then U+1F600 (two units) then "cd".
    std::u16string text = u"ab\U0001F600cd";
    vector<int32_t> widths = evenWidths(text.size());
    // Room for dots + 3 units: the third unit is the high half of the pair,
    // so only "ab" stays.
    EllipsisFit fit = fitWithEllipsis(text.data(), widths, 12 + 30 + 1, 12);
    CHECK(fit.kept == 2);
    CHECK(fit.ellipsis);
    CHECK(fit.width == 32);
    // Room for the whole pair.
    fit = fitWithEllipsis(text.data(), widths, 12 + 40 + 1, 12);
    CHECK(fit.kept == 4);
}

TEST_CASE("fitWithEllipsis of an empty text is empty and fits") {
    vector<int32_t> none;
    EllipsisFit fit = fitWithEllipsis(u"", none, 50, 12);
    CHECK(fit.kept == 0);
    CHECK_FALSE(fit.ellipsis);
    CHECK(fit.width == 0);
}
