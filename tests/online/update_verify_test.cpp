/*
 * Tests verify_update_file. It checks a file's bytes against a manifest: first the SHA-256 digest,
 * then the public key, then an Ed25519 signature. The signed message is the product name, the
 * version and the lower-case digest, joined by line feeds. TestSigner signs any text, so each case
 * can sign exactly the message it needs, or a wrong one. A case where both the digest and the
 * signature are wrong yields the digest error, which shows the digest is checked first.
 */
#include "online/update_verify.h"

#include <gtest/gtest.h>

#include "online/signature.h"
#include "tests/online/online_fixture.h"

namespace pomi {
namespace {

using test::base64;

constexpr const char* kProduct = "PomiParking-test";

// Upper-cases ASCII letters only, enough for a hex digest.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

TEST(UpdateVerification, DigestThenKeyThenSignatureOverTheExactMessage) {
    const test::TestSigner maker, stranger;
    const std::string file = "new program bytes";
    const std::string digest = sha256_hex(file);
    // Builds a manifest with file "f", the given digest and the maker's signature over the given
    // text.
    const auto signed_list = [&](std::string version, std::string sha, std::string_view signed_text) {
        return Manifest{std::move(version), "f", std::move(sha), base64(maker.sign(signed_text)), ""};
    };
    // For example: "PomiParking-test\n0.3.0\n" followed by the 64 lower-case hex digits.
    const std::string message = std::string(kProduct) + "\n0.3.0\n" + digest;
    const Manifest good = signed_list("0.3.0", digest, message);
    // The digest is written in capitals but signed in lower case, and this passes, so the digest
    // match ignores case while the message uses lower case. capital_signed, signed over the
    // capitals, is refused.
    Manifest capital = signed_list("0.3.0", upper(digest), message);
    Manifest capital_signed = signed_list("0.3.0", upper(digest), std::string(kProduct) + "\n0.3.0\n" + upper(digest));
    Manifest spaced_sig = good;
    spaced_sig.sig = "\n " + good.sig + " \r\n";
    Manifest broken_sig = good;
    broken_sig.sig.insert(8, "\n");
    Manifest short_sig = good;
    // A 63-byte signature gets its own length error, not a mismatch.
    short_sig.sig = base64(maker.sign(message).substr(0, 63));
    Manifest bumped = good;
    bumped.version = "0.3.1";
    Manifest spaced_digest = good;
    // A leading blank is not trimmed from the digest, so it no longer matches.
    spaced_digest.sha256 = " " + digest;
    Manifest both_wrong = good;
    both_wrong.sha256 = sha256_hex("other");
    both_wrong.sig = base64(stranger.sign(message));

    const struct {
        const char* what;
        std::string bytes;
        Manifest manifest;
        Status result;
    } cases[] = {
        {"signed list", file, good, ok()},
        {"capital digest, signed in lower case", file, capital, ok()},
        {"capital digest, signed as written", file, capital_signed, refuse(signature_mismatch_message)},
        {"blanks around the signature", file, spaced_sig, ok()},
        {"line break inside the signature", file, broken_sig, refuse(kSignatureFormText)},
        {"63-byte signature", file, short_sig, refuse(kSignatureLengthText)},
        {"message with a line feed at its end", file, signed_list("0.3.0", digest, message + "\n"),
         refuse(signature_mismatch_message)},
        {"version changed after signing", file, bumped, refuse(signature_mismatch_message)},
        {"another file", "tampered", good, refuse(kDigestMismatchText)},
        {"blank before the digest", file, spaced_digest, refuse(kDigestMismatchText)},
        {"wrong digest and signature", file, both_wrong, refuse(kDigestMismatchText)},
        {"empty file", "", signed_list("0.3.0", sha256_hex(""), std::string(kProduct) + "\n0.3.0\n" + sha256_hex("")),
         ok()},
    };
    // Every case is verified with the maker's key under kProduct.
    for (const auto& c : cases)
        EXPECT_EQ(verify_update_file(c.bytes, c.manifest, maker.public_key(), kProduct), c.result) << c.what;

    EXPECT_EQ(verify_update_file(file, good, stranger.public_key(), kProduct), Status(refuse(signature_mismatch_message)));
    EXPECT_EQ(verify_update_file(file, good, maker.public_key(), "OtherProduct"), Status(refuse(signature_mismatch_message)));
    Ed25519Key unusable{};
    unusable[0] = 1;
    // A key whose first byte is 1 and the rest zero is expected to be refused with kPublicKeyText,
    // even though the digest matches.
    EXPECT_EQ(verify_update_file(file, good, unusable, kProduct), Status(refuse(kPublicKeyText)));
}

}  // namespace
}  // namespace pomi
