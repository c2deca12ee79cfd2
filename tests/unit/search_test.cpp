/*
 * Checks the full-text search over book images built in memory: which entries are searched, what
 * counts as text, how captions are made, and how a run ends on an error or a cancel. Most tests
 * pass a query to Run and compare the outcome's hits with a fixed list or with a simpler
 * reference, either whole pages given to SearchPage or a one-by-one walk of the entries. Hits and
 * progress are also collected through SearchHooks, since callers must see the same results in the
 * same order while the search is still running. The pool tests add worker threads, so they check
 * that timing changes neither the hits nor their order. The last part compares PageReader with
 * GetEntry, byte for byte and error for error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestBook.h"
#include "container/BookImage.h"
#include "container/Inflate.h"
#include "search/FullTextSearch.h"
#include "search/PageReader.h"

namespace ebook {
namespace {

// Keeps the order of the hits, so comparing the result with a list checks the order as well as the
// set.
std::vector<std::string> Names(const SearchOutcome& outcome) {
  std::vector<std::string> names;
  for (const SearchHit& hit : outcome.hits) names.push_back(hit.name);
  return names;
}

// Each entry of the image stands for one rule: a settings entry, a picture and a lower-case name
// that must be skipped although they hold the word, pages with a missing or reversed title, a text
// file full of markup, and an empty page.
class SearchTest : public ::testing::Test {
 protected:
  SearchTest()
      : image_(test::MakeImage({
            {"INDEX.HTML",
             "<html><head><TITLE> \t Welcome <b>Home</b>\r\n</TITLE></head>"
             "<body>The Quick brown fox</body></html>"},
            {"XSE1.ORVC", "[cSettings]\nquick=1"},
            {"PICS/QUICK.GIF", "GIF89a quick"},
            {"NOTITLE.HTM", "<body>quick silver</body>"},
            {"page.html", "quick, but never found: a lower-case name"},
            {"NOTES.TXT", "QUICK notes, no markup"},
            {"BACKWARDS.HTML", "</title>quick<title>"},
            {"UMLAUT.HTM", "<title>\xC4pfel</title>\xC4PFEL"},
            {"PLAIN.TXT", "<html><body> &amp;</body></html>"},
            {"EMPTY.HTML", ""},
            {"OEBPS/CH1.XHTML",
             "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\">"
             "<head><title>Chapter</title></head><body>An EPUB page</body></html>"},
        })),
        search_(image_) {}

  // Members are initialized in the order of declaration, and search_ is built from image_, so
  // image_ has to stay first.
  BookImage image_;
  FullTextSearch search_;
};

TEST_F(SearchTest, FindsPagesInContainerOrder) {
  const struct {
    std::string query;
    std::vector<std::string> names;
  } cases[] = {
      {"quick", {"INDEX.HTML", "NOTITLE.HTM", "NOTES.TXT", "BACKWARDS.HTML"}},
      {"QUICK", {"INDEX.HTML", "NOTITLE.HTM", "NOTES.TXT", "BACKWARDS.HTML"}},
      {" \t Quick\r\n", {"INDEX.HTML", "NOTITLE.HTM", "NOTES.TXT", "BACKWARDS.HTML"}},
      {"body", {"PLAIN.TXT"}},  // markup is not text, but in a text file
      {"no markup", {"NOTES.TXT"}},
      {"home", {}},  // nor is the title
      {"quick brown", {"INDEX.HTML"}},
      {"\xC4pfel", {"UMLAUT.HTM"}},  // letters beyond ASCII fold too
      {"\xE4pfel", {"UMLAUT.HTM"}},
      {"<body>", {"PLAIN.TXT"}},  // a text file has no markup
      {"zebra", {}},
      {"settings", {}},  // internal entries are not searched
      {"epub page", {"OEBPS/CH1.XHTML"}},
      {"chapter", {}},
  };
  // Each query is checked twice, in the returned outcome and in the names reported by the hook. A
  // query without hits still counts as run, and the status keeps its plural for one hit, as in "1
  // Pages found".
  for (const auto& c : cases) {
    std::vector<std::string> reported;
    SearchHooks hooks;
    hooks.onHit = [&](const SearchHit& hit) { reported.push_back(hit.name); };
    const SearchOutcome outcome = search_.Run(c.query, hooks);
    EXPECT_TRUE(outcome.ran);
    EXPECT_FALSE(outcome.failed());
    EXPECT_EQ(Names(outcome), c.names) << c.query;
    EXPECT_EQ(reported, c.names) << c.query;
    EXPECT_EQ(outcome.Status(), std::to_string(c.names.size()) + " Pages found");
  }
}

TEST_F(SearchTest, BlankQueryDoesNothing) {
  // The last blank holds a control character between spaces, so trimming has to remove more than
  // the usual white space.
  for (const char* blank : {"", " ", " \t\r\n\x01 "}) {
    bool called = false;
    SearchHooks hooks;
    hooks.onHit = [&](const SearchHit&) { called = true; };
    hooks.onProgress = [&](std::size_t, std::size_t) { called = true; };
    const SearchOutcome outcome = search_.Run(blank, hooks);
    // This flag tells a blank query from a search that ran and found nothing; both have an empty
    // hit list.
    EXPECT_FALSE(outcome.ran);
    EXPECT_TRUE(outcome.hits.empty());
    EXPECT_FALSE(called);
  }
}

TEST_F(SearchTest, CaptionIsTheTrimmedTitleElseTheName) {
  const SearchOutcome outcome = search_.Run("quick");
  // Stops the test on a wrong count, because the lines below index the hits directly.
  ASSERT_EQ(outcome.hits.size(), 4u);
  // The caption keeps the tags inside the title and loses only the white space around it, while
  // the context is taken from the body with its markup removed.
  EXPECT_EQ(outcome.hits[0].caption, "Welcome <b>Home</b>");
  EXPECT_EQ(outcome.hits[0].context.text, "The Quick brown fox");
  EXPECT_EQ(outcome.hits[1].caption, "NOTITLE.HTM");
  EXPECT_EQ(outcome.hits[2].caption, "NOTES.TXT");
  EXPECT_EQ(outcome.hits[3].caption, "BACKWARDS.HTML");
}

// The caption comes from the first title outside comments, trimmed, and a title that is empty
// after trimming falls back to the name. A title never closed runs to the end of the text, but a
// closing tag without an opening one before it gives no title.
TEST(SearchCaption, Table) {
  const struct {
    std::string text, caption;
  } cases[] = {
      {"<title>One</title>", "One"},
      {"<TiTlE>  Mixed Case\t</tItLe>", "Mixed Case"},
      {"<title>First</title><title>Second</title>", "First"},
      {"<title></title>", "NAME.HTML"},
      {"<title> \r\n </title>", "NAME.HTML"},
      {"<title>open only", "open only"},
      {"close only</title>", "NAME.HTML"},
      {"</title>reversed<title>", "NAME.HTML"},
      {"<title >spaced tag</title >", "spaced tag"},
      {"<title>Index &#8212; Caf&eacute; &amp; Bar</title>",
       "Index \xE2\x80\x94 Caf\xC3\xA9 & Bar"},
      {"<title>\xC4pfel</title>", "\xC3\x84pfel"},  // windows-1252, shown in UTF-8
      {"<!-- <title>Old</title> -->", "NAME.HTML"},
      {"", "NAME.HTML"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FullTextSearch::CaptionOf(c.text, "NAME.HTML"), c.caption) << c.text;
  // The name used as a fallback is converted too: the single byte C4 becomes the UTF-8 pair C3 84.
  EXPECT_EQ(FullTextSearch::CaptionOf("", "\xC4.HTM"), "\xC3\x84.HTM");
}

// Pages are inflated in pieces; whatever the piece size, a word or a title
// across the pieces' boundaries is found as in the whole page, and the
// results are those of the whole pages.
TEST(SearchPieces, FindWhatTheWholePagesFind) {
  // Longer than most of the piece sizes below, so in FAR.HTML the start of the title, its end and
  // the searched word fall into different pieces.
  const std::string filler(300, '.');
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"ONE.HTML", "<title>One</title> a needle here"},
      {"CASE.HTML", "<TiTlE>  Mixed Case\t</tItLe>NEEDLE"},
      {"TWO.HTML", "<title>First</title><title>Second</title>needle"},
      {"EMPTY.HTML", "<title></title>needle"},
      {"OPEN.HTML", "<title>open only needle"},
      {"CLOSE.HTML", "close only needle</title>"},
      {"REVERSED.HTML", "</title>reversed<title> needle"},
      {"SPACED.HTML", "<title >spaced tag</title>needle"},
      {"FAR.HTML", "<title>" + filler + "far title" + filler + "</title>" + filler + "needle"},
      {"LATE.HTML", filler + filler + "<title>late</title>" + filler + "neeDle" + filler},
      {"MISS.HTML", "<title>Miss</title>" + filler + "needl e"},
      {"NONE.TXT", "no title but a needle"},
  };
  const BookImage image(test::MakeImage(pages));
  SearchOutcome whole;
  whole.ran = true;
  // A piece size one above the length of the text takes each page in one go, which gives the
  // reference for the runs in pieces. Nine of the twelve pages match: OPEN and REVERSED have the
  // word only inside an unclosed title, and MISS has it broken by a space.
  for (const auto& [name, text] : pages)
    if (auto hit = FullTextSearch::SearchPage(name, text, "needle", text.size() + 1))
      whole.hits.push_back(std::move(*hit));
  // Not in a title left open, nor in a title at all.
  ASSERT_EQ(whole.hits.size(), 9u);
  // The small sizes lie around the lengths of what has to be joined: 6 for the word, 7 for the
  // opening title tag and 8 for the closing one. 299 and 301 lie on either side of the filler's
  // length, and 4096 is more than the longest page.
  for (std::size_t piece : {1, 2, 3, 5, 6, 7, 8, 9, 13, 64, 299, 301, 4096}) {
    const SearchOutcome pieces = FullTextSearch(image, piece).Run("needle");
    // A different count ends the test here, so the loop below can use one index for both lists.
    ASSERT_EQ(pieces.hits.size(), whole.hits.size()) << "piece " << piece;
    for (std::size_t i = 0; i < whole.hits.size(); ++i) {
      EXPECT_EQ(pieces.hits[i].name, whole.hits[i].name) << "piece " << piece;
      EXPECT_EQ(pieces.hits[i].caption, whole.hits[i].caption)
          << "piece " << piece << ", " << whole.hits[i].name;
      EXPECT_EQ(pieces.hits[i].context.text, whole.hits[i].context.text)
          << "piece " << piece << ", " << whole.hits[i].name;
    }
  }
}

// Only the end of the last path part decides, so a directory with a matching extension does not
// make its file searchable, and neither does a matching extension in the middle of a name. A name
// that is nothing but the extension still counts.
TEST(SearchNames, OnlyUpperCaseHtmlAndTextExtensions) {
  const struct {
    const char* name;
    bool searched;
  } cases[] = {
      {"A.HTM", true},         {"A.HTML", true},   {"DIR/A.TXT", true}, {".HTM", true},
      {"X.Y\\A.HTM", true},    {"a.htm", false},   {"A.Html", false},   {"A.HTMLX", false},
      {"A.HTM.ORVC", false},   {"A.GIF", false},   {"HTML", false},     {"DIR.HTM\\FILE", false},
      {"DIR.HTM:FILE", false}, {"A.HTM ", false},  {"", false},         {"DIR/A.XHTML", true},
      {"A.XHT", true},         {"a.xhtml", false}, {"A.XHTM", false},   {"A.XHTML.ORVC", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FullTextSearch::IsSearchedName(c.name), c.searched) << c.name;
}

TEST(SearchDamaged, KeepsResultsSoFarAndReportsTheError) {
  // The damaged page holds the searched word too, but a page that fails to inflate must not give a
  // hit.
  std::string damaged = test::Deflate("<title>broken</title>needle");
  damaged.back() ^= 0x55;
  const BookImage image(test::ProgramBytes() + test::Entry("A.HTML", "needle one") +
                        test::Entry("B.TXT", "no match") + test::RawEntry("C.HTML", damaged) +
                        test::Entry("D.HTML", "needle after"));
  std::vector<std::string> reported;
  SearchHooks hooks;
  hooks.onHit = [&](const SearchHit& hit) { reported.push_back(hit.name); };
  const SearchOutcome outcome = FullTextSearch(image).Run("needle", hooks);
  // D.HTML would match as well; it is missing because the search ends at the first entry that
  // fails, counted in container order.
  EXPECT_EQ(Names(outcome), std::vector<std::string>{"A.HTML"});
  EXPECT_EQ(reported, std::vector<std::string>{"A.HTML"});
  EXPECT_EQ(outcome.Status(), "1 Pages found");
  ASSERT_TRUE(outcome.failed());
  EXPECT_EQ(outcome.error, "data error");
  EXPECT_EQ(outcome.failedEntry, "C.HTML");
}

TEST(SearchCancel, StopsBetweenEntriesKeepingHits) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 20; ++i) {
    std::string name = "P";
    name += std::to_string(i);
    entries.push_back({name + ".HTML", "needle"});
  }
  const BookImage image(test::MakeImage(entries));
  std::atomic<bool> cancel{false};
  std::size_t lastDone = 0, total = 0;
  SearchHooks hooks;
  hooks.cancel = &cancel;
  // Cancelling from inside the first hit makes the stopping point exact: that hit is kept,
  // progress has reached 1 of 20, and none of the other nineteen matching pages is reported.
  hooks.onHit = [&](const SearchHit&) { cancel = true; };
  hooks.onProgress = [&](std::size_t done, std::size_t all) {
    lastDone = done;
    total = all;
  };
  const SearchOutcome outcome = FullTextSearch(image).Run("needle", hooks);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(Names(outcome), std::vector<std::string>{"P0.HTML"});
  EXPECT_EQ(lastDone, 1u);
  EXPECT_EQ(total, 20u);
}

// The one-by-one walk the pooled search must match hit for hit.
SearchOutcome SearchOneByOne(const BookImage& image, std::string_view text) {
  SearchOutcome outcome;
  // A blank text normalizes to an empty query, which leaves ran false, as Run does for a blank
  // query.
  const std::string query = FullTextSearch::NormalizeQuery(text);
  outcome.ran = !query.empty();
  if (!outcome.ran) return outcome;
  for (const std::string& name : image.EntryNames()) {
    if (!FullTextSearch::IsSearchedName(name)) continue;
    std::string page;
    try {
      image.GetEntry(name, page);
    } catch (const std::exception& e) {
      outcome.error = e.what();
      outcome.failedEntry = name;
      // Stopping at the first failure while keeping the earlier hits sets the result that the
      // pooled search must give for a damaged page.
      break;
    }
    if (auto hit = FullTextSearch::SearchPage(name, page, query))
      outcome.hits.push_back(std::move(*hit));
  }
  return outcome;
}

// Many small pages, so the workers overtake each other; hits are spread,
// captions differ, and a damaged page may stand among them.
std::string ManyPages(int count, int damagedAt) {
  std::string bytes = test::ProgramBytes();
  for (int i = 0; i < count; ++i) {
    // Entries whose number is divisible by 3 get a picture's name and are not searched, so about a
    // third of the word's occurrences must not turn up.
    const std::string name = "P" + std::to_string(i) + (i % 3 ? ".HTML" : ".GIF");
    // The padding grows from 0 to 1800 characters with i % 7, so neighbouring pages take different
    // amounts of work. Page 5, for example, has 1500 characters before the word, and page 4 has
    // 1200 before a near miss.
    std::string text = "<title>page " + std::to_string(i) + "</title>" +
                       std::string(static_cast<std::size_t>(i % 7) * 300, 'x') +
                       (i % 5 == 0 || i % 11 == 0 ? "NeedLe" : "no such word: nedle");
    // Passing -1 matches no index and leaves all pages whole.
    if (i == damagedAt) {
      std::string stored = test::Deflate(text);
      stored[stored.size() / 2] ^= 0x55;
      bytes += test::RawEntry(name, stored);
    } else {
      bytes += test::Entry(name, text);
    }
  }
  return bytes;
}

TEST(SearchPool, SameResultsInTheSameOrderAsOneByOne) {
  const struct {
    const char* what;
    std::string bytes;
    const char* query;
  } cases[] = {
      {"no pages", test::ProgramBytes(), "needle"},
      {"one page", test::MakeImage({{"A.HTML", "<title>T</title>needle"}}), " NEEDLE "},
      {"many pages", ManyPages(600, -1), "needle"},
      {"no hit", ManyPages(300, -1), "absent"},
      {"damaged early", ManyPages(600, 4), "needle"},
      {"damaged in the middle", ManyPages(600, 301), "needle"},
      {"damaged last", ManyPages(600, 599), "needle"},
  };
  // The damaged numbers 4, 301 and 599 are not divisible by 3, so those pages are named .HTML and
  // really are read; on a .GIF the error would not come up and the case would test nothing.
  for (const auto& c : cases) {
    const BookImage image(c.bytes);
    const SearchOutcome expected = SearchOneByOne(image, c.query);
    // Workers finish in a different order from run to run, so each case is repeated to give a
    // mistake in ordering more chances to show.
    for (int run = 0; run < 3; ++run) {
      std::vector<std::string> reported;
      std::size_t progressCalls = 0, lastDone = 0;
      SearchHooks hooks;
      hooks.onHit = [&](const SearchHit& hit) { reported.push_back(hit.name); };
      hooks.onProgress = [&](std::size_t done, std::size_t) {
        ++progressCalls;
        EXPECT_EQ(done, lastDone + 1) << c.what;  // in order, none skipped
        lastDone = done;
      };
      const SearchOutcome outcome = FullTextSearch(image).Run(c.query, hooks);
      ASSERT_EQ(outcome.hits.size(), expected.hits.size()) << c.what;
      for (std::size_t i = 0; i < expected.hits.size(); ++i) {
        EXPECT_EQ(outcome.hits[i].name, expected.hits[i].name) << c.what;
        EXPECT_EQ(outcome.hits[i].caption, expected.hits[i].caption) << c.what;
      }
      EXPECT_EQ(reported, Names(expected)) << c.what;
      EXPECT_EQ(outcome.error, expected.error) << c.what;
      EXPECT_EQ(outcome.failedEntry, expected.failedEntry) << c.what;
      EXPECT_EQ(outcome.failed(), !expected.error.empty()) << c.what;
      EXPECT_FALSE(outcome.cancelled);
    }
  }
}

// A cancel from another thread (the window closing) ends a long search while
// it waits for pages, keeping a prefix of the results. The search is held at
// its 100th entry until the other thread has cancelled, so the cancel always
// lands midway and a search that ignored it would run to the end.
TEST(SearchPool, CancelFromAnotherThreadStopsTheSearch) {
  const BookImage image(ManyPages(4000, -1));
  // A full run without hooks gives the list of which the cancelled run must return the beginning.
  const SearchOutcome all = FullTextSearch(image).Run("needle");
  std::atomic<bool> cancel{false};
  std::atomic<std::size_t> done{0};
  SearchHooks hooks;
  hooks.cancel = &cancel;
  hooks.onProgress = [&](std::size_t entries, std::size_t) {
    // The count has to be published before the wait below: the other thread waits for 100 here
    // before it cancels, so storing it afterwards would leave both threads waiting forever.
    done = entries;
    while (entries >= 100 && !cancel) std::this_thread::yield();
  };
  std::thread canceller([&] {
    while (done < 100) std::this_thread::yield();
    cancel = true;
  });
  const SearchOutcome outcome = FullTextSearch(image).Run("needle", hooks);
  // Joining comes before the checks, because a failed ASSERT leaves the function, and destroying a
  // thread that is still joinable ends the whole program.
  canceller.join();
  EXPECT_TRUE(outcome.cancelled);
  ASSERT_LT(outcome.hits.size(), all.hits.size());
  for (std::size_t i = 0; i < outcome.hits.size(); ++i)
    EXPECT_EQ(outcome.hits[i].name, all.hits[i].name);
}

// The window lowers the workers' priority through this hook: it runs once on
// each worker, never on the calling thread, and a hook that fails changes
// nothing found.
TEST(SearchPool, WorkerStartHookRunsOnEachWorkerOnly) {
  const BookImage image(ManyPages(300, -1));
  const SearchOutcome expected = SearchOneByOne(image, "needle");
  for (const bool fails : {false, true}) {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    SearchHooks hooks;
    hooks.onWorkerStart = [&] {
      {
        // Workers can enter the hook at the same time, so adding to the shared list needs the
        // lock.
        std::lock_guard lock(mutex);
        threads.push_back(std::this_thread::get_id());
      }
      if (fails) throw std::runtime_error("no such priority");
    };
    const SearchOutcome outcome = FullTextSearch(image).Run("needle", hooks);
    EXPECT_EQ(Names(outcome), Names(expected)) << fails;
    ASSERT_FALSE(threads.empty());
    // Both checks below need sorted ids: unique finds only equal neighbours, and binary_search
    // works only on a sorted range.
    std::sort(threads.begin(), threads.end());
    EXPECT_EQ(std::unique(threads.begin(), threads.end()), threads.end()) << "twice on a thread";
    EXPECT_FALSE(std::binary_search(threads.begin(), threads.end(), std::this_thread::get_id()));
  }
}

// The search reads pages through one reused stream and buffer per worker;
// page after page, large or small, whole or damaged, it must yield exactly
// what GetEntry yields: the same bytes or the same error.
TEST(SearchPageReader, ReadsWhatGetEntryReads) {
  std::string varied;  // larger than the first buffer
  // The numbers repeat only after 10007 steps, about 49,000 bytes, which is farther back than
  // deflate's 32 KB window reaches, so the entry stays large when stored too. i gets to about
  // 61,000, which keeps the product well within an int.
  for (int i = 0; varied.size() < 300000; ++i) varied += std::to_string(i * 7919 % 10007) + ' ';
  const std::string repetitive(3000000, 'a');  // many times its stored size
  const std::string stored = test::Deflate("<title>t</title>body");
  std::string damaged = stored;
  damaged[damaged.size() / 2] ^= 0x55;
  std::string badCheck = stored;
  badCheck.back() ^= 1;
  const BookImage image(test::ProgramBytes() + test::Entry("VARIED.HTML", varied) +
                        test::Entry("SMALL.HTML", "tiny") + test::Entry("RUN.TXT", repetitive) +
                        test::Entry("EMPTY.HTML", "") + test::RawEntry("DAMAGED.HTML", damaged) +
                        test::RawEntry("TRUNCATED.HTML", stored.substr(0, stored.size() - 3)) +
                        test::RawEntry("BADCHECK.HTML", badCheck) +
                        test::RawEntry("NOTHING.HTML", "") +
                        test::RawEntry("TRAILING.HTML", stored + "trailing bytes") +
                        test::Entry("AFTER.HTM", "after the errors"));
  // The order matters: good entries follow the failing ones, and the large and small pages come
  // again at the end, so anything left over from an earlier read would show up as a difference.
  const struct {
    const char* name;
    const char* error;  // the error GetEntry raises too: "" for none, null for any
  } cases[] = {
      {"VARIED.HTML", ""},
      {"SMALL.HTML", ""},
      {"RUN.TXT", ""},
      {"EMPTY.HTML", ""},
      {"DAMAGED.HTML", nullptr},
      {"TRUNCATED.HTML", "buffer error"},
      {"BADCHECK.HTML", "data error"},
      {"NOTHING.HTML", "buffer error"},
      {"TRAILING.HTML", ""},
      {"AFTER.HTM", ""},
      {"MISSING.HTML", ""},
      {"VARIED.HTML", ""},
      {"SMALL.HTML", ""},
  };
  // One reader serves all the cases; a new one for each would hide state carried from page to
  // page.
  PageReader reader(image);
  for (const auto& c : cases) {
    std::string expected, expectedError;
    try {
      image.GetEntry(c.name, expected);
    } catch (const InflateError& e) {
      expectedError = e.what();
    }
    // With a null error the exact message is left open, because a flipped byte in the middle can
    // break the stream in different ways, but some error must occur.
    if (c.error)
      EXPECT_EQ(expectedError, c.error) << c.name;
    else
      EXPECT_FALSE(expectedError.empty()) << c.name;
    std::string read, error;
    try {
      // The text is copied at once, since the reader uses its buffer again for the next page.
      read = std::string(reader.Read(c.name));
    } catch (const InflateError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, expectedError) << c.name;
    // Compared as a plain condition so that a failure prints the two sizes and not up to three
    // million characters.
    EXPECT_TRUE(read == expected) << c.name << ": " << read.size() << " bytes, not "
                                  << expected.size();
  }
}

TEST(SearchEmptyBook, FindsNothing) {
  // One image has no bytes at all and the other has a program without entries; in both the search
  // counts as run, with zero hits and no error.
  for (const std::string& bytes : {std::string(), test::ProgramBytes()}) {
    const BookImage image(bytes);
    const SearchOutcome outcome = FullTextSearch(image).Run("x");
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.Status(), "0 Pages found");
  }
}

}  // namespace
}  // namespace ebook
