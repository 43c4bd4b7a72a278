#pragma once
// The locations and full-discount reasons page: rows as typed, and saving
// each list whole through the store.
#include <string>
#include <utility>
#include <vector>

#include "admin/admin_reply.h"
#include "admin/admin_session.h"
#include "admin/location_rows.h"

namespace pomi {

class Store;

// The rows as typed: blank, untrimmed or repeated rows are kept until saved.
struct PlaceLists {
    std::vector<LocationRow> locations;
    std::vector<std::string> reasons;

    bool operator==(const PlaceLists&) const = default;
};

// The non-blank reasons, trimmed, in order.
std::vector<std::string> reasons_to_save(const std::vector<std::string>& rows);

// "위치 저장" and "사유 저장": the stored list is replaced; the rows on screen stay as typed.
AdminReply save_location_rows(const AdminSession& session, const PlaceLists& lists, Store& store);
AdminReply save_reason_rows(const AdminSession& session, const PlaceLists& lists, Store& store);

}  // namespace pomi
