#pragma once
// The text of an HTML page as a reader sees it, read as the page streams in,
// piece after piece. Markup, comments, the contents of <script>, <style> and
// the like, and the <title> (the window shows it, not the page) are left out;
// character references are decoded; runs of blanks and line breaks, and the
// breaks between blocks (paragraphs, cells, list items...), become one blank,
// with none at the start. Bytes are read as UTF-8 where they form UTF-8, else
// as windows-1252; the text comes out in UTF-8. A tag, a reference or a
// character may be split between two pieces.
//
// A small byte-driven tokenizer in the manner of HTML's, not a parse into a
// tree: it keeps pace with inflating the page, and holds no more than a
// reference or a tag name from one piece to the next.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ebook {

class VisibleText {
 public:
  // A text file (`markup` false) is shown as it stands: no tags, no
  // references, no title; only its blanks are collapsed.
  explicit VisibleText(bool markup = true);

  // Appends the visible text of the page's next bytes to `text`.
  void Feed(std::string_view bytes, std::string& text);
  // The page has ended: appends what was held back (an unfinished reference
  // or character).
  void Finish(std::string& text);
  // From now on no visible text is appended; the title is still read.
  void StopText();

  // The first <title>'s text as above (decoded, one blank between words, no
  // blank at either end), cut at kMaxTitleBytes; empty when there is none.
  std::string_view title() const;
  // Whether the first title has been read to its end (or the page ended).
  bool titleRead() const { return titleState_ == TitleState::kRead; }

  static constexpr std::size_t kMaxTitleBytes = std::size_t{64} << 10;

  // Characters a reader never sees as such: the soft hyphen, the zero-width
  // space, the byte-order mark.
  static bool IsUnseen(char32_t cp);
  // HTML's blanks and the no-break space: any run of them reads as one blank.
  static bool IsBlankCharacter(char32_t cp);

 private:
  // Where decoded characters go: one for the page's text, one for the title.
  struct Sink {
    std::string* out = nullptr;
    std::size_t limit = ~std::size_t{0};
    bool started = false;  // something was written: a blank may follow
    bool blank = false;    // a blank is due before the next character
    void Put(const char* from, std::size_t count);
    void Blank() { blank = true; }
  };
  enum class Mode : std::uint8_t {
    kText,         // the page's text
    kTagOpen,      // after "<"
    kEndTagOpen,   // after "</"
    kTagName,      // in a tag's name
    kInTag,        // among a tag's attributes
    kBeforeValue,  // after an attribute's "="
    kQuoted,       // in a quoted attribute value
    kUnquoted,     // in an unquoted attribute value
    kDeclaration,  // after "<!"
    kDeclDash,     // after "<!-"
    kComment,      // after "<!--"
    kBogus,        // "<?...>", "<!DOCTYPE...>" and the like
    kRaw,          // the contents of <script>, <title>, <textarea>...
    kRawEnd,       // maybe the end tag of those contents
  };
  // What a tag's name makes of what follows it.
  enum class Kind : std::uint8_t { kInline, kBlock, kHidden, kShown, kTextarea, kTitle };
  enum class Ref : std::uint8_t { kNone, kStart, kNumber, kHexStart, kHex, kDecimal, kName };
  enum class TitleState : std::uint8_t { kNone, kReading, kRead };

  const char* Step(const char* p, const char* end);
  const char* Characters(const char* p, const char* end);
  const char* Character(const char* p, const char* end);
  const char* CarriedCharacter(const char* p, const char* end);
  const char* TagOpen(const char* p, bool endTag);
  const char* TagName(const char* p, const char* end);
  const char* InTag(const char* p, const char* end);
  const char* Comment(const char* p, const char* end);
  const char* RawEnd(const char* p);
  const char* Reference(const char* p, const char* end);
  const char* EndReference(const char* p);
  void EndName();
  void EndTag();
  void EnterText();
  void EnterRaw();
  void Emit(char32_t cp);
  void PutAscii(std::string_view text);
  void FlushCarry();

  Mode mode_ = Mode::kText;
  Sink text_;
  Sink title_;
  Sink* sink_ = nullptr;  // where characters go now; none when they are not shown
  std::string titleText_;
  TitleState titleState_ = TitleState::kNone;
  bool textWanted_ = true;
  bool markup_;

  // The tag being read: its name lower-cased (as far as any name this
  // reader knows goes), whether it is an end tag, and what it makes.
  static constexpr std::size_t kNameRoom = 10;
  char name_[kNameRoom] = {};
  std::size_t nameLength_ = 0;
  bool endTag_ = false;
  Kind kind_ = Kind::kInline;
  char quote_ = 0;
  int dashes_ = 0;  // "-" just before, in a comment

  // Raw contents: the name of the end tag that ends them, whether they
  // hold references, and how much of "</name" has been matched (the bytes
  // are kept: if no end tag follows, they are text).
  std::string_view rawEnd_;
  bool rawReferences_ = false;
  std::string rawMatched_;

  // A reference being read: the state, the text so far, its number.
  Ref ref_ = Ref::kNone;
  std::string refText_;
  std::uint32_t refValue_ = 0;
  std::string utf8_;  // one character's bytes, on their way to a sink

  // The first bytes of a UTF-8 character whose rest is in the next piece.
  std::string carry_;
};

}  // namespace ebook
