#pragma once
// One state value per feature, held by the App without the shell naming the
// feature's type: `app.feature<DeskState>()` is the desk's state, made
// (value-initialised) on first use and kept until the App is dropped. Each
// value lives on the heap, so references stay valid while the App moves.
#include <cstddef>
#include <memory>
#include <vector>

namespace pomi {

class FeatureSlots {
public:
    FeatureSlots() = default;
    FeatureSlots(FeatureSlots&&) noexcept = default;
    FeatureSlots& operator=(FeatureSlots&&) noexcept = default;
    FeatureSlots(const FeatureSlots&) = delete;
    FeatureSlots& operator=(const FeatureSlots&) = delete;

    template <class T>
    T& get() { return made<T>(); }
    // Making the value on first use changes nothing anybody can see, so a
    // const slot makes it too.
    template <class T>
    const T& get() const { return made<T>(); }

private:
    // A small number per state type, handed out on first use.
    static std::size_t next_slot();
    template <class T>
    T& made() const {
        const std::size_t at = slot_of<T>();
        if (at >= slots_.size()) slots_.resize(at + 1);
        std::shared_ptr<void>& slot = slots_[at];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    static std::size_t slot_of() {
        static const std::size_t slot = next_slot();
        return slot;
    }

    mutable std::vector<std::shared_ptr<void>> slots_;  // never shared: the slots cannot be copied
};

}  // namespace pomi
