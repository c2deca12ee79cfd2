#include "common/OrderedWork.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ebook::detail {

namespace {

// The receiver sleeps until the last of a run of this many items is done
// instead of waking for every item, which on two busy cores costs the workers
// time.
constexpr std::size_t kReceiveRun = 64;
// How often a waiting thread looks at the cancel and stop flags.
constexpr std::chrono::milliseconds kWakeUp{20};

struct Slot {
  std::atomic<std::size_t> done{0};  // the item held plus one, once it is ready
  std::exception_ptr failure;
};

class OrderedRun {
 public:
  OrderedRun(std::size_t count, const OrderedOptions& options)
      : count_(count),
        window_(std::max<std::size_t>(options.window, 1)),
        cancel_(options.cancel),
        slots_(new Slot[std::min(window_, count)]),
        awaited_(count) {}

  void Work(const std::function<std::function<void(std::size_t)>()>& makeWorker);
  OrderedEnd Receive(const std::function<bool(std::size_t)>& receive, std::exception_ptr& failure);
  void Stop() {
    stop_.store(true);
    std::lock_guard lock(mutex_);
    room_.notify_all();
  }

 private:
  bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }
  bool Ready(std::size_t i) const { return slots_[i % window_].done.load() == i + 1; }
  // True when item i may be produced; waits for the receiver to make room.
  bool WaitForRoom(std::size_t i);
  void WaitUntilReady(std::size_t i);

  const std::size_t count_;
  const std::size_t window_;
  const std::atomic<bool>* cancel_;
  std::unique_ptr<Slot[]> slots_;
  std::mutex mutex_;
  std::condition_variable ready_;  // the receiver waits on it
  std::condition_variable room_;   // workers ahead by a whole window wait on it
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> received_{0};
  std::atomic<std::size_t> awaited_;  // the item the receiver sleeps for
  std::atomic<int> waitingForRoom_{0};
  std::atomic<bool> stop_{false};
};

bool OrderedRun::WaitForRoom(std::size_t i) {
  if (i < received_.load() + window_) return true;
  ++waitingForRoom_;
  {
    std::unique_lock lock(mutex_);
    while (i >= received_.load() + window_ && !stop_.load()) room_.wait_for(lock, kWakeUp);
  }
  --waitingForRoom_;
  return !stop_.load();
}

void OrderedRun::Work(const std::function<std::function<void(std::size_t)>()>& makeWorker) {
  std::function<void(std::size_t)> produce;
  std::exception_ptr setUpFailure;
  try {
    produce = makeWorker();
  } catch (...) {
    setUpFailure = std::current_exception();
  }
  for (;;) {
    if (stop_.load(std::memory_order_relaxed)) return;
    const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= count_ || !WaitForRoom(i)) return;
    Slot& slot = slots_[i % window_];
    slot.failure = setUpFailure;
    if (!setUpFailure) {
      try {
        produce(i);
      } catch (...) {
        slot.failure = std::current_exception();
      }
    }
    slot.done.store(i + 1);
    // Seen together with the receiver's own store of `awaited_` before it
    // looks at the slot: either it sees this item ready, or this sees it
    // waiting and wakes it (under the lock, so the wake cannot come before
    // its wait).
    if (awaited_.load() == i) {
      std::lock_guard lock(mutex_);
      ready_.notify_one();
    }
  }
}

void OrderedRun::WaitUntilReady(std::size_t i) {
  if (Ready(i)) return;
  const std::size_t last = std::min({i + kReceiveRun, i + window_, count_}) - 1;
  std::unique_lock lock(mutex_);
  awaited_.store(last);
  while (!Ready(last) && !Cancelled()) ready_.wait_for(lock, kWakeUp);
  awaited_.store(count_);
  // An earlier item of the run may still be in work.
  while (!Ready(i) && !Cancelled()) {
    awaited_.store(i);
    if (!Ready(i)) ready_.wait_for(lock, kWakeUp);
    awaited_.store(count_);
  }
}

OrderedEnd OrderedRun::Receive(const std::function<bool(std::size_t)>& receive,
                               std::exception_ptr& failure) {
  for (std::size_t i = 0; i < count_; ++i) {
    WaitUntilReady(i);
    if (Cancelled()) return OrderedEnd::kCancelled;
    if (slots_[i % window_].failure) {
      failure = slots_[i % window_].failure;
      return OrderedEnd::kStopped;
    }
    const bool goOn = receive(i);
    received_.store(i + 1);
    if (waitingForRoom_.load() > 0) {
      std::lock_guard lock(mutex_);
      room_.notify_all();
    }
    if (!goOn) return OrderedEnd::kStopped;
  }
  return OrderedEnd::kAll;
}

}  // namespace

OrderedEnd RunOrderedSlots(std::size_t count, const OrderedOptions& options,
                           const std::function<std::function<void(std::size_t)>()>& makeWorker,
                           const std::function<bool(std::size_t)>& receive) {
  if (count == 0) return OrderedEnd::kAll;
  OrderedRun run(count, options);
  const std::size_t threads = std::min<std::size_t>(
      options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency()), count);
  std::vector<std::thread> workers;
  workers.reserve(threads);
  OrderedEnd end = OrderedEnd::kAll;
  std::exception_ptr failure;
  try {
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back([&] { run.Work(makeWorker); });
    end = run.Receive(receive, failure);
  } catch (...) {
    failure = std::current_exception();
  }
  run.Stop();
  for (auto& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  return end;
}

}  // namespace ebook::detail
