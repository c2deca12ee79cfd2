#pragma once
// Folders the system provides, and folder operations whose safe form differs
// between systems.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace ebook {

// The user's temporary folder in UTF-8, ending in a separator ($TMPDIR when
// it is an absolute path to a folder, else /tmp; on Windows the folder
// GetTempPath names).
std::string TemporaryFolder();

// Makes $TMPDIR name the folder TemporaryFolder() chose, for the libraries
// and helper programs that read it themselves (the web engine compiles its
// rules there). Call before any thread starts; nothing to do on Windows.
void SettleTemporaryFolder();

// The per-user folder for settings ($XDG_CONFIG_HOME when absolute, else
// $HOME/.config; on Windows %APPDATA%). Never a shared folder such as /tmp.
std::filesystem::path UserConfigFolder();

// Creates `path` as a new folder only its owner can enter; an existing folder
// (or anything else standing there) is never reused: `error` is then
// std::errc::file_exists.
bool CreatePrivateFolder(const std::filesystem::path& path, std::error_code& error);

// Makes `alias` a second name for the existing file `target` (a symbolic
// link). False where it cannot be made.
bool CreateAlias(const std::filesystem::path& target, const std::filesystem::path& alias);

// True when file names that differ only in letter case name different files.
bool FileNamesAreCaseSensitive();

// True when file names are byte strings (Linux), so a name spelled in
// windows-1252 and the same name in UTF-8 are two files; false where names
// are Unicode (Windows) and a book's 8-bit name has exactly one wide form.
bool FileNamesAreBytes();

// True when the system stores `name` as one file name, exactly as written:
// not empty, not "." or "..", no "/" (and on Windows none of \ : * ? " < > |,
// no control character, no trailing dot or blank and no device name such as
// "CON" or "LPT1.TXT", which would name something else than the file).
bool IsPlainFileName(std::string_view name);

// What an "OPEN#" link's "$DRV$" stands for: the volume holding `path` (the
// drive "C:" on Windows, the mount point elsewhere), without a trailing
// separator; "" when it cannot be told.
std::string VolumeOf(const std::filesystem::path& path);

// What "$WIN$" stands for: the Windows folder ("C:\Windows"); "" elsewhere.
std::string SystemFolder();

}  // namespace ebook
