#include "online/update_cleanup.h"

namespace pomi {

void cleanup_after_update(const std::filesystem::path& data_dir) {
    (void)data_dir;  // nothing is left behind until the self-update exists
}

}  // namespace pomi
