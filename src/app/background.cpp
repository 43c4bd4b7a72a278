/*
 * Runs the master login and the update check each on a short-lived thread that answers once per
 * request. Each start function moves its arguments into the thread body's lambda, so the thread
 * owns its own copies. It passes start_answering_thread an empty name, so the thread is unnamed,
 * plus a failure builder whose text reaches the caller's poll when the thread cannot start. The
 * body then calls the service once and sends the result.
 */
#include "app/background.h"

#include <utility>

namespace pomi {

void master_login_thread(const std::string& password, Sender<LoginResult> answer,
                         const MasterLoginFn& login) {
    // An empty login function still sends a failure, so the poll gets a real answer rather than
    // only a disconnect.
    answer.send(login ? login(password) : LoginResult::failure(kLoginLostText));
}

void update_check_thread(const std::filesystem::path& data_dir, Sender<UpdateCheckResult> answer,
                         const UpdateCheckFn& check) {
    answer.send(check ? check(data_dir) : UpdateCheckResult(UpdateFailed{kUpdateLostText}));
}

Receiver<LoginResult> start_master_login_thread(const ThreadStarter& start, std::string password,
                                                MasterLoginFn login) {
    return start_answering_thread<LoginResult>(
        start, {},
        [password = std::move(password), login = std::move(login)](Sender<LoginResult> answer) {
            master_login_thread(password, std::move(answer), login);
        },
        [](const std::string& reason) { return LoginResult::failure("로그인 스레드를 띄우지 못했어요: " + reason); });
}

Receiver<UpdateCheckResult> start_update_check_thread(const ThreadStarter& start,
                                                      std::filesystem::path data_dir,
                                                      UpdateCheckFn check) {
    return start_answering_thread<UpdateCheckResult>(
        start, {},
        [dir = std::move(data_dir), check = std::move(check)](Sender<UpdateCheckResult> answer) {
            update_check_thread(dir, std::move(answer), check);
        },
        [](const std::string& reason) {
            return UpdateCheckResult(UpdateFailed{"업데이트 확인 스레드를 띄우지 못했어요: " + reason});
        });
}

}  // namespace pomi
