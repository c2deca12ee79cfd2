// ebook-tool preview SRC [--watch]: checks and packs SRC into a temporary
// book and opens it as a first-time reader sees it: with a private, empty
// state (no bookmark, window, side panel or zoom of earlier runs is read,
// and nothing reaches the reader's own store). Everything goes when the
// window closes. With --watch a change to SRC packs the book again and
// reopens it at the page shown, since a running book keeps its own image.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <system_error>
#include <thread>

#include "ToolSupport.h"
#include "common/PercentDecode.h"
#include "common/Utf8Path.h"
#include "delivery/BookAddress.h"
#include "delivery/BookLocation.h"
#include "delivery/PageFolder.h"
#include "platform/ChildProgram.h"
#include "platform/Locks.h"
#include "platform/Processes.h"
#include "viewer/Handoff.h"

namespace ebook::tool {

namespace {

namespace fs = std::filesystem;

// A preview's folder: a dot-name, which pack and --watch pass over, so that
// a TMPDIR inside the source folder never puts the preview into the book.
constexpr std::string_view kPreviewPrefix = ".ebook-preview-";

// Removes the folders in `temporary` that previews killed outright left
// behind: only those named as ours that hold our mark, a file of this
// user's that no live preview holds, and whose book no viewer runs.
void RemoveAbandonedPreviews(const fs::path& temporary) {
  std::error_code ec;
  fs::directory_iterator it(temporary, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    if (!Utf8Of(path.filename()).starts_with(kPreviewPrefix)) continue;
    std::error_code e;
    if (!fs::is_directory(fs::symlink_status(path, e))) continue;
    if (InUseMark::Probe(path / kPageFolderMark) != InUseMark::State::kAbandoned) continue;
    if (RunningLockProbe(path / "book").StillHeld()) continue;
    fs::remove_all(path, e);
  }
}

// A new folder for one preview, removed with everything in it at the end.
class PreviewFolder {
 public:
  PreviewFolder() {
    std::random_device random;
    std::error_code ec;
    // Absolute: the book ignores a relative XDG_CONFIG_HOME (TMPDIR=tmp, say)
    // and would use the reader's own store.
    const fs::path temporary = fs::absolute(fs::temp_directory_path());
    RemoveAbandonedPreviews(temporary);
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const fs::path p = temporary / (std::string(kPreviewPrefix) + std::to_string(random()));
      if (fs::create_directory(p, ec)) path_ = p;
    }
    // The author's own, as the book's page folder is the reader's: the book
    // may not be published yet.
    if (!path_.empty()) fs::permissions(path_, fs::perms::owner_all, ec);
    if (!path_.empty() && !ec) inUse_ = std::make_unique<InUseMark>(path_ / kPageFolderMark);
    if (inUse_ && inUse_->held() && fs::create_directory(path_ / "config", ec) &&
        fs::create_directory(path_ / "tmp", ec))
      return;
    // A throwing constructor runs no destructor: what was made goes here.
    if (!path_.empty()) fs::remove_all(path_, ec);
    throw std::runtime_error("cannot make a temporary folder for the preview");
  }
  ~PreviewFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  PreviewFolder(const PreviewFolder&) = delete;
  PreviewFolder& operator=(const PreviewFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  std::unique_ptr<InUseMark> inUse_;  // held while this preview lives
};

// What changes when a source file is added, removed or written: names,
// sizes and times of everything pack reads.
std::size_t SourceSignature(const fs::path& src) {
  std::size_t signature = 0;
  const std::hash<std::string> hash;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(src, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (Utf8Of(it->path().filename()).front() == '.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    std::error_code e;
    const auto size = it->is_regular_file(e) ? it->file_size(e) : 0;
    const auto time = it->last_write_time(e).time_since_epoch().count();
    signature = signature * 31 + hash(Utf8Of(it->path()) + "\n" + std::to_string(size) + "\n" +
                                      std::to_string(time));
  }
  return signature;
}

std::atomic<bool> g_endRequested{false};

struct Preview {
  fs::path src, book;
  ChildProgram::Environment environment;
  std::string page;  // the page shown, reopened after a change
};

// Runs the book until its window closes (its exit status), or until the
// sources change (nullopt: pack again) when watching.
std::optional<int> RunOnce(Preview& p, bool watch) {
  if (g_endRequested) return kOk;  // asked to end while packing
  ChildProgram viewer;
  std::vector<std::string> arguments;
  if (!p.page.empty()) arguments.push_back(p.page);
  if (!viewer.Start(p.book, arguments, p.environment)) {
    Fail("cannot start the book " + Utf8Of(p.book) + " (preview runs books on Linux only)");
    return kNoInput;
  }
  std::size_t seen = watch ? SourceSignature(p.src) : 0;
  // The viewer's reports pass on where the preview itself is asked for them.
  const char* report = std::getenv("EBOOK_REPORT_EVENTS");
  const bool passOn = report && std::string_view(report) == "1";
  for (;;) {
    for (const std::string& line : viewer.TakeLines(250)) {
      if (passOn) std::printf("%s\n", line.c_str()), std::fflush(stdout);
      static constexpr std::string_view kLoaded = "page-loaded ";
      if (line.rfind(kLoaded, 0) == 0) {
        const std::string page = ShownPageOf(line.substr(kLoaded.size()));
        if (!page.empty()) p.page = page;
      }
    }
    if (const auto status = viewer.Ended()) return *status;
    if (g_endRequested) return viewer.End();
    if (!watch) continue;
    const std::size_t now = SourceSignature(p.src);
    if (now == seen) continue;
    // Let an editor finish writing before packing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (SourceSignature(p.src) != now) continue;
    seen = now;
    if (CmdPack({Utf8Of(p.src), Utf8Of(p.book)}) != kOk) {
      std::fprintf(stderr, "preview: the book shown stays as it was; correct the errors above\n");
      continue;
    }
    viewer.End();
    return std::nullopt;
  }
}

// The page at `address`, any page of the book.
std::string ShownPageIn(const std::string& address) {
  if (address.rfind(kBookPrefix, 0) == 0) return address.substr(kBookPrefix.size());
  // Folder mode: a file address into the page folder, where the path is
  // percent-encoded but the argument is a file name as it stands.
  const std::size_t end = BookLocation::PageFolderEnd(address);
  if (end == std::string::npos) return {};
  const std::string_view page = std::string_view(address).substr(end + 1);
  const std::size_t cut = page.find_first_of("?#");
  const std::string path = PercentDecode(page.substr(0, cut));
  if (path.find('\0') != std::string::npos) return {};
  return cut == std::string_view::npos ? path : path + std::string(page.substr(cut));
}

}  // namespace

std::string ShownPageOf(const std::string& address) {
  std::string page = ShownPageIn(address);
  // The toolkit takes a first argument beginning with "-" as its own option
  // ("--gtk-module=..." loads code), and the hand-off word starts a hand-off:
  // such a page is not carried over (the book reopens at the last one that
  // can be, else at its home page).
  if (page.starts_with('-') || page == kHandoffWord) return {};
  return page;
}

int CmdPreview(const Args& args) {
  bool watch = false;
  std::vector<std::string> positional;
  for (const std::string& a : args) {
    if (a == "--watch")
      watch = true;
    else if (a.rfind("--", 0) == 0)
      return Usage("preview SRC [--watch]");
    else
      positional.push_back(a);
  }
  if (positional.size() != 1) return Usage("preview SRC [--watch]");
  const PreviewFolder folder;
  Preview p;
  p.src = PathFromUtf8(positional[0]);
  p.book = folder.path() / "book";
  // A first-time reader's state, and the viewer's reports of the pages shown.
  p.environment = {{"XDG_CONFIG_HOME", Utf8Of(folder.path() / "config")},
                   {"TMPDIR", Utf8Of(folder.path() / "tmp")},
                   {"EBOOK_REPORT_EVENTS", "1"}};
  // Before packing: a Ctrl+C then must still remove the folder.
  OnEndRequest([] { g_endRequested = true; });
  if (const int status = CmdPack({positional[0], Utf8Of(p.book)}); status != kOk) return status;
  if (watch)
    std::fprintf(stderr, "preview: watching %s; a change packs the book again and reopens it\n",
                 positional[0].c_str());
  for (;;) {
    if (const auto status = RunOnce(p, watch)) return *status;
  }
}

}  // namespace ebook::tool
