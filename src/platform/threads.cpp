#include "platform/threads.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

namespace pomi::platform {

namespace {

struct Start {
    std::string name;
    std::function<void()> body;
};

void* run(void* raw) {
    std::unique_ptr<Start> start(static_cast<Start*>(raw));
    if (!start->name.empty())
        pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    start->body();
    return nullptr;
}

}  // namespace

Status start_detached_thread(const std::string& name, std::function<void()> body) {
    pthread_attr_t attr;
    if (int err = pthread_attr_init(&attr); err != 0) return fail(std::strerror(err));
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    auto* start = new Start{name, std::move(body)};
    pthread_t thread;
    const int err = pthread_create(&thread, &attr, run, start);
    pthread_attr_destroy(&attr);
    if (err != 0) {
        delete start;
        return fail(std::strerror(err));
    }
    return ok();
}

void finish_process(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(code);
}

}  // namespace pomi::platform
