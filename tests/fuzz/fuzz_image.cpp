// Arbitrary bytes as a book image: the index, every lookup and the walk must
// agree with the plain scans and never crash, hang or over-allocate.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "container/BookImage.h"
#include "container/ContainerWriter.h"
#include "container/Inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ebook::BookImage image(std::string(reinterpret_cast<const char*>(data), size));
  int checked = 0;
  for (const auto& name : image.EntryNames()) {
    if (++checked > 64) break;
    if (image.FindStored(name) != image.FindStoredByScan(name)) std::abort();
    try {
      std::string text;
      image.GetEntry(name, text);
    } catch (const ebook::InflateError&) {
    }
  }
  for (const char* probe : {"A", "", "#", "!", "XSE1.ORVC", "INDEX.HTM"})
    if (image.FindStored(probe) != image.FindStoredByScan(probe)) std::abort();
  // The entry a cut-short image ends in is the walk's last, if any.
  if (const std::string cut = image.EntryCutShort(); !cut.empty()) {
    const auto names = image.EntryNames();
    if (names.empty() || names.back() != cut) std::abort();
  }
  if (size < 4096) ebook::VerifyContainer(image);
  return 0;
}
