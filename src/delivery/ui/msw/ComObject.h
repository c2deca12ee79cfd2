#pragma once
// A minimal COM object: reference counting and QueryInterface over the
// interfaces listed (each with its IID known to __uuidof).

#include <unknwn.h>
#include <windows.h>

#include <atomic>

namespace ebook {

template <class Main, class... More>
class ComObject : public Main {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(Main) || ((iid == __uuidof(More)) || ...)) {
      *out = static_cast<Main*>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};

}  // namespace ebook
