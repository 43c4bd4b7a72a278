#include "app/background.h"

#include <utility>

namespace pomi {

void master_login_thread(const std::string& password, Sender<LoginResult> answer,
                         const MasterLoginFn& login) {
    answer.send(login ? login(password) : LoginResult::failure(kLoginLostText));
}

void update_check_thread(const std::filesystem::path& data_dir, Sender<UpdateCheckResult> answer,
                         const UpdateCheckFn& check) {
    answer.send(check ? check(data_dir) : UpdateCheckResult(UpdateFailed{kUpdateLostText}));
}

Receiver<LoginResult> start_master_login_thread(const ThreadStarter& start, std::string password,
                                                MasterLoginFn login) {
    auto [sender, receiver] = make_channel<LoginResult>();
    Sender<LoginResult> fallback = sender;
    const Status started =
        start ? start({}, [password = std::move(password), sender = std::move(sender),
                           login = std::move(login)]() mutable {
            master_login_thread(password, std::move(sender), login);
        })
              : Status(fail("스레드를 띄울 수 없어요"));
    if (!started) fallback.send(LoginResult::failure("로그인 스레드를 띄우지 못했어요: " + started.error()));
    return std::move(receiver);
}

Receiver<UpdateCheckResult> start_update_check_thread(const ThreadStarter& start,
                                                      std::filesystem::path data_dir,
                                                      UpdateCheckFn check) {
    auto [sender, receiver] = make_channel<UpdateCheckResult>();
    Sender<UpdateCheckResult> fallback = sender;
    const Status started =
        start ? start({}, [dir = std::move(data_dir), sender = std::move(sender),
                           check = std::move(check)]() mutable {
            update_check_thread(dir, std::move(sender), check);
        })
              : Status(fail("스레드를 띄울 수 없어요"));
    if (!started)
        fallback.send(UpdateFailed{"업데이트 확인 스레드를 띄우지 못했어요: " + started.error()});
    return std::move(receiver);
}

}  // namespace pomi
