#pragma once
// Where the online services go and what they trust. The shipped program builds
// one from constants fixed at build time; tests pass their own.
#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

// A raw 32-byte Ed25519 public key (the compressed point).
using Ed25519Key = std::array<unsigned char, 32>;

struct OnlineConfig {
    // The server, "https://host[:port]" without a path. Any other scheme is
    // never contacted.
    std::string origin;
    // A PEM file of the only certificates trusted for the server; empty means
    // the system's public roots.
    std::filesystem::path ca_file;
    // Verifies the master login tickets.
    Ed25519Key ticket_key{};
    // Verifies the update lists.
    Ed25519Key update_key{};
    // The first line of every signed update message.
    std::string product_id;
    std::chrono::milliseconds connect_timeout{5'000};
    // Whole-request limits: master login and password change, update list and download.
    std::chrono::milliseconds master_timeout{15'000};
    std::chrono::milliseconds update_timeout{120'000};
    // The most of an answer's body that is read: a master login or password
    // answer, the update list, the downloaded update.
    std::size_t master_answer_limit = 64 * 1024;
    std::size_t update_list_limit = 1024 * 1024;
    std::size_t update_file_limit = 200 * 1024 * 1024;
};

// The configuration built into the program.
OnlineConfig shipped_online_config();

// A key written as 64 hexadecimal digits (either case); nothing for any other text.
std::optional<Ed25519Key> ed25519_key_from_hex(std::string_view hex);

// Whether an origin is one the services may contact: "https://" and a host.
bool origin_is_https(std::string_view origin);

}  // namespace pomi
