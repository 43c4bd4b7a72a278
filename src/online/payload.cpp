/*
 * Reads a master ticket's payload bytes into a Payload through read_json, giving nothing on any
 * fault.
 */
#include "online/payload.h"

#include "online/json_reader.h"

namespace pomi {

std::optional<Payload> read_payload(std::string_view bytes) {
    const JsonRead read = read_json(bytes);
    if (!read.ok() || !read.value.is_object()) return std::nullopt;
    // Repeats are refused before lookup because the parsed object keeps only one value per name.
    for (const char* name : {"scope", "nonce", "initial"})
        if (read.repeats(name)) return std::nullopt;
    const nlohmann::json& object = read.value;
    const auto scope = object.find("scope");
    const auto nonce = object.find("nonce");
    if (scope == object.end() || !scope->is_string()) return std::nullopt;
    if (nonce == object.end() || !nonce->is_string()) return std::nullopt;
    // `initial` stays false when absent; when present it must be a real boolean, so 1 or "true"
    // refuses.
    Payload payload{scope->get<std::string>(), nonce->get<std::string>(), false};
    if (const auto initial = object.find("initial"); initial != object.end()) {
        if (!initial->is_boolean()) return std::nullopt;
        payload.initial = initial->get<bool>();
    }
    return payload;
}

}  // namespace pomi
