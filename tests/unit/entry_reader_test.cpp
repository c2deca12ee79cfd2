#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TestBook.h"
#include "TestPlatform.h"
#include "container/BookImage.h"
#include "container/EntryReader.h"
#include "container/Inflate.h"
#include "delivery/BookAddress.h"
#include "delivery/PageProtocolRegistry.h"
#include "delivery/PageRequest.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::string content;
  std::string error;  // "" when the entry was whole
};

Outcome Whole(const BookImage& image, std::string_view name) {
  Outcome out;
  try {
    image.GetEntry(name, out.content);
  } catch (const InflateError& e) {
    out.error = e.what();
  }
  return out;
}

// The content in reads of `size` bytes; the bytes before an error are kept.
Outcome Streamed(const BookImage& image, std::string_view name, std::size_t size) {
  Outcome out;
  try {
    auto reader = EntryReader::Open(image, name);
    if (!reader) return out;
    std::string piece(size, '\0');
    while (const std::size_t n = reader->Read(piece.data(), size)) out.content.append(piece, 0, n);
    EXPECT_TRUE(reader->finished());
    EXPECT_EQ(reader->delivered(), out.content.size());
  } catch (const InflateError& e) {
    out.error = e.what();
  }
  return out;
}

// Content that crosses many input slices and does not compress much.
std::string Varied(std::size_t size) {
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < size) text += std::to_string(rng() % 100000) + (rng() % 9 ? " " : "\n");
  text.resize(size);
  return text;
}

// The entries every reading is checked on: sound ones of every size, and
// damage at the start, in the middle and at the end of the stored data.
std::vector<std::pair<std::string, std::string>> Cases() {
  const std::string varied = Varied(600'000);
  const std::string stored = test::Deflate(varied);
  std::string damagedMiddle = stored;
  damagedMiddle[damagedMiddle.size() / 2] ^= 0x55;
  std::string nuls(3'000'000, '\0');
  for (std::size_t i = 0; i < nuls.size(); i += 65537) nuls[i] = 'x';
  return {{"SOUND.HTM", stored},
          {"EMPTY.HTM", test::Deflate("")},
          {"ONE.HTM", test::Deflate("x")},
          {"NULS.BIN", test::Deflate(nuls)},
          {"TRAILING.HTM", stored + "bytes after the stream"},
          {"TRUNCATED.HTM", stored.substr(0, stored.size() - 3)},
          {"CUT.HTM", stored.substr(0, stored.size() / 2)},
          {"MIDDLE.HTM", damagedMiddle},
          {"HEADER.HTM", "not zlib at all"},
          {"NOTHING.HTM", ""}};
}

std::string ImageOf(const std::vector<std::pair<std::string, std::string>>& cases) {
  std::string image = test::ProgramBytes();
  for (const auto& [name, stored] : cases) image += test::RawEntry(name, stored);
  return image;
}

// Whatever the read size, the reader yields GetEntry's bytes and errors, from
// memory and from the file.
TEST(EntryReader, ReadsGiveTheWholeEntrysBytesAndErrors) {
  const auto cases = Cases();
  const std::string bytes = ImageOf(cases);
  const fs::path path =
      fs::temp_directory_path() / ("entry-reader-" + std::to_string(test::ProcessNumber()));
  std::ofstream(path, std::ios::binary) << bytes;
  BookImage file;
  file.OpenFile(path);
  const BookImage memory(bytes);
  for (const BookImage* image : {&memory, static_cast<const BookImage*>(&file)}) {
    for (const auto& [name, stored] : cases) {
      const Outcome whole = Whole(*image, name);
      for (const std::size_t size : {std::size_t{1}, std::size_t{4093}, std::size_t{1} << 20}) {
        if (size == 1 && whole.content.size() > 100'000) continue;  // slow, and nothing new
        SCOPED_TRACE(name + " in reads of " + std::to_string(size) +
                     (image == &file ? " from the file" : " from memory"));
        const Outcome streamed = Streamed(*image, name, size);
        EXPECT_EQ(streamed.error, whole.error);
        // Damage may inflate to wrong bytes before it is found; sound data never.
        if (whole.error.empty()) {
          EXPECT_TRUE(streamed.content == whole.content) << streamed.content.size() << " bytes";
        }
      }
    }
  }
  EXPECT_EQ(EntryReader::Open(memory, "MISSING.HTM"), nullptr);
  // A reader keeps reading after its image is gone and after the file was
  // cut short: what it can no longer read is damage, not a crash.
  auto reader = EntryReader::Open(file, "SOUND.HTM");
  const auto span = file.LocateStored("SOUND.HTM");
  ASSERT_GT(span->size, 200'000u);
  file.Clear();
  fs::resize_file(path, span->offset + 100'000);
  std::string piece(1 << 16, '\0');
  EXPECT_THROW(while (reader->Read(piece.data(), piece.size())){}, InflateError);
  EXPECT_GT(reader->delivered(), 0u);
  fs::remove(path);
}

TEST(EntryReader, ContentBeyondTheLimitIsRefused) {
  const BookImage image(test::MakeImage({{"BIG.HTM", std::string(5000, 'z')}}));
  auto reader = EntryReader::Open(image, "BIG.HTM", 4000);
  std::string text;
  EXPECT_THROW(reader->ReadInto(text, 10000), InflateError);
  EXPECT_LE(text.size(), 4000u);
  reader = EntryReader::Open(image, "BIG.HTM", 5000);
  text.clear();
  EXPECT_TRUE(reader->ReadInto(text, 10000));
  EXPECT_TRUE(text == std::string(5000, 'z'));
}

// A reply that takes only so much whole leaves the rest to be read as the
// engine asks: together they are the entry; damage before the cut fails the
// reply, damage after it fails the reading.
TEST(EntryReader, PageReplyKeepsWhatItDoesNotTakeWhole) {
  const auto cases = Cases();
  const BookImage image(ImageOf(cases));
  PageProtocolRegistry registry;
  registry.RegisterPageProtocol();
  const std::size_t upTo = 100'000;
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    const Outcome whole = Whole(image, name);
    PageReply reply = AnswerPageRequest(image, registry, std::string(kBookPrefix) + name, upTo);
    if (reply.status == PageReply::Status::kFailed) {
      EXPECT_EQ(reply.error, whole.error);
      EXPECT_LT(whole.content.size(), upTo);
      continue;
    }
    ASSERT_EQ(reply.status, PageReply::Status::kServed);
    EXPECT_LE(reply.bytes.size(), upTo);
    EXPECT_EQ(reply.rest != nullptr, reply.bytes.size() == upTo);
    std::string content = reply.bytes, error;
    std::string piece(8192, '\0');
    try {
      while (reply.rest)
        if (const std::size_t n = reply.rest->Read(piece.data(), piece.size()))
          content.append(piece, 0, n);
        else
          break;
    } catch (const InflateError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, whole.error);
    if (whole.error.empty()) {
      EXPECT_TRUE(content == whole.content) << content.size() << " bytes";
    }
  }
  // The type is told from the first bytes when the name tells nothing.
  const PageReply nuls =
      AnswerPageRequest(image, registry, std::string(kBookPrefix) + "NULS.BIN", upTo);
  EXPECT_EQ(nuls.mimeType,
            AnswerPageRequest(image, registry, std::string(kBookPrefix) + "NULS.BIN").mimeType);
}

}  // namespace
}  // namespace ebook
