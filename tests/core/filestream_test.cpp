// File streams and their buffers, on scratch files in the working directory
// (relative names work alike natively and under Wine).

#include "core/filestream.h"

#include "core/fdbuf.h"
#include "core/text.h"
#include "stdtext.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace {

// A unique file name, removed again when the test ends.
class ScratchFile {
public:
    ScratchFile() {
        static int counter = 0;
        char name[64];
        snprintf(name, sizeof name, "filestream-test-%d-%d.tmp", rand(), ++counter);
        path = name;
    }
    ~ScratchFile() { remove(path.c_str()); }
    const char* c_str() const { return path.c_str(); }
    std::string path;
};

std::string readRaw(const char* path) {
    platform::FileDescriptor fd = platform::fileOpen(path, platform::fileReadAccess | platform::fileBinary);
    REQUIRE(fd != platform::invalidFile);
    std::string bytes;
    char block[512];
    long got;
    while ((got = platform::fileRead(fd, block, sizeof block)) > 0)
        bytes.append(block, size_t(got));
    platform::fileClose(fd);
    return bytes;
}

std::string patternOf(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

}  // namespace

TEST_CASE("text mode writes CR LF and reads it back as LF; binary mode keeps the bytes") {
    ScratchFile file;
    {
        ofstream out(file.c_str());
        REQUIRE(out.good());
        out << "first" << endl << "second\n";
    }
    CHECK(readRaw(file.c_str()) == "first\r\nsecond\r\n");
    {
        ifstream in(file.c_str());
        REQUIRE(in.good());
        string line;
        getline(in, line);
        CHECK(text(line) == "first");
        getline(in, line);
        CHECK(text(line) == "second");
        getline(in, line);
        CHECK(in.eof());
    }
    {
        ifstream in(file.c_str(), ios::binary);
        string line;
        getline(in, line);
        CHECK(text(line) == "first\r");
    }
    {
        ofstream out(file.c_str(), ios::binary);
        out << "a\nb\r\n";
    }
    CHECK(readRaw(file.c_str()) == "a\nb\r\n");
}

TEST_CASE("a new ofstream truncates; with app it appends") {
    ScratchFile file;
    { ofstream(file.c_str(), ios::binary) << "old contents"; }
    { ofstream(file.c_str(), ios::binary) << "new"; }
    CHECK(readRaw(file.c_str()) == "new");
    { ofstream(file.c_str(), ios::binary | ios::app) << "+more"; }
    CHECK(readRaw(file.c_str()) == "new+more");
}

TEST_CASE("a file that cannot be opened leaves the stream bad and silent") {
    ofstream out("no-such-folder-for-filestream-test/file.txt");
    CHECK(out.bad());
    CHECK_FALSE(out.isOpen());
    out << "x" << 1 << endl;
    CHECK(out.bad());
    out.close();

    ifstream in("no-such-file-for-filestream-test.txt");
    CHECK(in.bad());
    CHECK_FALSE(in.isOpen());
    string line("stale");
    getline(in, line);
    CHECK(line.empty());
}

TEST_CASE("a long write goes to the file at once, after the bytes buffered before it") {
    ScratchFile file;
    std::string head = "0123456789";
    std::string body = patternOf(200);
    ofstream out(file.c_str(), ios::binary);
    out << head.c_str();
    CHECK(readRaw(file.c_str()).empty());
    out.write(body.data(), body.size());
    CHECK(readRaw(file.c_str()) == head + body);
    out << "tail";
    CHECK(readRaw(file.c_str()) == head + body);
    out.close();
    CHECK(out.good());
    CHECK(readRaw(file.c_str()) == head + body + "tail");
}

TEST_CASE("bytes written in every size come back the same, read in every size") {
    ScratchFile file;
    std::string bytes = patternOf(20000);
    {
        ofstream out(file.c_str(), ios::binary);
        size_t sizes[] = {1, 127, 128, 255, 256, 3, 1000, 17};
        size_t done = 0;
        for (size_t i = 0; done < bytes.size(); ++i) {
            size_t step = sizes[i % 8];
            if (step > bytes.size() - done)
                step = bytes.size() - done;
            out.write(bytes.data() + done, step);
            done += step;
        }
        CHECK(out.good());
    }
    CHECK(readRaw(file.c_str()) == bytes);

    ifstream in(file.c_str(), ios::binary);
    streambuf* buffer = in.rdbuf();
    std::string back;
    size_t sizes[] = {1, 300, 127, 128, 5, 241, 4000};
    for (size_t i = 0; back.size() < bytes.size(); ++i) {
        char block[4000];
        size_t got = buffer->xsgetn(block, sizes[i % 7]);
        if (got == 0)
            break;
        back.append(block, got);
        if (i % 3 == 0 && back.size() < bytes.size()) {
            int byte = buffer->takeByte();
            REQUIRE(byte != streambuf::endOfData);
            back += char(byte);
        }
    }
    CHECK(back == bytes);
    char spare;
    CHECK(buffer->xsgetn(&spare, 1) == 0);
    CHECK(buffer->takeByte() == streambuf::endOfData);
}

TEST_CASE("the byte just taken can be put back, also across a refill and a direct read") {
    ScratchFile file;
    std::string bytes = patternOf(600);
    { ofstream(file.c_str(), ios::binary).write(bytes.data(), bytes.size()); }
    ifstream in(file.c_str(), ios::binary);
    streambuf* buffer = in.rdbuf();
    char block[300];
    REQUIRE(buffer->xsgetn(block, 100) == 100);
    REQUIRE(buffer->xsgetn(block, 100) == 100);
    REQUIRE(buffer->xsgetn(block, 40) == 40);
    // The block of 240 bytes is used up; the next byte needs a refill.
    CHECK(buffer->takeByte() == (unsigned char)bytes[240]);
    CHECK(buffer->putBack(bytes[240]) == (unsigned char)bytes[240]);
    CHECK(buffer->putBack(bytes[239]) == (unsigned char)bytes[239]);
    CHECK(buffer->takeByte() == (unsigned char)bytes[239]);

    // The rest of the block (240 to 479) and then 60 bytes read directly:
    // the last byte delivered can be put back.
    REQUIRE(buffer->xsgetn(block, 300) == 300);
    CHECK(std::string(block, 300) == bytes.substr(240, 300));
    CHECK(buffer->available() == 0);
    CHECK(buffer->putBack(bytes[539]) == (unsigned char)bytes[539]);
    CHECK(buffer->takeByte() == (unsigned char)bytes[539]);
    CHECK(buffer->takeByte() == (unsigned char)bytes[540]);
}

TEST_CASE("seeking accounts for buffered bytes") {
    ScratchFile file;
    std::string bytes = patternOf(1000);
    { ofstream(file.c_str(), ios::binary).write(bytes.data(), bytes.size()); }

    ifstream in(file.c_str(), ios::binary);
    streambuf* buffer = in.rdbuf();
    char block[10];
    REQUIRE(buffer->xsgetn(block, 10) == 10);
    // The file is read ahead, but the position is that of the reader.
    CHECK(buffer->seekoff(0, ios::cur) == 10);
    CHECK(buffer->seekoff(-5, ios::cur) == 5);
    CHECK(buffer->takeByte() == (unsigned char)bytes[5]);
    CHECK(buffer->seekpos(700) == 700);
    CHECK(buffer->takeByte() == (unsigned char)bytes[700]);
    CHECK(buffer->seekoff(-1, ios::end) == 999);
    CHECK(buffer->takeByte() == (unsigned char)bytes[999]);
    CHECK(buffer->takeByte() == streambuf::endOfData);

    // Output: the buffered bytes are written before the move.
    ScratchFile other;
    ofstream out(other.c_str(), ios::binary);
    out << "abcdef";
    CHECK(out.rdbuf()->seekpos(2) == 2);
    out << "X";
    CHECK(out.rdbuf()->seekoff(0, ios::end) == 6);
    out << "g";
    out.close();
    CHECK(readRaw(other.c_str()) == "abXdefg");
}

TEST_CASE("a failed write makes the stream bad and keeps it so") {
    ScratchFile file;
    { ofstream(file.c_str(), ios::binary) << "x"; }
    // A descriptor open for reading only refuses every write.
    platform::FileDescriptor fd = platform::fileOpen(file.c_str(), platform::fileReadAccess | platform::fileBinary);
    REQUIRE(fd != platform::invalidFile);
    {
        fd_outbuf buffer(fd);
        ostream out(&buffer);
        out << "line" << endl;
        CHECK(out.bad());
        out << "more" << endl;
        CHECK(out.bad());
        CHECK(buffer.sync() == -1);
        CHECK(buffer.seekpos(0) == -1);
        std::string big = patternOf(300);
        CHECK(buffer.xsputn(big.data(), big.size()) == 0);
        // Forget the unwritten bytes before the buffer's destructor syncs.
        buffer.attach(platform::invalidFile);
    }
    platform::fileClose(fd);
    CHECK(readRaw(file.c_str()) == "x");
}
