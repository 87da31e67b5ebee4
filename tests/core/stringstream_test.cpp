// String streams: the buffer grows by its size (at least 20 bytes) and the
// text is what was written; a given text is kept until it is overwritten.

#include "core/stringstream.h"

#include "core/text.h"
#include "stdtext.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Lets the test see the buffer of a stream.
struct InspectableOutput : ostringstream {
    using ostringstream::ostringstream;
    stringbuf& buffer() { return *static_cast<stringbuf*>(rdbuf()); }
};

}  // namespace

TEST_CASE("the buffer grows by its size, at least 20 bytes, and the text is what was written") {
    InspectableOutput out;
    CHECK(out.buffer().capacity() == 0);
    CHECK(text(out.str()) == "");
    struct Step {
        size_t total;
        size_t capacity;
    } steps[] = {{1, 20}, {20, 20}, {21, 40}, {25, 40}, {41, 80}, {81, 160}, {1000, 1280}};
    std::string expected;
    for (const Step& step : steps) {
        while (expected.size() < step.total) {
            char byte = char('a' + expected.size() % 26);
            out << byte;
            expected += byte;
        }
        CAPTURE(step.total);
        CHECK(out.buffer().capacity() == step.capacity);
        CHECK(text(out.str()) == expected);
    }
    CHECK(out.good());
}

TEST_CASE("a text holding NUL bytes comes back whole") {
    ostringstream out;
    out.write("a\0b", 3);
    out << '\0';
    CHECK(text(out.str()) == std::string("a\0b\0", 4));
}

TEST_CASE("a given text is overwritten from its start, or appended to with app") {
    struct Case {
        const char* name;
        const char* initial;
        unsigned mode;
        const char* written;
        const char* expected;
    } cases[] = {
        {"untouched", "hello", ios::out, "", "hello"},
        {"overwritten in part", "hello", ios::out, "J", "Jello"},
        {"overwritten and extended", "ab", ios::out, "xyz", "xyz"},
        {"extended past a growth", "ab", ios::out, "0123456789012345678901234", "0123456789012345678901234"},
        {"appended", "hello", ios::app, "!", "hello!"},
        {"appended past a growth", "hello", ios::app, "0123456789012345678901234", "hello0123456789012345678901234"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        ostringstream out(string(c.initial), c.mode);
        out << c.written;
        CHECK(text(out.str()) == c.expected);
    }
}

TEST_CASE("setting the text starts over") {
    ostringstream out;
    out << "some long text that made the buffer grow";
    out.str("new");
    CHECK(text(out.str()) == "new");
    out << "N";
    CHECK(text(out.str()) == "New");
    out.str("");
    out << 42;
    CHECK(text(out.str()) == "42");
}

TEST_CASE("an input string stream reads its lines") {
    istringstream in(string("first\nsecond\n\nlast"));
    string line;
    const char* expected[] = {"first", "second", "", "last"};
    for (const char* want : expected) {
        CHECK(in.good());
        getline(in, line);
        CHECK(text(line) == want);
    }
    CHECK(in.eof());
    CHECK(in.fail());
    getline(in, line);
    CHECK(line.empty());
    CHECK(text(in.str()) == "first\nsecond\n\nlast");
}

TEST_CASE("reading follows what is written into the same buffer") {
    stringbuf buffer(ios::in | ios::out);
    ostream out(&buffer);
    istream in(&buffer);
    string line;

    CHECK(buffer.currentByte() == streambuf::endOfData);
    out << "one\ntw";
    getline(in, line);
    CHECK(text(line) == "one");
    out << "o\n";
    // Growth moves the string; reading goes on where it was.
    for (int i = 0; i < 30; ++i)
        out << "line " << i << "\n";
    getline(in, line);
    CHECK(text(line) == "two");
    for (int i = 0; i < 30; ++i) {
        getline(in, line);
        CHECK(text(line) == "line " + std::to_string(i));
    }
    CHECK(in.good());
    getline(in, line);
    CHECK(in.eof());
}

TEST_CASE("an input-output string stream reads its given text and may overwrite it") {
    stringbuf buffer(string("abc"), ios::in | ios::out);
    CHECK(buffer.takeByte() == 'a');
    CHECK(buffer.putByte('X') == 'X');
    CHECK(text(buffer.str()) == "Xbc");
    CHECK(buffer.takeByte() == 'b');
    CHECK(buffer.takeByte() == 'c');
    CHECK(buffer.takeByte() == streambuf::endOfData);
}

TEST_CASE("a byte is put back only when it is the one just taken") {
    istringstream in(string("xy"));
    streambuf* buffer = in.rdbuf();
    CHECK(buffer->putBack('x') == streambuf::endOfData);
    CHECK(buffer->takeByte() == 'x');
    CHECK(buffer->putBack('z') == streambuf::endOfData);
    CHECK(buffer->putBack('x') == 'x');
    CHECK(buffer->takeByte() == 'x');
    CHECK(buffer->available() == 1);
}

TEST_CASE("an input-only string buffer takes no output") {
    stringbuf buffer(string("abc"), ios::in);
    ostream out(&buffer);
    out << "x";
    CHECK(out.bad());
    CHECK(text(buffer.str()) == "abc");
}
