#include "platform/input_clock.h"

#include <SDL_syswm.h>
#include <SDL_timer.h>
#include <time.h>

namespace pomi::platform {
namespace {

// This machine's monotonic clock in milliseconds, as an X server here counts
// its time (it may read the coarse clock, a few milliseconds behind).
std::uint32_t monotonic_millis() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Within `slack` of the span from `from` to `to` on a clock that wraps at 2^32.
bool within(std::uint32_t at, std::uint32_t from, std::uint32_t to, std::int32_t slack) {
    return static_cast<std::int32_t>(at - from) >= -slack && static_cast<std::int32_t>(to - at) >= -slack;
}

struct OwnProperty {
    Window window;
    Atom property;
};

Bool is_own_property_notice(Display*, XEvent* event, XPointer wanted) {
    const auto* own = reinterpret_cast<const OwnProperty*>(wanted);
    return event->type == PropertyNotify && event->xproperty.window == own->window &&
                   event->xproperty.atom == own->property
               ? True
               : False;
}
#endif

}  // namespace

InputClock::InputClock(SDL_Window* window) : window_(window) {}

std::optional<InputClockReading> InputClock::ask() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window_ == nullptr || SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    if (property_ == 0) property_ = XInternAtom(display, "_POMI_INPUT_CLOCK", False);
    if (property_ == 0) return std::nullopt;
    // An empty append changes nothing but still brings a notice with the
    // server's time of the change; the reply that ends the sync comes after it.
    const std::uint32_t ticks_before = SDL_GetTicks();
    const std::uint32_t machine_before = monotonic_millis();
    XChangeProperty(display, window, property_, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XSync(display, False);
    const std::uint32_t machine_after = monotonic_millis();
    const std::uint32_t ticks_after = SDL_GetTicks();
    OwnProperty own{window, property_};
    XEvent notice;
    if (XCheckIfEvent(display, &notice, is_own_property_notice, reinterpret_cast<XPointer>(&own)) != True)
        return std::nullopt;
    const auto server = static_cast<std::uint32_t>(notice.xproperty.time);
    // As window managers tell: a server time within a second of this
    // machine's monotonic clock, read around the same moment, is that clock.
    machine_clock_ = within(server, machine_before, machine_after, 1000);
    return InputClockReading{server, ticks_before, ticks_after};
#else
    return std::nullopt;
#endif
}

std::optional<InputClockReading> InputClock::read() const {
    if (!machine_clock_) return std::nullopt;
    const std::uint32_t ticks_before = SDL_GetTicks();
    const std::uint32_t now = monotonic_millis();
    const std::uint32_t ticks_after = SDL_GetTicks();
    return InputClockReading{now, ticks_before, ticks_after};
}

}  // namespace pomi::platform
