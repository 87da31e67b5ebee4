#include "client/framework/logicalfont.h"

#include "base/fontrecord.h"
#include "base/valueencoding.h"

#include <string.h>

namespace {

const size_t faceOffset = 28;

}  // namespace

vector<unsigned char> writeFontRecord(const LogicalFont& font) {
    vector<unsigned char> record(fontRecordSize);
    unsigned char* at = record.begin();
    storeLittle32(at, uint32_t(font.height));
    storeLittle32(at + 4, uint32_t(font.width));
    storeLittle32(at + 8, uint32_t(font.escapement));
    storeLittle32(at + 12, uint32_t(font.orientation));
    storeLittle32(at + 16, uint32_t(font.weight));
    at[20] = font.italic;
    at[21] = font.underline;
    at[22] = font.strikeOut;
    at[23] = font.charSet;
    at[24] = font.outPrecision;
    at[25] = font.clipPrecision;
    at[26] = font.quality;
    at[27] = font.pitchAndFamily;
    size_t length = font.face.size();
    if (length > fontFaceSize - 1) {
        length = fontFaceSize - 1;
        // Back to the first byte of the character the cut falls in.
        while (length > 0 && (static_cast<unsigned char>(font.face[length]) & 0xC0) == 0x80)
            --length;
    }
    memcpy(at + faceOffset, font.face.c_str(), length);
    return record;
}

LogicalFont readFontRecord(const vector<unsigned char>& stored) {
    unsigned char record[fontRecordSize] = {};
    if (!stored.empty())
        memcpy(record, stored.begin(), stored.size() < fontRecordSize ? stored.size() : fontRecordSize);
    LogicalFont font;
    font.height = int32_t(loadLittle32(record));
    font.width = int32_t(loadLittle32(record + 4));
    font.escapement = int32_t(loadLittle32(record + 8));
    font.orientation = int32_t(loadLittle32(record + 12));
    font.weight = int32_t(loadLittle32(record + 16));
    font.italic = record[20];
    font.underline = record[21];
    font.strikeOut = record[22];
    font.charSet = record[23];
    font.outPrecision = record[24];
    font.clipPrecision = record[25];
    font.quality = record[26];
    font.pitchAndFamily = record[27];
    const char* face = reinterpret_cast<const char*>(record + faceOffset);
    font.face = string(face, strnlen(face, fontFaceSize));
    return font;
}
