/*
 * Validates and saves the location list and the full-discount reason list of the places page. Each
 * save checks the session, then checks every cleaned row against its length limit. Only when all
 * rows pass does it replace the stored list with the cleaned rows, and the first problem found
 * stops the save.
 */
#include "admin/place_lists.h"

#include "core/src/text.h"
#include "core/src/typed_limits.h"
#include "store/store.h"

namespace pomi {

std::vector<std::string> reasons_to_save(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const std::string& row : rows)
        if (std::string text = trim(row); !text.empty()) out.push_back(std::move(text));
    return out;
}

AdminReply save_location_rows(const AdminSession& session, const PlaceLists& lists, Store& store) {
    if (auto refused = admin_refusal(session)) return *refused;
    // Blank or half-filled rows are dropped before checking, so they never cause an error.
    for (const LocationRow& row : filled_locations(lists.locations)) {
        if (auto problem = typed_text_problem("위치 이름", trim(row.first), kMaxNameChars)) return error_reply(*problem);
        if (auto problem = typed_text_problem("위치 줄임말", trim(row.second), kMaxShortNameChars))
            return error_reply(*problem);
    }
    return change_reply(store.save_locations(filled_locations(lists.locations)), "위치를 저장했어요");
}

AdminReply save_reason_rows(const AdminSession& session, const PlaceLists& lists, Store& store) {
    if (auto refused = admin_refusal(session)) return *refused;
    for (const std::string& reason : reasons_to_save(lists.reasons))
        if (auto problem = typed_text_problem("사유", reason, kMaxReasonChars)) return error_reply(*problem);
    return change_reply(store.save_full_reasons(reasons_to_save(lists.reasons)), "사유를 저장했어요");
}

}  // namespace pomi
