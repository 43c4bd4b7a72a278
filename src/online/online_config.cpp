#include "online/online_config.h"

namespace pomi {

bool origin_is_https(std::string_view origin) {
    constexpr std::string_view scheme = "https://";
    return origin.size() > scheme.size() && origin.starts_with(scheme);
}

}  // namespace pomi
