// Signed packages: files signed by tools/sign-package with the test key are
// accepted, fed whole or in pieces of any size; unsigned, damaged,
// truncated, foreign, misnamed, misplaced and older ones are refused with
// their reason, and so is everything when there is no key.

#include "client/shell/packagesignature.h"

#include "signedfixtures.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>

namespace {

PackageKey testKey() {
    PackageKey key;
    REQUIRE(parsePackageKey(signing::testPublicKey().c_str(), key));
    return key;
}

PackageCheck check(const std::string& bytes, PackageKind kind, const char* name, const char* version) {
    return checkSignedPackage(bytes.data(), bytes.size(), kind, name, version, testKey());
}

}  // namespace

TEST_CASE("signed package: a signed file is accepted and its payload is the input") {
    std::string payload = "the package's own bytes\n" + std::string(100000, 'x');
    std::string signedFile = signing::sign("update", "vesk", "7.12-3", payload);
    REQUIRE(!signedFile.empty());
    PackageCheck result = check(signedFile, PackageKind::update, "vesk", "7.12-3");
    CHECK(result.ok());
    CHECK(result.text == "");
    CHECK(result.payloadSize == payload.size());
    CHECK(signedFile.compare(0, payload.size(), payload) == 0);
    CHECK(result.version == "7.12-3");
    // An empty payload is a valid signed file too.
    CHECK(check(signing::sign("plugin", "a.dll", "1", ""), PackageKind::plugin, "a.dll", "1").ok());
}

TEST_CASE("signed package: checked as its bytes stream, in pieces of any size, the payload handed on exactly") {
    std::string payload;
    for (size_t i = 0; i < 70000; ++i)
        payload += char(i * 31 + i / 7);
    std::string longName(63, 'n');
    std::string longVersion(32, '9');
    struct Case {
        std::string payload;
        std::string name;
        std::string version;
    };
    // The trailer's longest and shortest forms, and payloads shorter than
    // the bytes held back for it.
    const Case cases[] = {
        {payload, "vesk", "7.12"},
        {payload, longName, longVersion},
        {"", "v", "1"},
        {payload.substr(0, 100), longName, longVersion},
    };
    for (const Case& c : cases) {
        std::string signedFile = signing::sign("update", c.name, c.version, c.payload);
        REQUIRE(!signedFile.empty());
        for (size_t step : {size_t(1), size_t(3), size_t(169), size_t(170), size_t(171), size_t(65536),
                            signedFile.size()}) {
            CAPTURE(c.name.size());
            CAPTURE(step);
            std::string out;
            PackageVerifier verifier([&out](const char* bytes, size_t size) {
                out.append(bytes, size);
                return true;
            });
            for (size_t at = 0; at < signedFile.size(); at += step)
                CHECK(verifier.feed(signedFile.data() + at, std::min(step, signedFile.size() - at)));
            // Nothing of the trailer goes on before the end.
            CHECK(out.size() + packageTrailerLimit >= signedFile.size());
            PackageCheck result = verifier.finish(PackageKind::update, c.name.c_str(), c.version.c_str(), testKey());
            CHECK(result.ok());
            CHECK(result.payloadSize == c.payload.size());
            CHECK(out == c.payload);
            CHECK(verifier.received() == signedFile.size());
        }
    }
    // A changed byte anywhere fails, however the bytes came.
    std::string signedFile = signing::sign("update", "vesk", "7.12", payload);
    for (size_t at : {size_t(0), payload.size() / 2, payload.size() - 1, payload.size() + 1, signedFile.size() - 1}) {
        CAPTURE(at);
        std::string changed = signedFile;
        changed[at] ^= 0x01;
        PackageVerifier verifier;
        for (size_t i = 0; i < changed.size(); i += 4093)
            verifier.feed(changed.data() + i, std::min(size_t(4093), changed.size() - i));
        CHECK(verifier.finish(PackageKind::update, "vesk", "7.12", testKey()).refusal == PackageCheck::badSignature);
    }
    // An output that refuses stops the feed.
    PackageVerifier full([](const char*, size_t) { return false; });
    CHECK_FALSE(full.feed(signedFile.data(), signedFile.size()));
}

TEST_CASE("signed package: refusals") {
    std::string payload(5000, 'p');
    std::string good = signing::sign("update", "vesk", "7.12", payload);
    REQUIRE(!good.empty());
    std::string flipped = good;
    flipped[100] ^= 1;
    std::string flippedTrailer = good;
    flippedTrailer[payload.size() + 1] ^= 0x20;  // "vesk" -> "vEsk" in the signed name
    std::string flippedSignature = good;
    flippedSignature[good.size() - 1] ^= 1;
    std::string other = signing::sign("update", "vesk", "7.12", payload, signing::otherKeyPath());
    REQUIRE(!other.empty());

    struct Case {
        const char* what;
        std::string bytes;
        PackageKind kind;
        const char* version;
        PackageCheck::Refusal refusal;
        const char* text;
    };
    const Case cases[] = {
        {"unsigned", payload, PackageKind::update, "7.12", PackageCheck::notSigned, "the package is not signed"},
        {"empty", "", PackageKind::update, "7.12", PackageCheck::notSigned, "the package is not signed"},
        {"truncated by one byte", good.substr(0, good.size() - 1), PackageKind::update, "7.12",
         PackageCheck::notSigned, "the package is not signed"},
        {"truncated by half", good.substr(0, good.size() / 2), PackageKind::update, "7.12", PackageCheck::notSigned,
         "the package is not signed"},
        {"payload changed", flipped, PackageKind::update, "7.12", PackageCheck::badSignature, nullptr},
        {"signed name changed", flippedTrailer, PackageKind::update, "7.12", PackageCheck::badSignature, nullptr},
        {"signature changed", flippedSignature, PackageKind::update, "7.12", PackageCheck::badSignature, nullptr},
        {"another key", other, PackageKind::update, "7.12", PackageCheck::badSignature, nullptr},
        {"a byte appended", good + "x", PackageKind::update, "7.12", PackageCheck::notSigned, nullptr},
        {"older version", good, PackageKind::update, "7.13", PackageCheck::wrongVersion,
         "the package is version 7.12, not the version 7.13 asked for"},
        {"plug-in taken for an update", signing::sign("plugin", "vesk", "7.12", payload), PackageKind::update, "7.12",
         PackageCheck::wrongKind, "the package is not an update package"},
        {"another plug-in's name", signing::sign("plugin", "b.dll", "7.12", payload), PackageKind::plugin, "7.12",
         PackageCheck::wrongName, "the package is b.dll, not a.dll"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        PackageCheck result = check(c.bytes, c.kind, c.kind == PackageKind::plugin ? "a.dll" : "vesk", c.version);
        CHECK_FALSE(result.ok());
        CHECK(result.refusal == c.refusal);
        if (c.text)
            CHECK(result.text == c.text);
        CHECK_FALSE(result.text.empty());
    }
    // Without a key (a build configured without one) nothing is accepted.
    PackageKey none;
    PackageCheck keyless = checkSignedPackage(good.data(), good.size(), PackageKind::update, "vesk", "7.12", none);
    CHECK(keyless.refusal == PackageCheck::noKey);
    CHECK(keyless.text == "this build of vesk has no package signing key");
}

TEST_CASE("signed package: keys and texts") {
    PackageKey key;
    CHECK_FALSE(parsePackageKey("", key));
    CHECK_FALSE(parsePackageKey(std::string(63, 'a').c_str(), key));
    CHECK_FALSE(parsePackageKey((std::string(63, 'a') + "g").c_str(), key));
    CHECK_FALSE(key.present);
    CHECK(parsePackageKey(std::string(64, 'F').c_str(), key));
    CHECK(key.bytes[31] == 0xFF);
    CHECK(isPackageText("system.dll", 63));
    CHECK(isPackageText("a_b-c.1", 63));
    CHECK_FALSE(isPackageText("", 63));
    CHECK_FALSE(isPackageText("a/b", 63));
    CHECK_FALSE(isPackageText("a b", 63));
    CHECK_FALSE(isPackageText(std::string(64, 'a').c_str(), 63));
}
