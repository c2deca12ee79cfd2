#pragma once
// What tests need from the system they run on: a fresh scratch folder, a
// temporary folder of their own, and a way to skip what cannot mean anything
// on this system. A test that runs only on one system says so by name
// ("_OnPosix", "_OnWindows"; "_On32Bit", "_On64Bit" for the program's word
// size) and skips itself elsewhere with the reason.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace ebook::test {

inline constexpr bool kOnWindows =
#ifdef _WIN32
    true;
#else
    false;
#endif

// Skips the rest of a test on systems other than POSIX ones, saying why.
#define SKIP_UNLESS_POSIX(reason)   \
  if (!::ebook::test::kOnWindows) { \
  } else                            \
    GTEST_SKIP() << "POSIX only: " << (reason)

// Skips the rest of a test on systems other than Windows, saying why.
#define SKIP_UNLESS_WINDOWS(reason) \
  if (::ebook::test::kOnWindows) {  \
  } else                            \
    GTEST_SKIP() << "Windows only: " << (reason)

inline constexpr bool kThirtyTwoBit = sizeof(void*) == 4;

// Skips the rest of a test in a 64-bit program, saying why.
#define SKIP_UNLESS_32_BIT(reason)    \
  if (::ebook::test::kThirtyTwoBit) { \
  } else                              \
    GTEST_SKIP() << "32-bit programs only: " << (reason)

// Skips the rest of a test in a 32-bit program, saying why.
#define SKIP_UNLESS_64_BIT(reason)     \
  if (!::ebook::test::kThirtyTwoBit) { \
  } else                               \
    GTEST_SKIP() << "64-bit programs only: " << (reason)

inline unsigned long ProcessNumber() {
#ifdef _WIN32
  return static_cast<unsigned long>(::GetCurrentProcessId());
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

// A new, empty folder under the system's temporary folder, unique to this
// process, test and object; removed with everything in it when destroyed.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag = "ebook") {
    static std::atomic<unsigned> made{0};
    std::string name = tag + "-" + std::to_string(ProcessNumber()) + "-" + std::to_string(++made);
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + test->name();
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Makes `folder` the user's temporary folder while it lives ($TMPDIR on
// POSIX; TMP and TEMP, which GetTempPath reads, on Windows), then puts back
// what was there.
class TemporaryFolderOverride {
 public:
  explicit TemporaryFolderOverride(const std::filesystem::path& folder) {
#ifdef _WIN32
    for (auto& saved : saved_) {
      wchar_t value[32768];
      const DWORD n = ::GetEnvironmentVariableW(saved.name, value, 32768);
      if (n > 0 && n < 32768) saved.value = std::wstring(value, n);
      ::SetEnvironmentVariableW(saved.name, folder.c_str());
    }
#else
    if (const char* value = std::getenv("TMPDIR")) saved_ = value;
    ::setenv("TMPDIR", folder.c_str(), 1);
#endif
  }
  ~TemporaryFolderOverride() {
#ifdef _WIN32
    for (const auto& saved : saved_)
      ::SetEnvironmentVariableW(saved.name, saved.value ? saved.value->c_str() : nullptr);
#else
    if (saved_)
      ::setenv("TMPDIR", saved_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
#endif
  }
  TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
  TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

 private:
#ifdef _WIN32
  struct Saved {
    const wchar_t* name;
    std::optional<std::wstring> value;
  } saved_[2] = {{L"TMP", {}}, {L"TEMP", {}}};
#else
  std::optional<std::string> saved_;
#endif
};

// `address` with each "ebook://" (in either letter case) on this system's
// book scheme, in the same case: the tables of book addresses are written
// once for both systems.
inline std::string OnBookScheme(std::string address, std::string_view scheme) {
  for (std::size_t at = 0; at + 8 <= address.size(); ++at) {
    const std::string piece = address.substr(at, 8);
    const bool upper = piece == "EBOOK://";
    if (!upper && piece != "ebook://") continue;
    std::string replaced(scheme);
    for (char& c : replaced)
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    replaced += "://";
    address.replace(at, 8, replaced);
    at += replaced.size() - 1;
  }
  return address;
}

}  // namespace ebook::test
