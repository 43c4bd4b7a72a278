#pragma once
// The online entry points answer with a value whatever happens inside them.
#include <exception>
#include <string>

namespace pomi {

// Runs `body`; an exception escaping it (running out of memory, say) becomes
// `on_fault` with a description instead.
template <class Body, class OnFault>
auto guarded(Body&& body, OnFault&& on_fault) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception& e) {
        return on_fault(std::string("내부 오류: ") + e.what());
    } catch (...) {
        return on_fault(std::string("내부 오류"));
    }
}

}  // namespace pomi
