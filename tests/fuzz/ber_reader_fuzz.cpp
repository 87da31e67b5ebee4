// InStream over arbitrary bytes: walks every element it can, never reads
// past the input nor loops, and every value it accepts writes and reads
// back the same. The version 3 header and verification run over the input
// too, with fixed keys.

#include "net/ber.h"
#include "net/snmpusm.h"

#include "base/log.h"
#include "tests/base/log_capture.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace {

void checkOid(const vector<uint32_t>& oid) {
    if (oid.size() < 2 || oid.size() > berMaximumOidComponents)
        abort();
    OutStream out;
    out.putOid(oid);
    if (out.failed())
        abort();
    InStream in(out.bytes().data(), out.size());
    vector<uint32_t> back;
    if (!in.getOid(back) || !(back == oid) || !in.atEnd())
        abort();
}

void checkInt(uint32_t value) {
    OutStream out;
    out.putInt(int32_t(value));
    InStream in(out.bytes().data(), out.size());
    uint32_t back;
    if (!in.getInt(back) || back != value)
        abort();
}

void checkU64(uint64_t value) {
    OutStream out;
    out.putU64(value);
    InStream in(out.bytes().data(), out.size());
    uint64_t back;
    if (!in.getU64(back) || back != value)
        abort();
}

void walk(InStream& in, int depth) {
    while (!in.atEnd()) {
        size_t before = in.position();
        int tag = in.peekTag();
        bool read = false;
        if ((tag == BER_SEQUENCE || (tag >= 0xA0 && tag <= 0xA8)) && depth < 32) {
            read = in.enterSequence();
            if (read) {
                walk(in, depth + 1);
                if (!in.exitSequence())
                    abort();
            }
        } else if (tag == BER_INTEGER || (tag >= BER_COUNTER32 && tag <= BER_TIME_TICKS) || tag == BER_UNSIGNED32) {
            uint32_t value;
            read = in.getInt(value);
            if (read)
                checkInt(value);
        } else if (tag == BER_OID) {
            vector<uint32_t> oid;
            read = in.getOid(oid);
            if (read)
                checkOid(oid);
        } else if (tag == BER_COUNTER64) {
            uint64_t value;
            read = in.getU64(value);
            if (read)
                checkU64(value);
        } else {
            string value;
            read = in.getString(value);
        }
        if (!read) {
            if (in.position() != before)
                abort();
            return;
        }
        if (in.position() <= before || in.position() > in.bytes().size())
            abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LogCapture log(debugLog());
    InStream in(data, size);
    walk(in, 0);

    // The version 3 path as the client runs it.
    static SnmpUserKeys keys = [] {
        SnmpUserKeys made;
        vector<uint8_t> engine = {0x80, 0x00, 0x1F, 0x88, 0x01};
        makeUserKeys(made, SNMP_LEVEL_PRIVATE, SNMP_DIGEST_MD5, passwordToKey("authpassword", SNMP_DIGEST_MD5),
            passwordToKey("privpassword", SNMP_DIGEST_MD5), engine);
        return made;
    }();
    InStream message(data, size);
    uint32_t version;
    SnmpV3Header header;
    if (message.enterSequence() && message.getInt(version) && readHeader(message, header)) {
        if (header.authParametersOffset + header.authParameters.size() > size)
            abort();
        if (verify(message, header, keys)) {
            uint32_t requestId;
            if (message.enterSequence())
                message.getInt(requestId);
        }
    }
    return 0;
}
