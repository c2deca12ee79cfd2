#pragma once
// Ordered parallel work: worker threads produce results for items 0..n-1 in
// whatever order they finish, and the calling thread receives them strictly in
// item order. At most a window of items is ahead of the receiver, so memory
// stays bounded however far the workers could run; a cancel flag is seen
// between items and while waiting.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ebook {

enum class OrderedEnd {
  kAll,        // every item was received
  kStopped,    // the receiver asked to stop
  kCancelled,  // the cancel flag was seen
};

struct OrderedOptions {
  // Checked between items and a few times a second while waiting.
  const std::atomic<bool>* cancel = nullptr;
  // Items produced but not yet received, at most.
  std::size_t window = 1024;
  // Worker threads; 0 means one per core.
  std::size_t threads = 0;
};

namespace detail {

// The scheduling, apart from the result type: `makeWorker` runs once on each
// worker thread and returns what produces item i into its slot; `receive`
// takes item i from its slot on the calling thread and says whether to go on.
// An item whose producer threw is received as that exception, rethrown here.
OrderedEnd RunOrderedSlots(std::size_t count, const OrderedOptions& options,
                           const std::function<std::function<void(std::size_t)>()>& makeWorker,
                           const std::function<bool(std::size_t)>& receive);

}  // namespace detail

// Runs the work. `makeProducer()` is called once on each worker thread (set
// up per-thread state there) and returns a callable Result(std::size_t item).
// `receive(item, Result&&)` runs on the calling thread in item order and
// returns false to stop. Exceptions from a producer, or from making one,
// reach the caller at the item where they happened.
template <class Result, class MakeProducer, class Receive>
OrderedEnd RunOrdered(std::size_t count, const OrderedOptions& options, MakeProducer makeProducer,
                      Receive receive) {
  const std::size_t window = std::max<std::size_t>(options.window, 1);
  std::vector<Result> slots(std::min(window, count));
  auto makeWorker = [&]() -> std::function<void(std::size_t)> {
    auto produce = std::make_shared<decltype(makeProducer())>(makeProducer());
    return [&slots, produce, window](std::size_t i) { slots[i % window] = (*produce)(i); };
  };
  return detail::RunOrderedSlots(count, options, makeWorker, [&](std::size_t i) {
    return receive(i, std::move(slots[i % window]));
  });
}

}  // namespace ebook
