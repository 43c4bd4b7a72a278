#pragma once
// Where drawing puts the work its buttons ask for: it can only add to the
// frame's queue, which the dispatcher (App::apply_actions) carries out at the
// end of the frame.
#include <utility>
#include <vector>

#include "app/action.h"

namespace pomi {

class ActionSink {
public:
    explicit ActionSink(std::vector<Action>& queue) : queue_(&queue) {}

    void push(Action action) { queue_->push_back(std::move(action)); }

private:
    std::vector<Action>* queue_;
};

}  // namespace pomi
