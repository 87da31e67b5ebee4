// readNodeStatusReply over arbitrary datagrams: never reads past the input,
// and what it accepts is a response to the wildcard node status question
// whose names come from inside the input, without suffix or padding.

#include "net/netbios.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that ASan sees any read past it.
    uint8_t* datagram = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(datagram, data, size);
    NodeStatus status;
    string problem;
    bool accepted = readNodeStatusReply(datagram, size, status, problem);
    if (accepted) {
        if (!problem.empty() || size < 57 || !(datagram[2] & 0x80) || (datagram[3] & 0x0F) != 0)
            abort();
        if (status.transactionId != uint16_t(datagram[0] << 8 | datagram[1]))
            abort();
        for (const string* name : {&status.computerName, &status.group}) {
            if (name->size() > 15)
                abort();
            if (!name->empty() && (name->c_str()[name->size() - 1] == ' ' || name->c_str()[name->size() - 1] == 0))
                abort();
        }
    }
    free(datagram);
    return 0;
}
