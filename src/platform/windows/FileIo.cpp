// Files on Windows: wide names made from UTF-8, replacement by MoveFileEx,
// and no reparse point (link or junction) followed below a folder we write in.
#include "common/FileIo.h"

#include <algorithm>
#include <memory>
#include <random>
#include <system_error>

#include "common/Utf8Path.h"
#include "platform/Folders.h"
#include "platform/ReadOnlyFile.h"
#include "platform/windows/WindowsText.h"

namespace ebook {

namespace fs = std::filesystem;

namespace {

// Takes an error_code, not a bare number, because callers pass both Windows errors and std::errc
// conditions.
[[noreturn]] void ThrowFileError(std::error_code error, const char* what, const fs::path& path) {
  throw std::system_error(error, std::string(what) + " file \"" + Utf8Of(path) + "\"");
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Owns a handle; closes it on every path out.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE handle) {
    if (valid()) ::CloseHandle(handle_);
    handle_ = handle;
  }
  bool Close() {
    // Forgotten before the close, so that the destructor does not close the handle a second time.
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// Writes all of `bytes`; false with the error in GetLastError when a write fails.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so a longer text goes out in pieces of at most 1 GiB: 2.5 GiB
    // takes two full pieces and a half one.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::string ReadAll(const ReadOnlyFile& file, const fs::path& path, std::uint64_t maxBytes) {
  // The second limit matters where size_t has 32 bits: a larger size would be cut by the cast
  // below.
  if (file.size() > maxBytes || file.size() > std::string().max_size())
    throw std::system_error(std::make_error_code(std::errc::file_too_large),
                            "Cannot read file \"" + Utf8Of(path) + "\": too large (" +
                                std::to_string(file.size()) + " bytes)");
  std::string bytes(static_cast<std::size_t>(file.size()), '\0');
  // Reads no further than the size at opening, so a file that grows cannot exceed `maxBytes`; one
  // that shrank gives a shorter string.
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

std::string RandomSuffix() {
  // The process id fills the upper 32 bits of the seed, so two running processes start from
  // different seeds.
  static std::mt19937_64 random(std::random_device{}() ^
                                static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32);
  static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += digits[random() % 36];
  return suffix;
}

DWORD Attributes(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

bool IsLinkOrFolder(DWORD attributes) {
  // INVALID_FILE_ATTRIBUTES has every bit set and would pass for a link and a folder at once, so a
  // missing path must be ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
}

HANDLE CreateNew(const fs::path& path) {
  // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, which the callers test for.
  // Share mode 0 keeps others from opening the file, and also from renaming or deleting it, until
  // the handle is closed.
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Renames `from` over `to`. Windows refuses to replace a read-only file
// where POSIX asks only the folder: such a target loses the attribute first,
// and gets it back when the replacement still fails.
bool ReplaceWith(const fs::path& from, const fs::path& to) {
  // Write-through makes the call return only when the move has reached the disk.
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (::MoveFileExW(from.c_str(), to.c_str(), kFlags)) return true;
  // Kept because the calls below set an error of their own; a caller that gets false reads the
  // reason from GetLastError.
  const DWORD error = ::GetLastError();
  const DWORD attributes = Attributes(to);
  // A second try makes sense only when access was denied to an existing read-only target that is
  // no link, and its attribute could be removed. In all other cases the first error is reported.
  if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
      !(attributes & FILE_ATTRIBUTE_READONLY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      !::SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    ::SetLastError(error);
    return false;
  }
  if (::MoveFileExW(from.c_str(), to.c_str(), kFlags)) return true;
  // The second failure is the one reported, so it is saved before the attributes are put back.
  const DWORD retryError = ::GetLastError();
  ::SetFileAttributesW(to.c_str(), attributes);
  ::SetLastError(retryError);
  return false;
}

// Opens `path` for reading; the error reads as on every other system.
std::unique_ptr<ReadOnlyFile> OpenToRead(const fs::path& path) {
  // The constructor's exception is caught only to change its wording; the error code stays the
  // same.
  try {
    return std::make_unique<ReadOnlyFile>(path);
  } catch (const std::system_error& e) {
    ThrowFileError(e.code(), "Cannot open", path);
  }
}

[[noreturn]] void RefuseIrregular(const fs::path& path) {
  throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                          "Cannot read file \"" + Utf8Of(path) + "\": not a regular file");
}

}  // namespace

std::string ReadWholeFile(const fs::path& path) {
  const auto file = OpenToRead(path);
  // A folder opens too (it has no size to read): it is no file's content.
  if (!file->regular()) RefuseIrregular(path);
  // UINT64_MAX leaves only the string's own maximum as a limit.
  return ReadAll(*file, path, UINT64_MAX);
}

std::string ReadRegularFile(const fs::path& path, std::uint64_t maxBytes) {
  const auto file = OpenToRead(path);
  if (!file->regular()) RefuseIrregular(path);
  return ReadAll(*file, path, maxBytes);
}

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  // CREATE_ALWAYS empties an existing file at once, so a failed write does not bring the old
  // content back; WriteFileAtomically does keep it.
  FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) ThrowFileError(LastError(), "Cannot create", path);
  if (!WriteAll(file.get(), bytes)) ThrowFileError(LastError(), "Cannot write", path);
  if (!file.Close()) ThrowFileError(LastError(), "Cannot write", path);
}

AtomicFileWriter::AtomicFileWriter(const fs::path& target, fs::perms)
    : target_(target), handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  // Permissions come from the folder's access list here; a link at the
  // target is replaced, a folder is refused.
  const DWORD existing = Attributes(target);
  // A folder link or junction carries both attributes, so the second test is what lets it through
  // as a link.
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY) &&
      !(existing & FILE_ATTRIBUTE_REPARSE_POINT))
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "Cannot replace file \"" + Utf8Of(target) + "\": not a regular file");
  // Beside the target, so that the final move is a rename within one volume and not a copy.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The handle starts out invalid, which gets the loop going. Only a name already taken leads to a
  // new suffix, up to 101 tries; any other error ends it.
  for (int attempt = 0; Handle(handle_) == INVALID_HANDLE_VALUE; ++attempt) {
    std::string name(1, '.');
    name += Utf8Of(target.filename());
    name += '.';
    name += RandomSuffix();
    name += ".part";
    temp_ = folder / PathFromUtf8(name);
    handle_ = reinterpret_cast<std::intptr_t>(CreateNew(temp_));
    if (Handle(handle_) == INVALID_HANDLE_VALUE &&
        (::GetLastError() != ERROR_FILE_EXISTS || attempt >= 100)) {
      // Read before anything else can change GetLastError. No file exists at this point, so there
      // is nothing to delete.
      const std::error_code error = LastError();
      temp_.clear();
      ThrowFileError(error, "Cannot create a temporary file beside", target);
    }
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  // Closed before the deletion, which the unshared handle would block. `temp_` still has a name
  // only when Commit did not complete.
  if (Handle(handle_) != INVALID_HANDLE_VALUE) ::CloseHandle(Handle(handle_));
  if (!temp_.empty()) ::DeleteFileW(temp_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  // The case after Commit, which gives the handle up; WriteAll would not notice it for empty
  // `bytes`.
  if (Handle(handle_) == INVALID_HANDLE_VALUE)
    ThrowFileError(std::make_error_code(std::errc::bad_file_descriptor), "Cannot write", target_);
  if (!WriteAll(Handle(handle_), bytes)) ThrowFileError(LastError(), "Cannot write", target_);
}

void AtomicFileWriter::Commit() {
  const HANDLE file = Handle(handle_);
  // Given up first, since both paths below close `file` themselves.
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  // Flushing comes before the rename, so that the target's name does not pass to data still in the
  // cache.
  if (!::FlushFileBuffers(file)) {
    const std::error_code error = LastError();
    ::CloseHandle(file);
    ThrowFileError(error, "Cannot write", target_);
  }
  // The handle shares nothing, so the file can be renamed only once it is closed.
  if (!::CloseHandle(file)) ThrowFileError(LastError(), "Cannot write", target_);
  if (!ReplaceWith(temp_, target_)) ThrowFileError(LastError(), "Cannot replace", target_);
  // The temporary name is gone now; clearing it leaves the destructor nothing to delete.
  temp_.clear();
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, fs::perms mode) {
  // When Write or Commit throws, the writer's destructor removes the temporary file.
  AtomicFileWriter writer(path, mode);
  writer.Write(bytes);
  writer.Commit();
}

// A level of an entry's name as a wide name: a book's text, so a name in
// windows-1252 (books made for Windows) keeps its characters.
fs::path NameOf(std::string_view level) { return fs::path(WideFromBookText(level)); }

void WriteFileBelow(const fs::path& root, std::string_view relative, std::string_view bytes) {
  const fs::path whole = root / NameOf(relative);
  // Always throws, so the code after a call of it can rely on the condition it tested.
  const auto refuse = [&](const char* why) {
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "Cannot create file \"" + Utf8Of(whole) + "\": " + why);
  };
  fs::path folder = root;
  std::string_view rest = relative;
  // For `img//a.png` the levels are `img` and an empty one, and `a.png` stays in `rest`. A leading
  // slash gives an empty level too, so the path still begins at `root`.
  for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    const std::string_view level = rest.substr(0, slash);
    rest.remove_prefix(slash + 1);
    if (level.empty() || level == ".") continue;  // the same folder
    if (level == "..") refuse("not inside the folder");
    // "\", ":" and device names would lead somewhere else than the name says.
    if (!IsPlainFileName(level)) refuse("not a file name");
    // Grows by one checked level at a time, so each folder is made and examined before anything is
    // created inside it.
    folder /= NameOf(level);
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
      ThrowFileError(LastError(), "Cannot create the folder of", whole);
    // ERROR_ALREADY_EXISTS says only that the name is taken, perhaps by a file or a link, so the
    // attributes decide.
    const DWORD attributes = Attributes(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))  // a link or junction where a folder should be
      ThrowFileError(std::make_error_code(std::errc::not_a_directory),
                     "Cannot create the folder of", whole);
  }
  // A `relative` that ends in a slash leaves `rest` empty and is refused here.
  if (rest.empty() || rest == "." || rest == ".." || !IsPlainFileName(rest))
    refuse("not a file name");
  const fs::path file = folder / NameOf(rest);
  FileHandle out(CreateNew(file));
  if (!out.valid() && ::GetLastError() == ERROR_FILE_EXISTS) {
    // Only a plain file is replaced, and by a new file.
    if (IsLinkOrFolder(Attributes(file)))
      throw std::system_error(std::make_error_code(std::errc::file_exists),
                              "Cannot create file \"" + Utf8Of(whole) +
                                  "\": something other than a file (a link?) stands there");
    if (!::DeleteFileW(file.c_str())) ThrowFileError(LastError(), "Cannot replace", whole);
    // CREATE_NEW once more: if the name has been taken again since the deletion, this fails and
    // does not write into that file.
    out.Reset(CreateNew(file));
  }
  if (!out.valid()) ThrowFileError(LastError(), "Cannot create", whole);
  if (!WriteAll(out.get(), bytes) || !out.Close()) {
    // Read before DeleteFileW, which may set an error of its own.
    const std::error_code error = LastError();
    ::DeleteFileW(file.c_str());
    ThrowFileError(error, "Cannot write", whole);
  }
}

}  // namespace ebook
