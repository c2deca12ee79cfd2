/*
 * Answers questions about folders and file names from the environment, the user database and POSIX
 * calls, keeping nothing between calls. SettleTemporaryFolder alone changes the process: it writes
 * the folder that TemporaryFolder picked back to $TMPDIR, and setenv must not run while another
 * thread reads the environment.
 */
#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ebook {

namespace fs = std::filesystem;

std::string TemporaryFolder() {
  // A $TMPDIR that is missing, relative or not a folder would leave the book
  // without a page folder: the system's own then.
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir && *dir == '/' ? dir : "/tmp";
  std::error_code ec;
  if (!fs::is_directory(path, ec)) path = "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

void SettleTemporaryFolder() {
  std::string chosen = TemporaryFolder();
  if (chosen.size() > 1) chosen.pop_back();
  const char* dir = std::getenv("TMPDIR");
  // An unset or empty $TMPDIR stays as it is, and so does one that differs only by the final
  // slash; a relative "tmp" becomes "/tmp".
  if (dir && *dir && chosen != dir && chosen + "/" != dir) ::setenv("TMPDIR", chosen.c_str(), 1);
}

fs::path UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return xdg;
  // Never a shared folder such as /tmp, where someone else could plant files.
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user && user->pw_dir && *user->pw_dir ? user->pw_dir : "/nonexistent";
  }
  return fs::path(home) / ".config";
}

bool CreatePrivateFolder(const fs::path& path, std::error_code& error) {
  // mkdir tests and creates in one step, so nothing can slip in between; the umask can only narrow
  // 0700.
  if (::mkdir(path.c_str(), 0700) == 0) {
    error.clear();
    return true;
  }
  error.assign(errno, std::generic_category());
  return false;
}

bool CreateAlias(const fs::path& target, const fs::path& alias) {
  std::error_code ec;
  fs::create_symlink(target, alias, ec);
  return !ec;
}

bool FileNamesAreCaseSensitive() { return true; }

bool FileNamesAreBytes() { return true; }

bool IsPlainFileName(std::string_view name) {
  // The explicit length 2 keeps the NUL byte in the searched set.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string VolumeOf(const fs::path& path) {
  std::error_code ec;
  fs::path at = fs::absolute(path, ec).lexically_normal();
  struct stat st {};
  if (ec || ::stat(at.c_str(), &st) != 0) return {};
  const dev_t device = st.st_dev;
  // Climbs while the parent is on the same device: with a volume mounted on /media/cd,
  // /media/cd/a/b stops at /media/cd.
  while (at.has_relative_path()) {
    const fs::path up = at.parent_path();
    struct stat upSt {};
    if (up == at || ::stat(up.c_str(), &upSt) != 0 || upSt.st_dev != device) break;
    at = up;
  }
  std::string mount = at.string();
  while (!mount.empty() && mount.back() == '/') mount.pop_back();
  return mount;
}

std::string SystemFolder() { return {}; }

}  // namespace ebook
