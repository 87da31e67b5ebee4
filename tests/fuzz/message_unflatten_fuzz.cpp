// Message::unflatten over arbitrary bytes: never reads past the input, and
// whatever it reads writes and reads back the same in both forms.

#include "base/message.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace {

void roundTrip(const Message& message, bool compact) {
    string bytes;
    if (!(compact ? message.flattenCompact(bytes) : message.flatten(bytes)))
        abort();  // everything read from a wire form fits both forms
    Message back;
    bool whole =
        compact ? back.unflattenCompact(bytes.begin(), bytes.size()) : back.unflatten(bytes.begin(), bytes.size());
    if (whole != !message.empty() || back != message)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Message message;
    bool whole = message.unflatten(data, size);
    if (whole && message.empty())
        abort();
    roundTrip(message, false);
    roundTrip(message, true);
    // Each value as a nested message of either form.
    for (const MessageField& field : message) {
        message.getMessage(field.name.c_str());
        message.getCompactMessageArray(field.name.c_str());
    }
    return 0;
}
