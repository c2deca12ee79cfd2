// The before-navigate decision on arbitrary addresses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "navigation/LinkCommands.h"

namespace {

// Every kind of request adds to the one total, so the checks on it hold whichever method is
// called.
struct CountingHost : ebook::LinkCommandHost {
  int calls = 0;
  void ShowMessage(const std::string&) override { ++calls; }
  void Open(const std::string& target) override {
    if (target.empty()) std::abort();
    ++calls;
  }
  void Exit() override { ++calls; }
  void ShowSearch() override { ++calls; }
  void ShowContents() override { ++calls; }
  void Print() override { ++calls; }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ebook;
  // The first byte holds the settings and the rest is the address, so one byte alone still tests
  // an empty address.
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const std::string_view url(reinterpret_cast<const char*>(data) + 1, size - 1);

  LinkCommandSettings settings;
  settings.location = control & 0x10 ? BookLocation::Folder("/tmp/TMP1-2/")
                                     : BookLocation::Protocol("ebook://book/");
  settings.viewerVolume = control & 0x20 ? "/media/E" : "";
  settings.resolvePath = [](const std::string& path) { return path; };
  CountingHost host;
  LinkCommands links(host, settings);

  // Bit 0x40 is tested first: 0xC0 gives the book's page, 0x80 no page, and neither bit the
  // outside one.
  const std::string_view shown =
      control & 0x40 ? std::string_view("ebook://book/INDEX.HTM")
                     : (control & 0x80 ? std::string_view() : std::string_view("https://x/"));
  const NavigationDecision d = links.BeforeNavigate(url, shown);
  const bool command = ParseLinkCommand(url).has_value();
  Check(d.cancel == command);
  // Exactly one of the two holds, which also makes the dereference below valid for an address that
  // is no command.
  Check(d.currentPageText.has_value() != command);
  Check(host.calls <= 1);
  if (!command) Check(d.currentPageText->size() <= url.size());
  // With a page from outside the book shown, a command is still cancelled but must not reach the
  // host.
  if (command && shown == "https://x/") Check(host.calls == 0);
  return 0;
}
