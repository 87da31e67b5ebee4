// The value decoders and the typed getters over arbitrary field bytes: no
// read past the value, and the list kinds read back what they encode.

#include "base/message.h"
#include "base/valueencoding.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace {

template <class T>
void decodeAll(const char* raw, size_t size) {
    T value{};
    decodeValue(value, raw, size);
}

template <class List>
void listRoundTrip(const char* raw, size_t size) {
    List first;
    decodeValue(first, raw, size);
    string encoded;
    encodeValue(encoded, first);
    if (encoded.size() > size)
        abort();  // a list never grows: only a damaged tail is dropped
    List second;
    decodeValue(second, encoded);
    if (!(second == first))
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* raw = reinterpret_cast<const char*>(data);
    decodeAll<bool>(raw, size);
    decodeAll<uint32_t>(raw, size);
    decodeAll<int32_t>(raw, size);
    decodeAll<uint64_t>(raw, size);
    decodeAll<double>(raw, size);
    decodeAll<string>(raw, size);
    listRoundTrip<vector<unsigned char>>(raw, size);
    listRoundTrip<vector<uint32_t>>(raw, size);
    listRoundTrip<vector<int32_t>>(raw, size);
    listRoundTrip<vector<uint64_t>>(raw, size);
    listRoundTrip<vector<string>>(raw, size);

    Message message;
    message.set("v", 1, raw, size);
    message.getString("v");
    message.getBool("v");
    message.getU32("v");
    message.getU64("v");
    message.getDouble("v");
    message.getBytes("v");
    message.getU32Array("v");
    message.getU64Array("v");
    message.getStringArray("v");
    message.getMessage("v");
    message.getCompactMessage("v");
    message.getMessageArray("v");

    // A list of nested messages reads back as it writes.
    vector<Message> items = message.getCompactMessageArray("v");
    Message holder;
    if (!holder.setCompactMessageArray("list", items))
        abort();
    vector<Message> again = holder.getCompactMessageArray("list");
    if (again.size() != items.size())
        abort();
    for (size_t i = 0; i < items.size(); ++i)
        if (again[i] != items[i])
            abort();
    return 0;
}
