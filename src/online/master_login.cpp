/*
 * Carries out the master login. make_login_nonce builds a fresh nonce, and login_request_body puts
 * it with the password into JSON that post_to_master sends. The answer's `token` string then goes,
 * with the same nonce and the ticket key, to verify_master_ticket, whose result is returned.
 * guarded also gets a lambda that makes a failure LoginResult from a text.
 */
#include "online/master_login.h"

#include <sodium.h>

#include <array>
#include <chrono>
#include <sstream>
#include <thread>

#include "online/guarded.h"
#include "online/json_reader.h"
#include "online/master_request.h"
#include "online/ticket.h"
#include "platform/process_start.h"

namespace pomi {

Result<std::string> make_login_nonce(const RandomFill& random) {
    std::array<unsigned char, 16> fresh{};
    // An empty RandomFill fails before any hashing.
    if (!random) return refuse("난수를 얻지 못했어요");
    // A failing random source stops the login, so the time and ids alone never make a nonce.
    if (Status got = random(fresh); !got) return fail(got.error().wrapped("난수를 얻지 못했어요: "));

    // The time, the process id and the thread id are streamed back to back without separators,
    // only as extra hash input.
    std::ostringstream seed;
    seed << std::chrono::system_clock::now().time_since_epoch().count() << platform::current_process_id()
         << std::this_thread::get_id();
    const std::string text = seed.str();

    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    crypto_hash_sha256_update(&state, fresh.data(), fresh.size());
    // Only the first 16 of the 32 digest bytes are used, since 16 bytes give the 32 hex digits.
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);

    // 33 holds 32 digits plus the terminator that sodium_bin2hex writes.
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, digest, 16);
    return std::string(hex, 32);
}

std::string login_request_body(std::string_view nonce, std::string_view password) {
    return two_member_json("nonce", nonce, "pw", password);
}

LoginResult master_login(const OnlineConfig& config, const std::string& password, const RandomFill& random) {
    return guarded(
        [&] {
            const Result<std::string> nonce = make_login_nonce(random);
            if (!nonce) return LoginResult::failure(nonce.error().text());
            const HttpOutcome answer =
                post_to_master(config, MASTER_LOGIN_PATH, login_request_body(*nonce, password));
            // Statuses below 400, 3xx included, go on to the body checks.
            if (!answer.answered || answer.status >= 400) return LoginResult::failure(server_error_message(answer));
            // A cut-off body, for example one over master_answer_limit, is a form error before any
            // parsing.
            if (!answer.complete) return LoginResult::failure(kLoginAnswerFormText);
            const JsonRead read = read_json(answer.body);
            if (!read.ok()) return LoginResult::failure(kLoginAnswerFormText);
            if (!read.value.is_object()) return LoginResult::failure(kLoginNoTicketText);
            const auto token = read.value.find("token");
            if (token == read.value.end() || !token->is_string()) return LoginResult::failure(kLoginNoTicketText);
            // The outcome of this call, success or failure, is the login's result as it stands.
            return verify_master_ticket(token->get_ref<const std::string&>(), *nonce, config.ticket_key);
        },
        [](std::string text) { return LoginResult::failure(std::move(text)); });
}

}  // namespace pomi
