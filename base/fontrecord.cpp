#include "base/fontrecord.h"

#include "base/valueencoding.h"

#include <string.h>

vector<unsigned char> makeFontRecord(int32_t height, const char* face) {
    vector<unsigned char> record(fontRecordSize);
    unsigned char* at = record.begin();
    storeLittle32(at, uint32_t(height));
    storeLittle32(at + 16, 400);  // weight
    at[23] = 1;                   // character set
    size_t length = strlen(face);
    if (length > fontFaceSize - 1)
        length = fontFaceSize - 1;
    memcpy(at + 28, face, length);
    return record;
}

const vector<unsigned char> FONT_SANS_11 = makeFontRecord(11, "Bitstream Vera Sans");
const vector<unsigned char> FONT_SANS_9 = makeFontRecord(9, "Bitstream Vera Sans");
const vector<unsigned char> FONT_MONO_9 = makeFontRecord(9, "Bitstream Vera Sans Mono");
