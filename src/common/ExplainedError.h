#pragma once
// An error whose what() is a text fixed elsewhere (zlib's "buffer error")
// and that can also say what went wrong in this system's own words, for the
// boxes and messages a reader or author sees.

#include <string>

namespace ebook {

class ExplainedError {
 public:
  virtual ~ExplainedError() = default;
  // A sentence or two naming what is wrong and what it means.
  virtual std::string Explained() const = 0;
};

}  // namespace ebook
