// The search matches what a reader sees on a page: these tables hold pages
// whose word is only in markup, only behind a reference, split across the
// pieces the page is inflated in, or in another letter case.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "search/FullTextSearch.h"
#include "search/VisibleText.h"

namespace ebook {
namespace {

// Every piece size from one byte up, and one piece for the whole page.
const std::vector<std::size_t> kPieceSizes = {1, 2, 3, 4, 5, 7, 11, 16, 64, 1 << 20};

// Feeds the page piece by piece into one reader, which has to carry half a tag, reference or
// character over to the next call. Finish settles what is still held at the end, such as "&eacute"
// without its semicolon. The last piece may be shorter, as substr stops at the end of the page.
std::string VisibleOf(const std::string& page, std::size_t piece) {
  VisibleText reader;
  std::string text;
  for (std::size_t at = 0; at < page.size(); at += piece)
    reader.Feed(std::string_view(page).substr(at, piece), text);
  reader.Finish(text);
  return text;
}

// Inline tags vanish without a trace, while block tags, line breaks and table cells part words
// with one blank. Script, style and title contents are left out. A textarea keeps its tags as text
// but decodes references, and xmp keeps both as written. Unknown references stay as typed, and
// numbers that name no valid character become U+FFFD.
TEST(VisibleText, IsWhatTheReaderSees) {
  const struct {
    const char* page;
    const char* text;
  } cases[] = {
      {"<p>One</p><p>two</p>", "One two"},
      {"<b>bold</b>face and <a href='x'>link</a>ed", "boldface and linked"},
      {"a <!-- hidden --> b<!---->c<!-->d", "a bcd"},
      {"<!-- a > b -- > c -->shown", "shown"},
      {"x<script>if (a<b) document.write('</p>')</script>y", "xy"},
      {"x<SCRIPT type=\"t\">var s = '</scripts>';</Script >y", "xy"},
      {"x<style>p { content: \"<b>\" }</style>y", "xy"},
      {"<head><title>Title only</title></head><body>text</body>", "text"},
      {"<img alt=\"picture words\" src=\"a>b.gif\">after", "after"},
      {"<a title='it > is' href=x>in</a>", "in"},
      {"<p class=a>b</p>", "b"},
      {"&lt;body&gt; &amp; &quot;q&quot; &apos;a&apos;", "<body> & \"q\" 'a'"},
      {"caf&eacute; caf&#233; caf&#xE9; caf&#XE9;",
       "caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9"},
      {"&copy2024 &notit; &ampx &amp",
       "\xC2\xA9"
       "2024 \xC2\xACit; &x &"},
      {"&nosuch; & && &# &#x; &#;", "&nosuch; & && &# &#x; &#;"},
      {"&#150; &#0; &#x110000; &#xD800;", "\xE2\x80\x93 \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
      {"  lots \r\n\t of\f  blanks  ", "lots of blanks"},
      {"non&nbsp;breaking&#160;space hy&shy;phen", "non breaking space hyphen"},
      {"a < b, c <3 d", "a < b, c <3 d"},
      {"<?xml version='1.0'?><!DOCTYPE html>doc</>x", "docx"},
      {"one<br>two<td>three</td>four", "one two three four"},
      {"<textarea>a <b> &amp; c</textarea>", "a <b> & c"},
      {"<xmp><b>&amp;</b></xmp>", "<b>&amp;</b>"},
      {"<noscript>no</noscript>yes", "yes"},
      {"caf\xC3\xA9 \xE9t\xE9", "caf\xC3\xA9 \xC3\xA9t\xC3\xA9"},  // UTF-8, then windows-1252
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\xEF\xBB\xBFpage", "page"},
      {"plain text file", "plain text file"},
      {"end<b", "end"},  // an unfinished tag is no text
      {"end &eacute", "end \xC3\xA9"},
  };
  for (const auto& c : cases)
    for (std::size_t piece : kPieceSizes)
      EXPECT_EQ(VisibleOf(c.page, piece), c.text) << c.page << " in pieces of " << piece;
}

// Pages made of the pieces of markup most likely to be split badly: read
// in pieces of any size, each gives the text and title it gives whole.
TEST(VisibleText, AnyPiecesReadAsTheWholePage) {
  static const char* const kParts[] = {"<",        ">",    "</",   "&",     "#",  "x",      "amp",
                                       "eacute",   "copy", ";",    "12",    "E9", "script", "title",
                                       "textarea", "p",    "b",    "!--",   "--", "-",      "=",
                                       "\"",       "'",    " ",    "\n",    "a",  "\xC3",   "\xA9",
                                       "\xE2\x80", "\x94", "\xE9", "style", "!",  "?"};
  // A fixed seed makes the same 400 pages on each run, so a failure can be repeated. It must not
  // be zero, because the shifts and XORs below would then yield zero for ever.
  std::uint64_t seed = 0x2545F4914F6CDD1Dull;
  for (int page = 0; page < 400; ++page) {
    std::string text;
    for (int part = 0; part < 60; ++part) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      text += kParts[seed % std::size(kParts)];
    }
    // The page fed in one call is the reference. No expected text is written down, so this shows
    // that the cuts do not matter, not that the text is right.
    VisibleText whole;
    std::string wholeText;
    whole.Feed(text, wholeText);
    whole.Finish(wholeText);
    for (std::size_t piece : {1, 2, 3, 5}) {
      VisibleText reader;
      std::string pieces;
      for (std::size_t at = 0; at < text.size(); at += piece)
        reader.Feed(std::string_view(text).substr(at, piece), pieces);
      reader.Finish(pieces);
      // Stops at the first difference and prints the page, since one bad split would probably fail
      // on many pages.
      ASSERT_EQ(pieces, wholeText) << text << " in pieces of " << piece;
      ASSERT_EQ(reader.title(), whole.title()) << text << " in pieces of " << piece;
    }
  }
}

TEST(VisibleText, TitleIsDecodedAndTrimmed) {
  // Only the first title outside comments and scripts counts. Tags inside it are plain text,
  // references are decoded, and a run of blanks and line breaks shrinks to one blank. A title that
  // is never closed runs to the end of the page.
  const struct {
    const char* page;
    const char* title;
  } cases[] = {
      {"<title> Index &#8212; Caf&eacute;\r\n Guide </title>",
       "Index \xE2\x80\x94 Caf\xC3\xA9 Guide"},
      {"<TITLE>a <b> c</TITLE>", "a <b> c"},
      {"<title>First</title><title>Second</title>", "First"},
      {"<!-- <title>no</title> --><title>yes</title>", "yes"},
      {"<script>'<title>no</title>'</script>", ""},
      {"<title></title>", ""},
      {"<title>open to the end", "open to the end"},
      {"no title at all", ""},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : kPieceSizes) {
      VisibleText reader;
      std::string text;
      for (std::size_t at = 0; at < std::string_view(c.page).size(); at += piece)
        reader.Feed(std::string_view(c.page).substr(at, piece), text);
      // Needed before the title is read: for the title left open, only the end of the page tells
      // that it is complete.
      reader.Finish(text);
      EXPECT_EQ(reader.title(), c.title) << c.page << " in pieces of " << piece;
    }
  }
}

// The matcher as the search runs it: whether each page is found, in pieces
// of every size.
TEST(VisibleTextSearch, FindsWhatTheReaderSees) {
  // Page and query may differ in encoding and case and still match, as both are brought to one
  // form. References are decoded in the page only, so the query "at&amp;t" does not find a page
  // showing AT&T. An inline tag does not break a word, but a paragraph does.
  const struct {
    const char* page;
    const char* query;
    bool found;
  } cases[] = {
      {"<body class=\"needle\">hay</body>", "needle", false},  // markup only
      {"<a href=\"needle.htm\">hay</a>", "needle", false},
      {"<p>body text</p>", "body", true},
      {"<body>text</body>", "body", false},
      {"<!-- needle -->hay", "needle", false},
      {"<script>var needle;</script><style>.needle{}</style>hay", "needle", false},
      {"<title>needle</title>hay", "needle", false},
      {"ne<b>ed</b>le", "needle", true},
      {"ne<p>edle", "needle", false},
      {"&lt;body&gt;", "<body>", true},
      {"caf&eacute;", "caf\xC3\xA9", true},
      {"caf&#xE9;", "caf\xE9", true},  // the query in windows-1252
      {"AT&amp;T", "at&t", true},
      {"AT&amp;T", "at&amp;t", false},
      {"foo\n  bar", "foo bar", true},
      {"foo</td><td>bar", "foo bar", true},
      {"foo&nbsp;bar", "foo bar", true},
      {"foo bar", "foo  \t bar", true},
      {"\xC4PFEL", "\xC3\xA4pfel", true},  // windows-1252 page, UTF-8 query
      {"\xC3\x84PFEL", "\xE4pfel", true},  // and the other way round
      {"&Eacute;T&Eacute;", "\xC3\xA9t\xC3\xA9", true},
      {"\xC5\x92UVRE", "\xC5\x93uvre", true},  // Œ and œ
      {"STRASSE",
       "stra\xC3\x9F"
       "e",
       false},  // ß has no capital of one letter
      {"QUICK", "quick", true},
  };
  for (const auto& c : cases) {
    // SearchPage is given the query already normalized, so that step runs once per case and not
    // once per piece size.
    const std::string query = FullTextSearch::NormalizeQuery(c.query);
    for (std::size_t piece : kPieceSizes) {
      const auto hit = FullTextSearch::SearchPage("A.HTM", c.page, query, piece);
      EXPECT_EQ(hit.has_value(), c.found) << c.page << " / " << c.query << ", pieces of " << piece;
    }
  }
}

// The context line: the first match with text around it, cut at blanks and
// marked where text is left out.
TEST(VisibleTextSearch, ContextAroundTheFirstMatch) {
  std::string words;
  // Numbered words show exactly where the context is cut: it starts at the whole word35 and ends
  // after word11, with an ellipsis on each side.
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  const struct {
    std::string page, query, context, match;
  } cases[] = {
      {"<p>A short <b>needle</b> page.</p>", "needle", "A short needle page.", "needle"},
      {"<p>" + words + "NEEDLE " + words + "</p>", "needle",
       "\xE2\x80\xA6word35 word36 word37 word38 word39 NEEDLE word0 word1 word2 word3 word4 "
       "word5 word6 word7 word8 word9 word10 word11\xE2\x80\xA6",
       "NEEDLE"},
      {"first NEEDLE then needle", "needle", "first NEEDLE then needle", "NEEDLE"},
      {"caf&Eacute; au lait", "caf\xC3\xA9", "caf\xC3\x89 au lait", "caf\xC3\x89"},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : kPieceSizes) {
      // The match is reported in the page's own letter case, though the comparison ignores case:
      // the query "needle" gives back "NEEDLE".
      const auto hit = FullTextSearch::SearchPage("A.HTM", c.page,
                                                  FullTextSearch::NormalizeQuery(c.query), piece);
      ASSERT_TRUE(hit) << c.page;
      const MatchContext& context = hit->context;
      EXPECT_EQ(context.text, c.context) << "pieces of " << piece;
      // Checks the end first, because the cut below relies on both offsets lying inside the text.
      // They count bytes, not letters: the accented match is four letters long but takes five
      // bytes.
      ASSERT_LE(context.matchEnd, context.text.size());
      EXPECT_EQ(context.text.substr(context.matchBegin, context.matchEnd - context.matchBegin),
                c.match)
          << "pieces of " << piece;
    }
  }
}

TEST(VisibleTextSearch, QueryIsReadLikeThePage) {
  // The encoding is judged from the bytes: C3 89 is valid UTF-8, while C9 followed by T is not and
  // is read as windows-1252. Both end up as the same lower-case UTF-8. Control characters count as
  // blanks, so a query made of nothing else becomes empty.
  const struct {
    const char* typed;
    const char* query;
  } cases[] = {
      {"  Foo \t\r\n  BAR  ", "foo bar"},
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},  // UTF-8
      {"\xC9T\xC9", "\xC3\xA9t\xC3\xA9"},          // windows-1252
      {"a\xC2\xA0"
       "b",
       "a b"},
      {" \t\x01 ", ""},
      {"\x01x\x02", "x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FullTextSearch::NormalizeQuery(c.typed), c.query) << c.typed;
}

}  // namespace
}  // namespace ebook
