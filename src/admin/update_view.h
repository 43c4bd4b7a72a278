#pragma once
// The update page: the texts it shows from the shell's update state, and its
// one button. The check itself runs in the online layer.
#include <optional>
#include <string>
#include <string_view>

#include "admin/admin_reply.h"
#include "admin/admin_session.h"
#include "online/online_types.h"

namespace pomi {

inline constexpr const char* kUpdateExplanation =
    "인터넷이 되면 하루에 몇 번 새 판을 확인해서 받아 둬요. 서명이 맞는 파일만 받아요. 인터넷이 없어도 그대로 써요.";

struct UpdateView {
    std::string version_line;                // "지금 판 {}"
    std::string status_line;                 // "상태: {}"
    std::optional<std::string> offer_line;   // "새 판 {} 받아 둠" while a version waits
    std::optional<std::string> offer_notes;  // its notes, when not empty

    bool operator==(const UpdateView&) const = default;
};

UpdateView update_view(std::string_view app_version, std::string_view status,
                       const std::optional<UpdateOffer>& waiting);

// "지금 확인": asks the shell to start a check (it ignores the request while one runs).
AdminReply check_update_now(const AdminSession& session);

}  // namespace pomi
