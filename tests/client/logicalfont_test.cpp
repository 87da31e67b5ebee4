// The 60-byte font record written and read field by field: the layout of
// stored font properties to the byte, faces cut without breaking a
// character, short records read as padded.

#include "base/fontrecord.h"
#include "client/framework/logicalfont.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytesOf(const vector<unsigned char>& record) {
    return std::vector<unsigned char>(record.begin(), record.end());
}

}  // namespace

TEST_CASE("A font record is the LOGFONTA layout, little-endian, byte by byte") {
    LogicalFont font;
    font.height = -12;
    font.width = 0x01020304;
    font.escapement = 900;
    font.orientation = -1;
    font.weight = 700;
    font.italic = 1;
    font.underline = 2;
    font.strikeOut = 3;
    font.charSet = 4;
    font.outPrecision = 5;
    font.clipPrecision = 6;
    font.quality = 7;
    font.pitchAndFamily = 8;
    font.face = "DejaVu Sans";
    std::vector<unsigned char> expected = {
        0xF4, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x84, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        0xBC, 0x02, 0x00, 0x00, 1,    2,    3,    4,    5,    6,    7,    8,    'D',  'e',  'j',  'a',
        'V',  'u',  ' ',  'S',  'a',  'n',  's',  0,    0,    0,    0,    0,    0,    0,    0,    0,
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
    vector<unsigned char> record = writeFontRecord(font);
    REQUIRE(record.size() == 60);
    CHECK(bytesOf(record) == expected);

    LogicalFont read = readFontRecord(record);
    CHECK(read.height == -12);
    CHECK(read.width == 0x01020304);
    CHECK(read.escapement == 900);
    CHECK(read.orientation == -1);
    CHECK(read.weight == 700);
    CHECK(read.italic == 1);
    CHECK(read.pitchAndFamily == 8);
    CHECK(read.face == "DejaVu Sans");

    // The defaults of font properties are such records.
    LogicalFont sans;
    sans.height = 11;
    sans.weight = 400;
    sans.charSet = 1;
    sans.face = "Bitstream Vera Sans";
    CHECK(bytesOf(writeFontRecord(sans)) == bytesOf(FONT_SANS_11));
}

TEST_CASE("Faces keep 31 bytes at most, cut before a character that does not fit") {
    LogicalFont font;
    font.face = std::string(40, 'x').c_str();
    vector<unsigned char> record = writeFontRecord(font);
    CHECK(record.size() == 60);
    CHECK(readFontRecord(record).face == std::string(31, 'x').c_str());
    CHECK(record[59] == 0);
    // "é" (two bytes) would take bytes 30 and 31: it goes whole.
    font.face = (std::string(30, 'a') + "\xc3\xa9").c_str();
    CHECK(readFontRecord(writeFontRecord(font)).face == std::string(30, 'a').c_str());
    font.face = (std::string(29, 'a') + "\xc3\xa9").c_str();
    CHECK(readFontRecord(writeFontRecord(font)).face == (std::string(29, 'a') + "\xc3\xa9").c_str());
}

TEST_CASE("Short records read as padded with zeros; a face of 32 bytes has no NUL") {
    vector<unsigned char> shortRecord(20);
    shortRecord[0] = 9;
    shortRecord[16] = 0x90;
    shortRecord[17] = 0x01;
    LogicalFont font = readFontRecord(shortRecord);
    CHECK(font.height == 9);
    CHECK(font.weight == 400);
    CHECK(font.italic == 0);
    CHECK(font.face.empty());
    CHECK(readFontRecord(vector<unsigned char>()).height == 0);

    vector<unsigned char> full(60, 'f');
    CHECK(readFontRecord(full).face == std::string(32, 'f').c_str());
}
