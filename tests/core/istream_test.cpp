// getline: the delimiter ends a line and is dropped; the end of the data
// sets eof and fail but keeps the bytes read before it.

#include "core/istream.h"

#include "core/stringstream.h"
#include "core/text.h"
#include "stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Hands out its text a few bytes per refill, so that lines straddle refills.
class TrickleBuffer : public streambuf {
public:
    TrickleBuffer(std::string text, size_t step) : text(std::move(text)), step(step) {}
    int underflow() override {
        if (gptr < egptr)
            return (unsigned char)*gptr;
        if (served == text.size())
            return endOfData;
        size_t count = text.size() - served < step ? text.size() - served : step;
        char* start = &text[served];
        setGetArea(start, start, start + count);
        served += count;
        return (unsigned char)*gptr;
    }
    std::string text;
    size_t step;
    size_t served = 0;
};

std::vector<std::string> readLines(istream& in, char delimiter = '\n') {
    std::vector<std::string> lines;
    string line;
    while (in.good()) {
        getline(in, line, delimiter);
        if (in.good() || !line.empty())
            lines.push_back(text(line));
    }
    return lines;
}

}  // namespace

TEST_CASE("getline splits at the delimiter however the bytes arrive") {
    std::string longLine(300, 'x');  // longer than the chunk getline collects in
    for (int i = 0; i < 300; ++i)
        longLine[size_t(i)] = char('a' + i % 26);
    struct Case {
        std::string text;
        char delimiter;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nbc\n", '\n', {"a", "bc"}},
        {"a\nbc", '\n', {"a", "bc"}},
        {"\n\n", '\n', {"", ""}},
        {"x,y,,z", ',', {"x", "y", "", "z"}},
        {"keeps\r\nreturns", '\n', {"keeps\r", "returns"}},
        {std::string("nul\0inside\n", 11), '\n', {std::string("nul\0inside", 10)}},
        {longLine + "\n" + longLine, '\n', {longLine, longLine}},
    };
    for (const Case& c : cases) {
        for (size_t step : {size_t(1), size_t(3), size_t(1000)}) {
            CAPTURE(c.text);
            CAPTURE(step);
            TrickleBuffer buffer(c.text, step);
            istream in(&buffer);
            CHECK(readLines(in, c.delimiter) == c.lines);
            CHECK(in.eof());
            CHECK(in.fail());
        }
    }
}

TEST_CASE("a last line without a line end is returned with eof and fail; then lines are empty") {
    istringstream in(string("one\ntwo"));
    string line;
    getline(in, line);
    CHECK(text(line) == "one");
    CHECK(in.good());
    getline(in, line);
    CHECK(text(line) == "two");
    CHECK(in.eof());
    CHECK(in.fail());
    CHECK_FALSE(in.bad());
    line = "stale";
    getline(in, line);
    CHECK(line.empty());
}

TEST_CASE("getline on a stream without buffer empties the line and reads nothing") {
    istream in(nullptr);
    CHECK(in.bad());
    string line("stale");
    getline(in, line);
    CHECK(line.empty());
    CHECK(in.bad());
}

TEST_CASE("an empty input ends at once") {
    istringstream in(string(""));
    string line;
    getline(in, line);
    CHECK(line.empty());
    CHECK(in.eof());
    CHECK(in.fail());
}
