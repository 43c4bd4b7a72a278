#include "admin/place_lists.h"

#include "core/src/text.h"
#include "store/store.h"

namespace pomi {
std::vector<LocationRow> locations_to_save(const std::vector<LocationRow>& rows) {
    std::vector<LocationRow> out;
    for (const auto& [name, short_name] : rows) {
        LocationRow row{trim(name), trim(short_name)};
        if (!row.first.empty() && !row.second.empty()) out.push_back(std::move(row));
    }
    return out;
}

std::vector<std::string> reasons_to_save(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const std::string& row : rows)
        if (std::string text = trim(row); !text.empty()) out.push_back(std::move(text));
    return out;
}

AdminReply save_location_rows(const AdminSession& session, const PlaceLists& lists, Store& store) {
    if (auto refused = admin_refusal(session)) return *refused;
    return change_reply(store.save_locations(locations_to_save(lists.locations)), "위치를 저장했어요");
}

AdminReply save_reason_rows(const AdminSession& session, const PlaceLists& lists, Store& store) {
    if (auto refused = admin_refusal(session)) return *refused;
    return change_reply(store.save_full_reasons(reasons_to_save(lists.reasons)), "사유를 저장했어요");
}

}  // namespace pomi
