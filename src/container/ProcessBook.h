#pragma once
// The process's book image and the operations every other part reads the book
// through. One image per process; it is loaded from the running executable.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "container/BookImage.h"

namespace ebook {

// The process-wide book image (empty until loaded).
BookImage& TheBookImage();
// Path of the running executable (/proc/self/exe resolved).
std::filesystem::path ExecutablePath();
// Reads the running executable whole into the book image. Throws
// std::system_error naming the file when it cannot be read.
void LoadBookImage();
// Reads `path` instead (tests, ebook-tool).
void LoadBookImageFrom(const std::filesystem::path& path);
// Reads a whole file; throws std::system_error naming it on failure.
std::string ReadWholeFile(const std::filesystem::path& path);


// Puts `text` into `stream` at position 0 and rewinds it.
void StringToStream(std::string_view text, std::iostream& stream);
// Writes `text` to `path` (replacing it); an empty text writes no file. A
// relative path resolves against the viewer's folder. Throws std::system_error
// naming the file when it cannot be created or written.
void StringToFile(std::string_view text, const std::filesystem::path& path);
// The entry `name` of `image` written to `path`; a missing or empty entry
// writes no file.
void EntryToFile(const BookImage& image, std::string_view name, const std::filesystem::path& path);

}  // namespace ebook
