// Message::unflattenCompact over arbitrary bytes: never reads past the
// input, and whatever it reads writes and reads back the same.

#include "base/message.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Message message;
    bool whole = message.unflattenCompact(data, size);
    if (whole && message.empty())
        abort();

    string compact;
    if (!message.flattenCompact(compact) || compact.size() != message.compactSize())
        abort();
    Message back;
    if (back.unflattenCompact(compact.begin(), compact.size()) != !message.empty() || back != message)
        abort();

    // The wire form refuses values over 65,535 bytes; otherwise it carries
    // the same fields.
    string wire;
    if (message.flatten(wire)) {
        Message fromWire;
        fromWire.unflatten(wire.begin(), wire.size());
        if (fromWire != message)
            abort();
    }
    for (const MessageField& field : message) {
        message.getCompactMessage(field.name.c_str());
        message.getMessageArray(field.name.c_str());
    }
    return 0;
}
