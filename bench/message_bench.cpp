// Speed of the two byte forms of Message: encoding and decoding a typical
// object message and a 61,440-byte page of nested objects, beside a memcpy
// of the same bytes and beside decoding the same bytes into a
// std::map<std::string, std::string>. Run from an optimised build
// (tools/build bench, then build-bench/message_bench).

#include "base/message.h"
#include "benchtiming.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

void report(const char* what, size_t bytes, double seconds) {
    printf("  %-44s %9.1f MB/s %12.0f msg/s\n", what, double(bytes) / seconds / 1e6, 1.0 / seconds);
}

// A saved object as the server sends it: 20 fields of the usual kinds.
Message typicalObject(uint32_t id) {
    Message object;
    object.setU32("sys-id", id);
    object.setString("sys-name", "core-router-" + string(id % 10 ? "a" : "b"));
    object.setU32("sys-type", 8);
    object.setU32("parentID", 12);
    object.setU32("mapID", 3);
    object.setString("address", "10.0.0.1");
    object.setU32("ip", 0x0100000A);
    object.setBool("enabled", true);
    object.setBool("notify", false);
    object.setU32("status", 2);
    object.setU32("x", 410);
    object.setU32("y", 220);
    object.setU64("lastSeen", 0x5F00112233ull + id);
    object.setDouble("load", 0.75);
    object.setString("comment", "rack 4, second shelf");
    object.setU32Array("services", vector<uint32_t>{101, 102, 103, 104});
    object.setStringArray("dnsNames", vector<string>{"gw", "core.example"});
    object.setU32("pollInterval", 30);
    object.setU32("color", 0x00FF8800);
    object.setString("username", "admin");
    return object;
}

// A page of nested objects: fields "o0000", "o0001", ... each holding an
// object's wire form, padded to exactly 61,440 bytes.
Message page() {
    const size_t target = 61440;
    Message result;
    char name[16];
    for (uint32_t id = 0;; ++id) {
        Message object = typicalObject(id);
        snprintf(name, sizeof name, "o%04u", id);
        size_t added = Message::wireFieldSize(name, string(object.wireSize(), ' '));
        if (result.wireSize() + added + 7 > target)
            break;
        result.setMessage(name, object);
    }
    size_t used = result.wireSize() + 7;  // the pad field's own bytes
    result.set("zpad", string(target - used, 'p'));
    return result;
}

// The same bytes decoded into a std::map: the work of a minimal reader of
// the wire form that keeps standard strings.
void decodeIntoStdMap(const unsigned char* at, size_t size, std::map<std::string, std::string>& fields,
                      bool compact) {
    const unsigned char* end = at + size;
    while (at < end) {
        size_t nameLength = *at++;
        const char* name = reinterpret_cast<const char*>(at);
        at += nameLength;
        size_t valueLength;
        if (compact) {
            valueLength = 0;
            for (int shift = 0;; shift += 7) {
                unsigned byte = *at++;
                valueLength |= size_t(byte & 0x7F) << shift;
                if (!(byte & 0x80) || shift == 28)
                    break;
            }
        } else {
            valueLength = size_t(at[0]) << 8 | at[1];
            at += 2;
        }
        fields.emplace_hint(fields.end(), std::piecewise_construct, std::forward_as_tuple(name, nameLength),
                            std::forward_as_tuple(reinterpret_cast<const char*>(at), valueLength));
        at += valueLength;
    }
}

void measure(const char* title, const Message& message, bool nested) {
    string wire;
    string compact;
    message.flatten(wire);
    message.flattenCompact(compact);
    printf("%s: %zu fields, wire form %zu bytes, compact form %zu bytes\n", title, message.size(), wire.size(),
           compact.size());
    std::vector<unsigned char> buffer(wire.size() + compact.size());

    report("wire encode (flatten)", wire.size(),
           secondsPerCall([&] { benchSink = size_t(message.flatten(buffer.data(), buffer.size())); }));
    report("compact encode (flattenCompact)", compact.size(),
           secondsPerCall([&] { benchSink = size_t(message.flattenCompact(buffer.data(), buffer.size())); }));
    report("memcpy of the wire form", wire.size(), secondsPerCall([&] {
               memcpy(buffer.data(), wire.begin(), wire.size());
               benchSink = buffer[wire.size() / 2];
           }));

    for (bool isCompact : {false, true}) {
        const string& form = isCompact ? compact : wire;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(form.begin());
        report(isCompact ? "compact decode (unflattenCompact)" : "wire decode (unflatten)", form.size(),
               secondsPerCall([&] {
                   Message decoded;
                   if (isCompact)
                       decoded.unflattenCompact(bytes, form.size());
                   else
                       decoded.unflatten(bytes, form.size());
                   benchSink = decoded.size();
               }));
        report(isCompact ? "compact decode into std::map<string,string>" : "wire decode into std::map<string,string>",
               form.size(), secondsPerCall([&] {
                   std::map<std::string, std::string> fields;
                   decodeIntoStdMap(bytes, form.size(), fields, isCompact);
                   benchSink = fields.size();
               }));
    }

    if (nested) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(wire.begin());
        report("wire decode with every nested object", wire.size(), secondsPerCall([&] {
                   Message decoded;
                   decoded.unflatten(bytes, wire.size());
                   size_t total = 0;
                   for (const MessageField& field : decoded) {
                       if (field.name == "zpad")
                           continue;
                       total += decoded.getMessage(field.name.c_str()).size();
                   }
                   benchSink = total;
               }));
        report("the same into std::map<string,string>", wire.size(), secondsPerCall([&] {
                   std::map<std::string, std::string> fields;
                   decodeIntoStdMap(bytes, wire.size(), fields, false);
                   size_t total = 0;
                   for (const auto& field : fields) {
                       if (field.first == "zpad")
                           continue;
                       std::map<std::string, std::string> inner;
                       decodeIntoStdMap(reinterpret_cast<const unsigned char*>(field.second.data()),
                                        field.second.size(), inner, false);
                       total += inner.size();
                   }
                   benchSink = total;
               }));
    }
    printf("\n");
}

}  // namespace

int main() {
    measure("typical object message", typicalObject(1042), false);
    Message pageMessage = page();
    measure("page of nested objects", pageMessage, true);
    return 0;
}
