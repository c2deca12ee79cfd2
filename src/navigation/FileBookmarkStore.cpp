#include "viewer/ui/FileBookmarkStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/ui/BookText.h"

namespace ebook {

namespace fs = std::filesystem;

namespace {

// Holds an exclusive lock on `<file>.lock` while it lives.
class FileLock {
 public:
  explicit FileLock(const fs::path& file) {
    const std::string lockPath = file.string() + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::unique_ptr<wxFileConfig> Parse(const std::string& text) {
  wxLogNull quiet;
  wxStringInputStream in(wxString::FromUTF8(text.data(), text.size()));
  return std::make_unique<wxFileConfig>(in, wxConvUTF8);
}

wxString ValuePath(std::string_view title, std::string_view number) {
  // The title and number are book text.
  return ToWx(BookmarkGroupPath(title, number)) + "/" + kBookmarkValueName;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileBookmarkStore::FileBookmarkStore(fs::path file) : file_(std::move(file)) {}

fs::path FileBookmarkStore::DefaultFile() {
  fs::path base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    // Never a shared folder such as /tmp, where someone else could plant the file.
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* user = getpwuid(getuid());
      home = user && user->pw_dir && *user->pw_dir ? user->pw_dir : "/nonexistent";
    }
    base = fs::path(home) / ".config";
  }
  return base / "ORVELA eBook" / "bookmarks.ini";
}

std::string FileBookmarkStore::Read(std::string_view title, std::string_view number) const {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return {};
  auto config = Parse(ReadText(file_));
  wxString value;
  if (!config->Read(ValuePath(title, number), &value)) return {};
  return FromWx(value);
}

bool FileBookmarkStore::Write(std::string_view title, std::string_view number,
                              std::string_view address) {
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  FileLock lock(file_);
  if (!lock.ok()) return false;

  auto config = Parse(ReadText(file_));
  const std::string value(address);
  config->Write(ValuePath(title, number), ToWx(value));
  wxStringOutputStream out;
  {
    wxLogNull quiet;
    if (!config->Save(out, wxConvUTF8)) return false;
  }
  const wxScopedCharBuffer utf8 = out.GetString().utf8_str();
  const std::string text(utf8.data(), utf8.length());

  std::string temp = file_.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::fchmod(fd, 0600);
  if (::close(fd) != 0 || !written || ::rename(temp.c_str(), file_.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace ebook
