/*
 * Tests the three layers of master-ticket checking: strict Base64 decoding, reading the JSON
 * payload into a Payload, and verify_master_ticket, which combines them with an Ed25519 signature
 * check and a match against the expected nonce. Tickets are built with the fixture's TestSigner,
 * so a case can be signed by the right key or a stranger's, or paired with a signature over other
 * bytes. Each row of the last table expects the failure text of the first check it breaks. The
 * rows show that the form and signature length are checked before the signature, and the signature
 * before the payload's content.
 */
#include "online/ticket.h"

#include <gtest/gtest.h>

#include "online/payload.h"
#include "online/signature.h"
#include "tests/online/online_fixture.h"

namespace pomi {
namespace {

using test::base64;
using test::make_ticket;
using test::TestSigner;

// 32 lower-case hex digits; the upper-case variant used below must not match it.
constexpr const char* kNonce = "0123456789abcdef0123456789abcdef";

std::string payload(std::string_view rest = "") {
    // Same shape as the fixture's master_payload; rest goes in before the closing brace.
    return std::string(R"({"scope":"master","nonce":")") + kNonce + "\"" + std::string(rest) + "}";
}

TEST(Base64, OnlyCanonicalPaddedStandardTextDecodes) {
    // Padding must complete a group of four, the bits unused before the padding must be zero
    // ("Zh==" and "Zm9=" fail), and whitespace, URL-safe characters and extra padding are refused.
    const struct {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", std::string()},       {"Zg==", "f"},         {"Zm8=", "fo"},        {"Zm9v", "foo"},
        {"+/8=", "\xfb\xff"},      {"Zg", std::nullopt},  {"Zh==", std::nullopt}, {"Zm9=", std::nullopt},
        {"Zg=", std::nullopt},     {"Zm9v====", std::nullopt}, {"Zg= =", std::nullopt}, {" Zg==", std::nullopt},
        {"Zg==\n", std::nullopt},  {"Zm\n9v", std::nullopt}, {"-_8=", std::nullopt}, {"Z", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_base64_strict(c.text), c.bytes) << c.text;
}

TEST(Payload, ReadsOnlyOneObjectWithTheListedMembersOnce) {
    const std::string n = kNonce;
    // Known members may appear only once (a nonce repeated after the real one is refused), while
    // unknown members may repeat and hold any value; initial must be a boolean when present, and
    // only whitespace may follow the object.
    const struct {
        std::string bytes;
        std::optional<Payload> read;
    } cases[] = {
        {payload(), Payload{"master", n, false}},
        {payload(R"(,"initial":true)"), Payload{"master", n, true}},
        {payload(R"(,"initial":false,"extra":[1,{"scope":0}],"extra":null)"), Payload{"master", n, false}},
        {payload() + " \n\t", Payload{"master", n, false}},
        {R"({"scope":"x","nonce":"y","scope":"x"})", std::nullopt},
        {payload(R"(,"nonce":")" + n + "\""), std::nullopt},
        {payload(R"(,"initial":true,"initial":true)"), std::nullopt},
        {payload(R"(,"initial":null)"), std::nullopt},
        {payload(R"(,"initial":1)"), std::nullopt},
        {payload(R"(,"initial":"true")"), std::nullopt},
        {R"({"nonce":"y"})", std::nullopt},
        {R"({"scope":"master"})", std::nullopt},
        {R"({"scope":1,"nonce":"y"})", std::nullopt},
        {R"({"scope":"master","nonce":null})", std::nullopt},
        {payload() + "x", std::nullopt},
        {payload() + payload(), std::nullopt},
        {"[" + payload() + "]", std::nullopt},
        {"", std::nullopt},
        {"\"master\"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(read_payload(c.bytes), c.read) << c.bytes;
}

TEST(MasterTicket, ChecksInOrderAndAnswersWithTheFirstFailure) {
    const TestSigner server;
    const TestSigner stranger;
    const std::string good = payload(R"(,"initial":true)");
    const std::string signature = base64(server.sign(good));
    const std::string long_signature = base64(server.sign(good) + "x");
    // Signatures of 65 and 63 bytes, so the length check answers before any verification.
    const std::string short_signature = base64(server.sign(good).substr(0, 63));
    // Drops the padding from the payload's Base64, which the strict decoder refuses.
    const std::string unpadded = base64(good).substr(0, base64(good).find('='));
    const std::string not_json = "not json";
    const std::string capital_scope = R"({"scope":"Master","nonce":")" + std::string(kNonce) + "\"}";
    const std::string upper_nonce = R"({"scope":"master","nonce":"0123456789ABCDEF0123456789ABCDEF"})";

    // A separator other than '.', a second '.', unpadded text or a space after the dot are form
    // errors, while an empty payload part decodes and then fails the signature.
    const struct {
        std::string ticket;
        // A good signature over other bytes fails as a signature even when the payload is not
        // JSON; scope and nonce are compared exactly, so "Master" or upper-case digits are not
        // this login.
        LoginResult result;
    } cases[] = {
        {make_ticket(server, good), LoginResult::success(true)},
        {make_ticket(server, payload()), LoginResult::success(false)},
        {make_ticket(server, payload(R"(,"another":"member")")), LoginResult::success(false)},
        {base64(good) + "," + signature, LoginResult::failure(kTicketFormText)},
        {make_ticket(server, good) + "." + signature, LoginResult::failure(kTicketFormText)},
        {unpadded + "." + base64(server.sign(good)), LoginResult::failure(kTicketFormText)},
        {base64(good) + ". " + signature, LoginResult::failure(kTicketFormText)},
        {"." + signature, LoginResult::failure(kTicketSignatureText)},
        {base64(good) + "." + short_signature, LoginResult::failure(kTicketSignatureLengthText)},
        {base64(good) + "." + long_signature, LoginResult::failure(kTicketSignatureLengthText)},
        {make_ticket(stranger, good), LoginResult::failure(kTicketSignatureText)},
        {make_ticket(server, not_json), LoginResult::failure(kTicketContentText)},
        {base64(not_json) + "." + signature, LoginResult::failure(kTicketSignatureText)},
        {make_ticket(server, payload(R"(,"initial":null)")), LoginResult::failure(kTicketContentText)},
        {make_ticket(server, payload(R"(,"scope":"master")")), LoginResult::failure(kTicketContentText)},
        {make_ticket(server, capital_scope), LoginResult::failure(kTicketNotThisLoginText)},
        {make_ticket(server, upper_nonce), LoginResult::failure(kTicketNotThisLoginText)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verify_master_ticket(c.ticket, kNonce, server.public_key()), c.result) << c.ticket;

    // A well-formed, correctly signed ticket for another nonce still fails as not this login.
    EXPECT_EQ(verify_master_ticket(make_ticket(server, good), "ffffffffffffffffffffffffffffffff", server.public_key()),
              LoginResult::failure(kTicketNotThisLoginText));
    Ed25519Key unusable{};
    unusable[0] = 1;  // the neutral element: not a usable key
    // A valid ticket checked with this key gives the public-key text, not a signature failure.
    EXPECT_EQ(verify_master_ticket(make_ticket(server, good), kNonce, unusable), LoginResult::failure(kPublicKeyText));
}

}  // namespace
}  // namespace pomi
