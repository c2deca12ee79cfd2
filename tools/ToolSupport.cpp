/*
 * Opens books, prints errors and usage lines, turns exceptions into exit codes and draws a
 * progress line. Each failure goes to stderr, so stdout stays free for a command's own output. A
 * command that catches an exception passes it to FailWith, which prints through Fail and picks the
 * code from the exception's dynamic type.
 */
#include "ToolSupport.h"

#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/ContainerWriter.h"
#include "container/Inflate.h"
#include "navigation/ContentsOutline.h"
#include "platform/RunningProgram.h"

namespace ebook::tool {

bool OpenBook(const std::string& path, BookImage& image) {
  try {
    image.OpenFile(PathFromUtf8(path));
    return true;
  } catch (const std::exception& e) {
    Fail(std::string("cannot open book: ") + e.what());
    return false;
  }
}

void Fail(const std::string& message) { std::fprintf(stderr, "ebook-tool: %s\n", message.c_str()); }

int Usage(const char* synopsis) {
  std::fprintf(stderr, "usage: ebook-tool %s\n", synopsis);
  return kUsage;
}

int ExitCodeFor(const std::exception& error) {
  if (dynamic_cast<const InflateError*>(&error)) return kDamaged;
  if (dynamic_cast<const PackError*>(&error) || dynamic_cast<const OutlineError*>(&error))
    return kUsage;
  return kNoInput;
}

int FailWith(const std::string& message, const std::exception& error) {
  Fail(message);
  return ExitCodeFor(error);
}

TerminalProgress::TerminalProgress(const char* label, const char* unit)
    : label_(label),
      unit_(unit),
      terminal_(StandardErrorIsTerminal()),
      start_(std::chrono::steady_clock::now()) {}

TerminalProgress::~TerminalProgress() {
  // Redraws end without a line break, so one is added here, but only if something was drawn.
  if (shown_) std::fputc('\n', stderr);
}

void TerminalProgress::operator()(std::size_t done, std::size_t total) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < std::chrono::seconds(1)) return;
  // Limits redraws to one per 100 ms, yet lets the last count through: 40 ms after a redraw, 57 of
  // 200 is dropped but 200 of 200 is shown.
  if (shown_ && done != total && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  shown_ = true;
  std::fprintf(stderr, "\r%s: %zu of %zu %s", label_, done, total, unit_);
}

}  // namespace ebook::tool
