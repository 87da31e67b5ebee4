// The DNS codec: what it writes (compression, whole entries, truncation)
// and what it refuses to read (loops, over-long names, bytes left over,
// lengths that lie).

#include "net/dnsmessage.h"

#include "base/log.h"
#include "base/log_capture.h"

#include <doctest/doctest.h>

#include <stdint.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

vector<string> labels(std::initializer_list<const char*> items) {
    vector<string> result;
    for (const char* item : items)
        result.push_back(item);
    return result;
}

void append(Bytes& bytes, std::initializer_list<int> values) {
    for (int value : values)
        bytes.push_back(uint8_t(value));
}

// A name in uncompressed wire form.
void appendName(Bytes& bytes, std::initializer_list<std::string> names) {
    for (const std::string& label : names) {
        bytes.push_back(uint8_t(label.size()));
        bytes.insert(bytes.end(), label.begin(), label.end());
    }
    bytes.push_back(0);
}

// A response header with the given counts.
Bytes header(int questions, int answers, int authority = 0, int additional = 0) {
    return Bytes{0x12, 0x34, 0x81, 0x80, 0, uint8_t(questions), 0, uint8_t(answers), 0, uint8_t(authority), 0,
        uint8_t(additional)};
}

bool readBytes(DnsMessage& message, const Bytes& bytes) {
    return message.read(bytes.data(), bytes.size());
}

Bytes writeAll(DnsMessage& message, size_t capacity = 4096) {
    Bytes buffer(capacity);
    int length = message.write(buffer.data(), buffer.size());
    REQUIRE(length >= 0);
    buffer.resize(size_t(length));
    return buffer;
}

DnsRecord record(vector<string> name, uint16_t type) {
    DnsRecord result;
    result.name = name;
    result.type = type;
    result.rclass = DNS_CLASS_IN;
    result.ttl = 3600;
    return result;
}

}  // namespace

TEST_CASE("A message with every kind of record reads back as written") {
    DnsMessage message;
    message.setId(0xBEEF);
    message.setRecursionDesired(true);
    message.addQuestion(labels({"www", "example", "com"}), DNS_TYPE_A, DNS_CLASS_IN);
    DnsRecord cname = record(labels({"www", "example", "com"}), DNS_TYPE_CNAME);
    cname.target = labels({"web", "example", "com"});
    DnsRecord a = record(labels({"web", "example", "com"}), DNS_TYPE_A);
    a.address = 0x0302000A;  // 10.0.2.3 in network order on a little-endian host
    message.answers.push_back(cname);
    message.answers.push_back(a);
    DnsRecord soa = record(labels({"example", "com"}), DNS_TYPE_SOA);
    soa.mname = labels({"ns", "example", "com"});
    soa.rname = labels({"hostmaster", "example", "com"});
    soa.serial = 2024010101;
    soa.refresh = 7200;
    soa.retry = 900;
    soa.expire = 1209600;
    soa.minimum = 300;
    message.authority.push_back(soa);
    DnsRecord minfo = record(labels({"list", "example", "com"}), DNS_TYPE_MINFO);
    minfo.rmailbx = labels({"owner", "example", "com"});
    minfo.emailbx = labels({"errors", "example", "com"});
    DnsRecord mx = record(labels({"example", "com"}), DNS_TYPE_MX);
    mx.preference = 10;
    mx.exchange = labels({"mail", "example", "com"});
    DnsRecord txt = record(labels({"example", "com"}), 16);
    txt.rdata = string("\x05hello", 6);
    message.additional.push_back(minfo);
    message.additional.push_back(mx);
    message.additional.push_back(txt);

    Bytes wire = writeAll(message);
    DnsMessage read;
    REQUIRE(readBytes(read, wire));
    CHECK(read.id() == 0xBEEF);
    CHECK(read.recursionDesired());
    CHECK_FALSE(read.isTruncated());
    REQUIRE(read.questions.size() == 1);
    CHECK(read.questions[0].name == labels({"www", "example", "com"}));
    REQUIRE(read.answers.size() == 2);
    CHECK(read.answers[0].target == labels({"web", "example", "com"}));
    CHECK(read.answers[1].address == 0x0302000A);
    CHECK(read.answers[1].ttl == 3600);
    REQUIRE(read.authority.size() == 1);
    CHECK(read.authority[0].rname == labels({"hostmaster", "example", "com"}));
    CHECK(read.authority[0].serial == 2024010101);
    CHECK(read.authority[0].minimum == 300);
    REQUIRE(read.additional.size() == 3);
    CHECK(read.additional[0].emailbx == labels({"errors", "example", "com"}));
    CHECK(read.additional[1].preference == 10);
    CHECK(read.additional[1].exchange == labels({"mail", "example", "com"}));
    CHECK(read.additional[2].kind() == DnsRecordKind::raw);
    CHECK(read.additional[2].rdata == string("\x05hello", 6));
    // Compression made it shorter than the plain names would be.
    CHECK(wire.size() < 200);
}

TEST_CASE("A repeated name is written as one pointer, a shared suffix as labels and a pointer") {
    DnsMessage message;
    message.addQuestion(labels({"www", "example", "com"}), DNS_TYPE_A, DNS_CLASS_IN);
    message.addQuestion(labels({"www", "example", "com"}), DNS_TYPE_PTR, DNS_CLASS_IN);
    message.addQuestion(labels({"mail", "example", "com"}), DNS_TYPE_A, DNS_CLASS_IN);
    Bytes wire = writeAll(message);
    Bytes expected(wire.begin(), wire.begin() + 12);
    CHECK(expected[5] == 3);
    appendName(expected, {"www", "example", "com"});
    append(expected, {0, 1, 0, 1});
    append(expected, {0xC0, 12, 0, 12, 0, 1});
    append(expected, {4, 'm', 'a', 'i', 'l', 0xC0, 16, 0, 1, 0, 1});
    CHECK(wire == expected);
}

TEST_CASE("Labels are lower-cased on reading") {
    Bytes bytes = header(1, 0);
    appendName(bytes, {"WwW", "Example"});
    append(bytes, {0, 1, 0, 1});
    DnsMessage message;
    REQUIRE(readBytes(message, bytes));
    CHECK(message.questions[0].name == labels({"www", "example"}));
}

TEST_CASE("Compression pointers that loop or point forward are refused") {
    struct Case {
        const char* what;
        Bytes name;
    } cases[] = {
        {"pointer to itself", {0xC0, 12}},
        {"two pointers to each other", {0xC0, 14, 0xC0, 12}},
        {"a label, then back to itself", {1, 'a', 0xC0, 12}},
        {"pointer forward", {0xC0, 14, 1, 'a', 0}},
        {"pointer past the end", {0xC3, 0xFF}},
        {"pointer cut short", {0xC0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Bytes bytes = header(1, 0);
        bytes.insert(bytes.end(), c.name.begin(), c.name.end());
        append(bytes, {0, 1, 0, 1});
        DnsMessage message;
        CHECK_FALSE(readBytes(message, bytes));
    }
}

TEST_CASE("A pointer back to an earlier name is followed; the cursor goes on after the pointer") {
    Bytes bytes = header(2, 0);
    appendName(bytes, {"a", "example"});
    append(bytes, {0, 1, 0, 1});
    append(bytes, {1, 'b', 0xC0, 14});  // "b" + "example"
    append(bytes, {0, 1, 0, 1});
    DnsMessage message;
    REQUIRE(readBytes(message, bytes));
    CHECK(message.questions[1].name == labels({"b", "example"}));
}

TEST_CASE("Names of 256 label bytes or more are refused; 255 are read") {
    std::string label(63, 'x');
    auto build = [&](size_t lastLength) {
        Bytes bytes = header(1, 0);
        appendName(bytes, {label, label, label, label, std::string(lastLength, 'y')});
        append(bytes, {0, 1, 0, 1});
        return bytes;
    };
    DnsMessage message;
    CHECK(readBytes(message, build(3)));   // 4 x 63 + 3 = 255
    CHECK_FALSE(readBytes(message, build(4)));
    // The same limit across a pointer: 192 bytes here, 64 more through it.
    Bytes bytes = header(2, 0);
    appendName(bytes, {std::string(63, 'p'), "q"});  // 64 label bytes at offset 12
    append(bytes, {0, 1, 0, 1});
    append(bytes, {63});
    bytes.insert(bytes.end(), 63, 'r');
    append(bytes, {63});
    bytes.insert(bytes.end(), 63, 's');
    append(bytes, {63});
    bytes.insert(bytes.end(), 63, 't');
    append(bytes, {3, 'u', 'v', 'w', 0xC0, 12, 0, 1, 0, 1});
    CHECK_FALSE(readBytes(message, bytes));
}

TEST_CASE("Malformed datagrams are refused") {
    Bytes good = header(1, 1);
    appendName(good, {"a"});
    append(good, {0, 1, 0, 1});
    append(good, {0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 10, 0, 0, 1});
    DnsMessage message;
    REQUIRE(readBytes(message, good));
    CHECK(message.answers[0].address == 0x0100000A);

    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"one byte after the last record", [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }()},
        {"cut in the last record", Bytes(good.begin(), good.end() - 1)},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 11)},
        {"more answers announced than present", [&] {
             Bytes b = good;
             b[7] = 2;
             return b;
         }()},
        {"data length longer than what is left", [&] {
             Bytes b = good;
             b[b.size() - 5] = 5;
             return b;
         }()},
        {"address record with 5 data bytes", [&] {
             Bytes b = good;
             b[b.size() - 5] = 5;
             b.push_back(9);
             return b;
         }()},
        {"name record whose data is longer than the name", [&] {
             Bytes b = header(1, 1);
             appendName(b, {"a"});
             append(b, {0, 1, 0, 1});
             append(b, {0xC0, 12, 0, 5, 0, 1, 0, 0, 0, 60, 0, 4, 0xC0, 12, 0, 0});
             return b;
         }()},
        {"reserved label type", [&] {
             Bytes b = header(1, 0);
             append(b, {0x40, 'a', 0, 0, 1, 0, 1});
             return b;
         }()},
        {"label running past the end", [&] {
             Bytes b = header(1, 0);
             append(b, {5, 'a', 'b'});
             return b;
         }()},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        DnsMessage refused;
        CHECK_FALSE(readBytes(refused, c.bytes));
    }
}

TEST_CASE("Writing keeps whole entries: what does not fit is dropped, counted out and flagged") {
    DnsMessage message;
    message.addQuestion(labels({"example", "com"}), DNS_TYPE_A, DNS_CLASS_IN);
    for (uint32_t i = 0; i < 20; ++i) {
        DnsRecord a = record(labels({"example", "com"}), DNS_TYPE_A);
        a.address = i;
        message.answers.push_back(a);
    }
    message.additional.push_back(record(labels({"extra"}), 16));
    // Header 12, question 13 + 4, each answer 2 + 10 + 4 = 16.
    LogCapture log(debugLog());
    Bytes wire = writeAll(message, 12 + 17 + 16 * 3 + 10);
    CHECK(wire.size() == 12 + 17 + 16 * 3);
    CHECK(log.text().find("answers truncated") != std::string::npos);
    DnsMessage read;
    REQUIRE(readBytes(read, wire));
    CHECK(read.isTruncated());
    CHECK(read.answers.size() == 3);
    CHECK(read.answers[2].address == 2);
    CHECK(read.additional.empty());

    DnsMessage tooSmall;
    tooSmall.addQuestion(labels({"example", "com"}), DNS_TYPE_A, DNS_CLASS_IN);
    Bytes buffer(20);
    CHECK(tooSmall.write(buffer.data(), buffer.size()) == 12);
    CHECK(log.text().find("questions truncated (!!!)") != std::string::npos);
    CHECK(tooSmall.write(buffer.data(), 11) == -1);
}

TEST_CASE("A label that cannot be written ends its section") {
    DnsMessage message;
    message.addQuestion(labels({"ok"}), DNS_TYPE_A, DNS_CLASS_IN);
    message.addQuestion(vector<string>{string(64, 'a')}, DNS_TYPE_A, DNS_CLASS_IN);
    LogCapture log(debugLog());
    Bytes wire = writeAll(message);
    DnsMessage read;
    REQUIRE(readBytes(read, wire));
    CHECK(read.questions.size() == 1);
    CHECK(read.isTruncated());
}

TEST_CASE("A record of an unknown type with no data reads back empty") {
    DnsMessage message;
    message.answers.push_back(record(labels({"empty"}), 99));
    Bytes wire = writeAll(message);
    DnsMessage read;
    REQUIRE(readBytes(read, wire));
    REQUIRE(read.answers.size() == 1);
    CHECK(read.answers[0].rdata.empty());
}

TEST_CASE("Response codes have names for 1 to 5") {
    CHECK(std::string(dnsResponseCodeName(3)) == "name error");
    CHECK(std::string(dnsResponseCodeName(5)) == "refused");
    CHECK(dnsResponseCodeName(0) == nullptr);
    CHECK(dnsResponseCodeName(6) == nullptr);
}
