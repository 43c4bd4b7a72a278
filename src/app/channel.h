#pragma once
// One-way channels between threads: an unbounded queue of owned messages with
// any number of sending ends and one receiving end.
//
// - A send fails (and drops the message) once the receiver is gone.
// - The receiver can wait for a message or poll without blocking; both tell
//   it when no sender is left and the queue is empty.
// The lock inside is the channel's own; callers never share anything else.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace pomi {

namespace channel_detail {

template <class T>
struct State {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> queue;
    std::size_t senders = 0;
    bool receiver_alive = true;
    bool receiver_waiting = false;  // blocked in recv() on the empty queue
    std::function<void()> wake;     // told of each message and of the last sender going
};

// Tells the receiver's side, outside the lock, that something came.
template <class T>
void wake_receiver(State<T>& state) {
    std::function<void()> wake;
    {
        std::lock_guard lock(state.mutex);
        wake = state.wake;
    }
    if (wake) wake();
}

}  // namespace channel_detail

template <class T>
class Receiver;

template <class T>
class Sender {
public:
    Sender() = default;
    Sender(const Sender& other) : state_(other.state_) { attach(); }
    Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
    Sender& operator=(const Sender& other) {
        if (this != &other) {
            reset();
            state_ = other.state_;
            attach();
        }
        return *this;
    }
    Sender& operator=(Sender&& other) noexcept {
        if (this != &other) {
            reset();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Sender() { reset(); }

    // Queues the message; false (message dropped) when the receiver is gone
    // or this end is empty.
    bool send(T message) const {
        if (!state_) return false;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->receiver_alive) return false;
            state_->queue.push_back(std::move(message));
        }
        state_->ready.notify_one();
        channel_detail::wake_receiver(*state_);
        return true;
    }

    // Whether the receiver took every message and waits in recv() for the
    // next: a thread that finishes each message before it takes the next has
    // then finished them all.
    bool all_taken_and_waiting() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->queue.empty() && state_->receiver_waiting;
    }

    // Whether the receiving end still listens: a long job can stop early
    // once nobody waits for its answer.
    bool receiver_alive() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->receiver_alive;
    }

    // Lets go of this end; the receiver learns of it once no sender is left.
    void reset() {
        if (!state_) return;
        bool last = false;
        {
            std::lock_guard lock(state_->mutex);
            last = --state_->senders == 0;
        }
        if (last) {
            state_->ready.notify_all();
            channel_detail::wake_receiver(*state_);
        }
        state_.reset();
    }

    explicit operator bool() const { return state_ != nullptr; }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();

    explicit Sender(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {
        attach();
    }
    void attach() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }

    std::shared_ptr<channel_detail::State<T>> state_;
};

// What a poll found: a message, nothing yet, or nothing ever again.
template <class T>
struct Polled {
    std::optional<T> message;
    bool disconnected = false;  // empty and no sender left
};

template <class T>
class Receiver {
public:
    Receiver() = default;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    Receiver(Receiver&& other) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
        if (this != &other) {
            close();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Receiver() { close(); }

    // Waits for the next message; nothing once the queue is empty and every
    // sender is gone.
    std::optional<T> recv() {
        if (!state_) return std::nullopt;
        std::unique_lock lock(state_->mutex);
        state_->receiver_waiting = true;
        state_->ready.wait(lock, [&] { return !state_->queue.empty() || state_->senders == 0; });
        state_->receiver_waiting = false;
        if (state_->queue.empty()) return std::nullopt;
        T message = std::move(state_->queue.front());
        state_->queue.pop_front();
        return message;
    }

    // Waits for the next message until `deadline`; what it found, as try_recv.
    Polled<T> recv_until(std::chrono::steady_clock::time_point deadline) {
        if (!state_) return Polled<T>{std::nullopt, true};
        std::unique_lock lock(state_->mutex);
        state_->ready.wait_until(lock, deadline, [&] { return !state_->queue.empty() || state_->senders == 0; });
        return take_locked();
    }

    // Calls `wake` on the sending thread after each message is queued and when
    // the last sender goes: a loop that polls the receiver between waits for
    // other events (the window's frames) is woken to take it at once.
    void wake_on_send(std::function<void()> wake) {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->wake = std::move(wake);
    }

    // Takes the next message if one is waiting; never blocks.
    Polled<T> try_recv() {
        if (!state_) return Polled<T>{std::nullopt, true};
        std::lock_guard lock(state_->mutex);
        return take_locked();
    }

    // Whether no message waits to be taken; never blocks.
    bool empty() const {
        if (!state_) return true;
        std::lock_guard lock(state_->mutex);
        return state_->queue.empty();
    }

    explicit operator bool() const { return state_ != nullptr; }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();

    explicit Receiver(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {}

    // The front message, or whether no sender is left; the caller holds the lock.
    Polled<T> take_locked() {
        Polled<T> out;
        if (!state_->queue.empty()) {
            out.message.emplace(std::move(state_->queue.front()));
            state_->queue.pop_front();
        } else {
            out.disconnected = state_->senders == 0;
        }
        return out;
    }

    // Marks the receiver gone and drops what was still queued (outside the lock).
    void close() {
        if (!state_) return;
        std::deque<T> dropped;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            dropped.swap(state_->queue);
        }
        state_.reset();
    }

    std::shared_ptr<channel_detail::State<T>> state_;
};

// A new channel: its sending and its receiving end.
template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<channel_detail::State<T>>();
    Sender<T> sender(state);
    Receiver<T> receiver(std::move(state));
    return {std::move(sender), std::move(receiver)};
}

}  // namespace pomi
