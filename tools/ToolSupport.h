#pragma once
// Shared pieces of ebook-tool's commands.

#include <cstdio>
#include <string>

#include "Commands.h"
#include "container/BookImage.h"

namespace ebook::tool {

// Reads the book at `path` into `image`; on failure prints one line naming the
// book and returns false (exit with kNoInput).
bool OpenBook(const std::string& path, BookImage& image);

// Prints "ebook-tool: MESSAGE" on stderr.
void Fail(const std::string& message);

// Prints the usage line of one command and returns kUsage.
int Usage(const char* synopsis);

}  // namespace ebook::tool
