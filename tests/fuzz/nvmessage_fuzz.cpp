// The typed-field reader over arbitrary bytes: never reads past the input,
// and whatever it reads writes and reads back the same.

#include "base/nvmessage.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nv::message message(data, size);
    nv::bytes form;
    if (!message.flatten(form) || form.size() > message.size())
        abort();  // everything read fits the form it came in
    nv::message back(form);
    if (!back.valid() || back != message)
        abort();
    // Nested messages are read when asked for.
    for (uint32_t key : message.keys()) {
        if ((key & nv::typeMask) == nv::tagMessageArray) {
            message.getMessageArray(key);
        } else if ((key & nv::typeMask) == nv::tagMessage) {
            nv::message nested(message.getMessage(key));
        }
    }
    return 0;
}
