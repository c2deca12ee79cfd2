// Positioned reads with ReadFile at an offset; the index scan reads through a
// read-only file mapping. While a view is mapped Windows refuses to cut the
// file short, so the scan cannot lose its bytes under it.
#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "common/Utf8Path.h"
#include "platform/windows/WindowsText.h"

namespace ebook {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowFileError(std::error_code error, const fs::path& path) {
  throw std::system_error(error, "cannot read file \"" + Utf8Of(path) + "\"");
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

ReadOnlyFile::ReadOnlyFile(const fs::path& path) {
  // Others may go on reading, writing, renaming and deleting the book; a
  // folder opens too, so that it is refused as "not a regular file".
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowFileError(LastError(), path);
  handle_ = reinterpret_cast<std::intptr_t>(file);
  BY_HANDLE_FILE_INFORMATION info{};
  regular_ = ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
             !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  LARGE_INTEGER size{};
  if (regular_ && ::GetFileSizeEx(file, &size)) size_ = static_cast<std::uint64_t>(size.QuadPart);
}

ReadOnlyFile::~ReadOnlyFile() { ::CloseHandle(Handle(handle_)); }

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, char* out, std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    const std::uint64_t at = offset + done;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
    DWORD read = 0;
    if (!::ReadFile(Handle(handle_), out + done, wanted, &read, &position) || read == 0)
      break;  // the file ended (or shrank) or cannot be read: a short read
    done += read;
  }
  return done;
}

bool ReadOnlyFile::ScanMapped(std::uint64_t size, const fs::path& path,
                              const std::function<void(std::string_view)>& scan) const {
  if (size == 0) {
    scan({});
    return true;
  }
  if (size > SIZE_MAX) ThrowFileError(std::make_error_code(std::errc::file_too_large), path);
  LARGE_INTEGER now{};
  if (!::GetFileSizeEx(Handle(handle_), &now)) ThrowFileError(LastError(), path);
  if (static_cast<std::uint64_t>(now.QuadPart) < size) return false;  // cut short since opened
  const HANDLE mapping =
      ::CreateFileMappingW(Handle(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) ThrowFileError(LastError(), path);
  // On a 32-bit system a large book may not find room in the address space.
  const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
  if (!view) {
    const std::error_code error = LastError();
    ::CloseHandle(mapping);
    ThrowFileError(error == std::errc::not_enough_memory
                       ? std::make_error_code(std::errc::file_too_large)
                       : error,
                   path);
  }
  struct Unmap {
    const void* view;
    HANDLE mapping;
    ~Unmap() {
      ::UnmapViewOfFile(view);
      ::CloseHandle(mapping);
    }
  } unmap{view, mapping};
  scan(std::string_view(static_cast<const char*>(view), static_cast<std::size_t>(size)));
  return true;
}

}  // namespace ebook
