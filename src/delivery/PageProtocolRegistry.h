#pragma once
// The page protocol's process state, owned by the main window: whether the
// protocol has been registered (from then on pages are served from the book)
// and whether it is registered now (after unregistering, requests for the
// book host are no longer ours).

namespace ebook {

class PageProtocolRegistry {
 public:
  // Once set, the served flag stays set for the life of the registry.
  void RegisterPageProtocol() {
    served_ = true;
    registered_ = true;
  }
  void UnregisterPageProtocol() { registered_ = false; }

  bool served() const { return served_; }
  bool registered() const { return registered_; }

 private:
  bool served_ = false;
  bool registered_ = false;
};

}  // namespace ebook
