/*
 * Builds books in memory from lists of PackEntry and reads them back through BookImage and
 * VerifyContainer, or compares two whole books byte for byte. An entry may hold its content whole,
 * bring a function that loads it, or carry data that DeflateEntries compressed beforehand, and the
 * comparisons require the same book from each. Names and program bytes that would clash with the
 * entry keys must end in a PackError. The last two tests bypass the writer: they hand
 * VerifyContainer images joined from raw pieces and search its problems by entry and text.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>

#include "TestBook.h"
#include "container/ContainerWriter.h"

namespace ebook {
namespace {

const std::string kProgram = test::ProgramBytes();

TEST(ContainerWriter, BuildsABookEveryLookupReads) {
  // The end key of INDEX.HTM, "!2!#INDEX.HTM", is also the beginning of the one for INDEX.HTML.
  // Stored in the order given here, the shorter name's key would first turn up at the longer
  // entry, which is the "shadowed" case further down, so the writer has to put INDEX.HTM first.
  std::vector<PackEntry> entries = {{"INDEX.HTML", "long"},
                                    {"INDEX.HTM", "short"},
                                    {"XSE1.ORVC", "[cSettings]"},
                                    {"EMPTY.TXT", ""},
                                    // Content that holds both marker texts stays readable.
                                    {"MARKERS.TXT", "a #1!# b !2!#INDEX.HTM c"}};
  const BookImage image(BuildBookImage(kProgram, entries));
  for (const auto& e : entries) {
    // Starting from a non-empty text makes EMPTY.TXT prove that GetEntry clears the string, not
    // just that it returns true.
    std::string text = "unset";
    ASSERT_TRUE(image.GetEntry(e.name, text)) << e.name;
    EXPECT_EQ(text, e.content) << e.name;
  }
  EXPECT_EQ(image.EntryNames(), (std::vector<std::string>{"EMPTY.TXT", "INDEX.HTM", "INDEX.HTML",
                                                          "MARKERS.TXT", "XSE1.ORVC"}));
  EXPECT_TRUE(VerifyContainer(image).empty());
}

TEST(ContainerWriter, ReadsLoadedEntriesWhenCompressingAndTellsProgress) {
  // Sources are read on the deflating threads.
  std::atomic<int> reads{0};
  std::vector<PackEntry> entries;
  for (const char* name : {"B.HTM", "A.HTM", "C.HTM"})
    entries.emplace_back(name, std::function<std::string()>([&reads, name] {
                           ++reads;
                           return std::string("page ") + name;
                         }));
  std::vector<std::pair<std::size_t, std::size_t>> told;
  // The vector has no lock, unlike the atomic counter above, so this relies on progress calls that
  // do not overlap and whose count rises by one each time.
  const BookImage image(BuildBookImage(kProgram, entries, [&](std::size_t done, std::size_t total) {
    told.emplace_back(done, total);
  }));
  EXPECT_EQ(reads.load(), 3) << "each source read once when nothing needs compressing again";
  std::string text;
  ASSERT_TRUE(image.GetEntry("A.HTM", text));
  EXPECT_EQ(text, "page A.HTM");
  EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(ContainerWriter, TheBookIsTheSameWhateverOrderTheEntriesAreCompressedIn) {
  // Size hints only order the work, the largest first: true hints, false
  // ones and contents given whole make the same book.
  enum class Given { kTrueHints, kFalseHints, kWhole };
  auto entries = [](Given given) {
    std::vector<PackEntry> out;
    for (int i = 0; i < 40; ++i) {
      const std::string content(static_cast<std::size_t>(i) * 997, static_cast<char>('a' + i % 26));
      const std::string name = "P" + std::to_string(i) + ".HTM";
      // True hints grow with i, from 0 to 39 * 997 = 38883, while the false ones fall from 40 to
      // 1, so the two runs ask for opposite orders. The loader captures content by value because
      // the string ends with its loop pass.
      if (given == Given::kWhole)
        out.emplace_back(name, content);
      else
        out.emplace_back(name, std::function<std::string()>([content] { return content; }),
                         given == Given::kTrueHints ? content.size() : 40 - i);
    }
    return out;
  };
  const std::string book = BuildBookImage(kProgram, entries(Given::kWhole));
  EXPECT_EQ(BuildBookImage(kProgram, entries(Given::kTrueHints)), book);
  EXPECT_EQ(BuildBookImage(kProgram, entries(Given::kFalseHints)), book);
}

TEST(ContainerWriter, EntriesDeflatedAheadMakeTheSameBook) {
  // A packer deflates its pages while it checks them and hands the data
  // over; some entries, or none (deflating stopped at once), may come so.
  std::vector<PackEntry> entries;
  for (int i = 0; i < 30; ++i)
    entries.emplace_back("P" + std::to_string(i) + ".HTM",
                         std::string(static_cast<std::size_t>(i) * 1499, 'a' + i % 26) + "#1!#");
  const std::string book = BuildBookImage(kProgram, entries);
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "deflated");
    const std::atomic<bool> stop{stopped};
    const auto deflated = DeflateEntries(entries, &stop);
    ASSERT_EQ(deflated.size(), entries.size());
    std::vector<PackEntry> ahead = entries;
    // Only the even entries get their data ahead; BuildBookImage must deflate the odd ones itself.
    // When stopped, the even ones receive empty results and have to be deflated there too.
    for (std::size_t i = 0; i < ahead.size(); i += 2) ahead[i].deflated = deflated[i];
    if (stopped) {
      EXPECT_TRUE(std::none_of(deflated.begin(), deflated.end(), [](const auto& d) { return d; }));
    }
    EXPECT_EQ(BuildBookImage(kProgram, ahead), book);
  }
}

TEST(ContainerWriter, RejectsBadNames) {
  // Byte 0xB6 closes the name in a start key such as "#1!#A.HTM\xB6", so a name holding it would
  // end early, and a name holding "#1!#" would look like the start of another entry.
  const char* bad[] = {"lower.htm", " LEAD.HTM", "TRAIL.HTM ", "", "A\xB6.HTM", "A#1!#B"};
  for (const char* name : bad)
    EXPECT_THROW(BuildBookImage(kProgram, {{name, "x"}}), PackError) << name;
  EXPECT_THROW(BuildBookImage(kProgram, {{"A.HTM", "1"}, {"A.HTM", "2"}}), PackError);
}

TEST(ContainerWriter, RejectsProgramBytesHoldingAKey) {
  // The program bytes come first in the image, so a key for A.HTM inside them would be met before
  // the entry's own. The end key and the start key are each tried.
  EXPECT_THROW(BuildBookImage(kProgram + "!2!#A.HTM", {{"A.HTM", "x"}}), PackError);
  EXPECT_THROW(BuildBookImage(kProgram + "#1!#A.HTM\xB6", {{"A.HTM", "x"}}), PackError);
}

TEST(ContainerWriter, VerifyNamesEachBrokenGuarantee) {
  using test::Entry;
  using test::RawEntry;
  const struct {
    const char* label;
    std::string image;
    std::string entry;
    std::string what;
  } cases[] = {
      {"shadowed", test::MakeImage({{"INDEX.HTML", "l"}, {"INDEX.HTM", "s"}}), "INDEX.HTM",
       "its end key occurs earlier in the image"},
      {"duplicate", test::MakeImage({{"A.HTM", "1"}, {"A.HTM", "2"}}), "A.HTM",
       "name occurs more than once"},
      {"lower case", test::MakeImage({{"a.htm", "1"}}), "a.htm", "name holds lower-case letters"},
      {"damaged", kProgram + RawEntry("D.HTM", "not zlib"), "D.HTM",
       "stored data cannot be inflated: it is corrupt (zlib: data error)"},
      {"stray marker", kProgram + Entry("A.HTM", "a") + "#1!#", "", "stray start marker at byte"},
  };
  for (const auto& c : cases) {
    const auto problems = VerifyContainer(BookImage(c.image));
    bool found = false;
    // A problem fits when its text starts with the expected words, which leaves the byte offset
    // after "stray start marker at byte" open. Further problems in the same image do not fail the
    // case.
    for (const auto& p : problems) found |= p.entry == c.entry && p.what.rfind(c.what, 0) == 0;
    EXPECT_TRUE(found) << c.label;
  }
}

TEST(ContainerWriter, VerifyReadsAStreamOnPastAMarkerInsideIt) {
  // Stored without compression, the data shows a start marker: the walk
  // takes it for the next entry, yet A's stream runs on past it to A's end.
  const std::string content = "x#1!#B.HTM\xB6y";
  // Level 0 makes zlib copy the content verbatim, which keeps the marker visible in the stored
  // data. The size goes in as the buffer's capacity and comes back as the length used, hence the
  // resize.
  uLongf size = compressBound(content.size());
  std::string stored(size, '\0');
  compress2(reinterpret_cast<Bytef*>(stored.data()), &size,
            reinterpret_cast<const Bytef*>(content.data()), content.size(), 0);
  stored.resize(size);
  const auto problems = VerifyContainer(BookImage(kProgram + test::RawEntry("A.HTM", stored)));
  std::vector<std::string> seen;
  for (const auto& p : problems) seen.push_back(p.entry + ": " + p.what);
  EXPECT_EQ(
      std::count(seen.begin(), seen.end(), "B.HTM: does not follow the previous entry directly"),
      1);
  for (const auto& s : seen) EXPECT_NE(s.rfind("A.HTM:", 0), 0u) << s;
}

}  // namespace
}  // namespace ebook
