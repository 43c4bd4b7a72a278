/*
 * Starts named, detached POSIX threads whose bodies run under a catch-all guard, and ends the
 * process without exit-time destructors. start_detached_thread puts the name and body into a heap
 * Start and passes it to run, which owns it from then on. run names the thread, runs the body
 * through run_guarded, and writes one line to standard error when the body threw.
 */
#include "platform/threads.h"

#include <cxxabi.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <system_error>

#include "platform/error_text.h"

namespace pomi::platform {

namespace {

struct Start {
    std::string name;
    std::function<void()> body;
};

void* run(void* raw) {
    // Owning the Start at once frees it, with everything the body captured, when run returns,
    // whether or not the body failed.
    std::unique_ptr<Start> start(static_cast<Start*>(raw));
    // Linux keeps at most 16 bytes with the terminator, so longer names are cut to 15 bytes rather
    // than left unset.
    if (!start->name.empty())
        pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    const Status ended = run_guarded(start->body);
    if (!ended) {
        const char* name = start->name.empty() ? "(이름 없음)" : start->name.c_str();
        std::fprintf(stderr, "포미 주차: 스레드 %s 가 끝났어요: %s\n", name, ended.error().text().c_str());
        std::fflush(stderr);
    }
    return nullptr;  // `start` goes now, and with it what the body held
}

}  // namespace

Status run_guarded(const std::function<void()>& body) {
    try {
        body();
        return ok();
    } catch (abi::__forced_unwind&) {
        throw;  // a cancelled thread must go on unwinding
    } catch (const std::exception& e) {
        return refuse(std::string("내부 오류: ") + e.what());
    } catch (...) {
        return refuse("내부 오류");
    }
}

Status start_detached_thread(const std::string& name, std::function<void()> body) {
    pthread_attr_t attr;
    if (int err = pthread_attr_init(&attr); err != 0) return fail(error_text(std::error_code(err, std::generic_category())));
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // The Start lives on the heap because run reads it after this function returns; only a failed
    // create deletes it here.
    auto* start = new Start{name, std::move(body)};
    pthread_t thread;
    const int err = pthread_create(&thread, &attr, run, start);
    pthread_attr_destroy(&attr);
    if (err != 0) {
        delete start;
        return fail(error_text(std::error_code(err, std::generic_category())));
    }
    return ok();
}

void finish_process(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // _exit skips atexit handlers and static destructors, so every C++ and C output stream is
    // flushed first.
    _exit(code);
}

}  // namespace pomi::platform
