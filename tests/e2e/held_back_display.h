#pragma once
// A display whose events reach its clients late, as they reach a program on
// a machine too busy to read them: an X connection made to it passes on to a
// real display, and every event the server sends is held back a fixed time
// (and what follows it, so nothing comes out of order); requests and the
// answers to them pass at once when no event is ahead of them.
//
//   HeldBackDisplay late(sized_display(1280, 720), std::chrono::milliseconds(500));
//   folder.start({.display = late.name()});   // the program reads every event 500 ms late
#include <chrono>
#include <memory>
#include <string>

namespace pomi::e2e {

class HeldBackDisplay {
public:
    HeldBackDisplay(const std::string& display, std::chrono::milliseconds hold);
    ~HeldBackDisplay();
    HeldBackDisplay(const HeldBackDisplay&) = delete;
    HeldBackDisplay& operator=(const HeldBackDisplay&) = delete;

    // ":N", or empty when no display number could be taken.
    const std::string& name() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace pomi::e2e
