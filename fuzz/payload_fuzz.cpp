// Fuzzes the ticket payload reader: whatever it accepts must read back the
// same after being written out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "online/payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<pomi::Payload> read = pomi::read_payload(bytes);
    if (!read) return 0;
    const std::string again =
        nlohmann::json{{"scope", read->scope}, {"nonce", read->nonce}, {"initial", read->initial}}.dump();
    if (pomi::read_payload(again) != read) std::abort();
    return 0;
}
