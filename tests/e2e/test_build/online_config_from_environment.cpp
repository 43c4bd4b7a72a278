// The online configuration of the test build: the shipped one, with the
// server, the trusted certificates and the two public keys taken from the
// environment of an end-to-end run. Only pomi_online_test_build links this;
// the shipped program reads none of these variables.
//   POMI_TEST_ORIGIN      https://127.0.0.1:PORT
//   POMI_TEST_CA          PEM file of the test authority
//   POMI_TEST_UPDATE_KEY  64 hexadecimal digits
//   POMI_TEST_TICKET_KEY  64 hexadecimal digits
// A key variable that is not 64 hexadecimal digits gives an unusable key, so
// a mistake shows as a key error instead of the shipped key being used.
#include <cstdlib>

#include "program_online.h"

namespace pomi {
namespace {

void take_key(const char* variable, Ed25519Key& key) {
    if (const char* hex = std::getenv(variable)) key = ed25519_key_from_hex(hex).value_or(Ed25519Key{});
}

}  // namespace

OnlineConfig program_online_config() {
    OnlineConfig config = shipped_online_config();
    if (const char* origin = std::getenv("POMI_TEST_ORIGIN")) config.origin = origin;
    if (const char* ca = std::getenv("POMI_TEST_CA")) config.ca_file = ca;
    take_key("POMI_TEST_UPDATE_KEY", config.update_key);
    take_key("POMI_TEST_TICKET_KEY", config.ticket_key);
    return config;
}

}  // namespace pomi
