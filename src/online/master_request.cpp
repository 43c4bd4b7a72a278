/*
 * Shared helpers for the master endpoints: building a two-member JSON body, posting it through a
 * new HttpsClient, and deriving a failure text from the outcome.
 */
#include "online/master_request.h"

#include "online/json_reader.h"

namespace pomi {

std::string two_member_json(std::string_view first_name, std::string_view first, std::string_view second_name,
                            std::string_view second) {
    // ordered_json keeps insertion order, so the first member is written first.
    nlohmann::ordered_json body;
    body[std::string(first_name)] = std::string(first);
    body[std::string(second_name)] = std::string(second);
    // Indent -1 gives one line, and the replace handler keeps dump from throwing on invalid UTF-8.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

HttpOutcome post_to_master(const OnlineConfig& config, std::string_view path, const std::string& json) {
    if (!origin_is_https(config.origin)) {
        HttpOutcome none;
        none.error = "https 주소가 아니에요";
        return none;
    }
    // A new client for each call means no connection carries over between requests.
    HttpsClient client(config, config.master_timeout);
    return client.post_json(config.origin + std::string(path), json, config.master_answer_limit);
}

std::string server_error_message(const HttpOutcome& failed) {
    if (!failed.answered) return kNoConnectionText;
    // An incomplete body is never parsed; it goes straight to the refusal text.
    if (failed.complete) {
        const JsonRead read = read_json(failed.body);
        if (read.ok() && read.value.is_object()) {
            const auto error = read.value.find("error");
            if (error != read.value.end() && error->is_string()) return error->get<std::string>();
        }
    }
    return kRefusedText;
}

}  // namespace pomi
