#pragma once
// Reading and writing whole files. Errors are std::system_error whose text
// names the file.

#include <filesystem>
#include <string>
#include <string_view>

namespace ebook {

// The whole content of `path`.
std::string ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` to `path`, creating or truncating it (mode 0644 before the
// umask). The folder must exist.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` to a new file beside `path` with permissions `mode`, then
// renames it over `path`: readers see the old file or the new one, never a
// part. The new file is removed again when anything fails.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::filesystem::perms mode = std::filesystem::perms(0644));

}  // namespace ebook
