#include "search/VisibleText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "search/TagKinds.h"

namespace ebook {

namespace {

// What a byte means among the page's text.
enum Class : std::uint8_t { kPlain, kBlank, kLess, kAmpersand, kHigh };

constexpr std::array<std::uint8_t, 256> kClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c : {'\t', '\n', '\f', '\r', ' '}) classes[c] = kBlank;
  classes['<'] = kLess;
  classes['&'] = kAmpersand;
  for (int c = 0x80; c < 0x100; ++c) classes[c] = kHigh;
  return classes;
}();

Class ClassOf(char c) { return static_cast<Class>(kClasses[static_cast<unsigned char>(c)]); }
bool IsBlank(char c) { return ClassOf(c) == kBlank; }
bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }

bool InRun(const char* p, const char* end) {
  return ClassOf(*p) == kPlain || (*p == ' ' && p + 1 < end && ClassOf(p[1]) == kPlain);
}

// The end of a run of plain bytes and lone spaces between them, from `p`.
const char* SkipRun(const char* p, const char* end) {
#if defined(__SSE2__)
  // Sixteen bytes at a time: a run stops at "<", "&", a control character
  // or a byte of 0x80 or more (all of which compare below 0x20 as signed
  // bytes), and at a space followed by one of those or another space.
  const __m128i less = _mm_set1_epi8('<');
  const __m128i ampersand = _mm_set1_epi8('&');
  const __m128i space = _mm_set1_epi8(' ');
  const auto stops = [&](__m128i v) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, less), _mm_cmpeq_epi8(v, ampersand)),
                        _mm_cmplt_epi8(v, space));
  };
  while (end - p >= 17) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i nextStops = _mm_or_si128(stops(next), _mm_cmpeq_epi8(next, space));
    const __m128i stop =
        _mm_or_si128(stops(here), _mm_and_si128(_mm_cmpeq_epi8(here, space), nextStops));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  while (p < end && InRun(p, end)) ++p;
  return p;
}

}  // namespace

void VisibleText::Sink::Put(const char* from, std::size_t count) {
  if (!out) return;
  if (blank && started && out->size() < limit) out->push_back(' ');
  blank = false;
  started = true;
  const std::size_t room = limit - std::min(limit, out->size());
  if (count > room) {
    // Cut before the character that does not fit whole.
    count = room;
    while (count > 0 && (static_cast<unsigned char>(from[count]) & 0xC0) == 0x80) --count;
  }
  out->append(from, count);
}

VisibleText::VisibleText(bool markup) : markup_(markup) {
  title_.out = &titleText_;
  title_.limit = kMaxTitleBytes;
  sink_ = &text_;
}

void VisibleText::StopText() {
  textWanted_ = false;
  text_.out = nullptr;
  if (sink_ == &text_) sink_ = nullptr;
}

std::string_view VisibleText::title() const { return titleText_; }

void VisibleText::Feed(std::string_view bytes, std::string& text) {
  if (textWanted_) text_.out = &text;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  if (!carry_.empty() && p < end) p = CarriedCharacter(p, end);
  while (p < end) p = Step(p, end);
  text_.out = nullptr;
}

void VisibleText::Finish(std::string& text) {
  if (textWanted_) text_.out = &text;
  FlushCarry();
  if (ref_ != Ref::kNone)
    EndReference(nullptr);
  else if (mode_ == Mode::kRawEnd)
    RawEnd(nullptr);
  if (titleState_ == TitleState::kReading) titleState_ = TitleState::kRead;
  text_.out = nullptr;
}

const char* VisibleText::Step(const char* p, const char* end) {
  if (ref_ != Ref::kNone) return Reference(p, end);
  switch (mode_) {
    case Mode::kText:
    case Mode::kRaw:
      return Characters(p, end);
    case Mode::kTagOpen:
      return TagOpen(p, false);
    case Mode::kEndTagOpen:
      return TagOpen(p, true);
    case Mode::kTagName:
      return TagName(p, end);
    case Mode::kInTag:
    case Mode::kBeforeValue:
    case Mode::kQuoted:
    case Mode::kUnquoted:
      return InTag(p, end);
    case Mode::kDeclaration:
      mode_ = *p == '-' ? Mode::kDeclDash : Mode::kBogus;
      return *p == '-' ? p + 1 : p;
    case Mode::kDeclDash:
      mode_ = *p == '-' ? Mode::kComment : Mode::kBogus;
      dashes_ = 2;  // "<!-->" is a whole comment, as browsers read it
      return *p == '-' ? p + 1 : p;
    case Mode::kComment:
      return Comment(p, end);
    case Mode::kBogus: {
      const void* close = std::memchr(p, '>', static_cast<std::size_t>(end - p));
      if (!close) return end;
      EnterText();
      return static_cast<const char*>(close) + 1;
    }
    case Mode::kRawEnd:
      return RawEnd(p);
  }
  return end;
}

// Text and raw contents: runs of plain bytes are copied as they stand.
const char* VisibleText::Characters(const char* p, const char* end) {
  const bool raw = mode_ == Mode::kRaw;
  const Mode afterLess = raw ? Mode::kRawEnd : Mode::kTagOpen;
  rawMatched_.clear();
  if (!sink_) {
    // Contents nobody reads: only the next "<" matters.
    if (!markup_) return end;
    const void* less = std::memchr(p, '<', static_cast<std::size_t>(end - p));
    if (!less) return end;
    mode_ = afterLess;
    return static_cast<const char*>(less) + 1;
  }
  while (p < end) {
    switch (ClassOf(*p)) {
      case kPlain: {
        // A run of words: a lone space between two plain bytes is kept as
        // it stands, so that prose goes over in few copies.
        const char* run = p;
        p = SkipRun(p + 1, end);
        sink_->Put(run, static_cast<std::size_t>(p - run));
        break;
      }
      case kBlank:
        sink_->Blank();
        ++p;
        break;
      case kLess:
        if (!markup_) {
          sink_->Put(p, 1);
          ++p;
          break;
        }
        mode_ = afterLess;
        return p + 1;
      case kAmpersand:
        if ((raw && !rawReferences_) || !markup_) {
          sink_->Put(p, 1);
          ++p;
          break;
        }
        ref_ = Ref::kStart;
        refText_.assign(1, '&');
        return p + 1;
      case kHigh:
        p = Character(p, end);
        break;
    }
  }
  return p;
}

const char* VisibleText::TagOpen(const char* p, bool endTag) {
  if (IsLetter(*p)) {
    mode_ = Mode::kTagName;
    endTag_ = endTag;
    nameLength_ = 0;
    return p;
  }
  if (endTag) {
    // "</>" is nothing; "</3" and the like are a comment.
    mode_ = *p == '>' ? Mode::kText : Mode::kBogus;
    return *p == '>' ? p + 1 : p;
  }
  if (*p == '/' || *p == '!' || *p == '?') {
    mode_ = *p == '/' ? Mode::kEndTagOpen : *p == '!' ? Mode::kDeclaration : Mode::kBogus;
    return p + 1;
  }
  PutAscii("<");  // a "<" that opens no tag is text
  mode_ = Mode::kText;
  return p;
}

const char* VisibleText::TagName(const char* p, const char* end) {
  for (; p < end; ++p) {
    const char c = *p;
    if (IsBlank(c) || c == '/' || c == '>') {
      EndName();
      mode_ = Mode::kInTag;
      return p;  // read again among the attributes
    }
    if (nameLength_ < kNameRoom) name_[nameLength_] = Lower(c);
    if (nameLength_ <= kNameRoom) ++nameLength_;
  }
  return p;
}

void VisibleText::EndName() {
  kind_ = Kind::kInline;
  if (nameLength_ > kNameRoom) return;
  if (const TagKind* found = FindTagKind(std::string_view(name_, nameLength_))) {
    kind_ = static_cast<Kind>(found->kind);
    if (!endTag_) rawEnd_ = found->name;
  }
  if (kind_ != Kind::kInline && kind_ != Kind::kHidden) text_.Blank();
}

// Attributes, up to the ">" that ends the tag: a ">" inside a quoted value
// does not.
const char* VisibleText::InTag(const char* p, const char* end) {
  while (p < end) {
    const char c = *p;
    switch (mode_) {
      case Mode::kBeforeValue:
        if (IsBlank(c)) break;
        if (c == '"' || c == '\'') {
          quote_ = c;
          mode_ = Mode::kQuoted;
          break;
        }
        mode_ = Mode::kUnquoted;
        continue;
      case Mode::kQuoted: {
        const void* close = std::memchr(p, quote_, static_cast<std::size_t>(end - p));
        if (!close) return end;
        mode_ = Mode::kInTag;
        return static_cast<const char*>(close) + 1;
      }
      case Mode::kUnquoted:
        if (IsBlank(c)) mode_ = Mode::kInTag;
        if (c != '>') break;
        [[fallthrough]];
      default:
        if (c == '>') {
          EndTag();
          return p + 1;
        }
        if (c == '=') mode_ = Mode::kBeforeValue;
        break;
    }
    ++p;
  }
  return p;
}

void VisibleText::EndTag() {
  const bool opensRaw = !endTag_ && kind_ != Kind::kInline && kind_ != Kind::kBlock;
  if (opensRaw)
    EnterRaw();
  else
    EnterText();
}

void VisibleText::EnterText() {
  mode_ = Mode::kText;
  sink_ = textWanted_ ? &text_ : nullptr;
}

void VisibleText::EnterRaw() {
  mode_ = Mode::kRaw;
  rawReferences_ = kind_ == Kind::kTextarea || kind_ == Kind::kTitle;
  sink_ = nullptr;
  if (kind_ == Kind::kShown || kind_ == Kind::kTextarea) {
    sink_ = textWanted_ ? &text_ : nullptr;
  } else if (kind_ == Kind::kTitle && titleState_ == TitleState::kNone) {
    titleState_ = TitleState::kReading;
    sink_ = &title_;
  }
}

// After a "<" in raw contents: "</name" followed by a blank, "/" or ">"
// ends them; anything else was text. At the page's end (p null) it was
// text too.
const char* VisibleText::RawEnd(const char* p) {
  const std::size_t matched = rawMatched_.size();
  bool goesOn = false;
  if (p) {
    if (matched == 0)
      goesOn = *p == '/';
    else if (matched <= rawEnd_.size())
      goesOn = Lower(*p) == rawEnd_[matched - 1];
    else if (IsBlank(*p) || *p == '/' || *p == '>') {
      if (sink_ == &title_) titleState_ = TitleState::kRead;
      endTag_ = true;
      mode_ = Mode::kInTag;
      return p;
    }
  }
  if (goesOn) {
    rawMatched_.push_back(*p);
    return p + 1;
  }
  PutAscii("<");
  PutAscii(rawMatched_);
  mode_ = Mode::kRaw;
  return p;
}

// A comment ends at the first ">" after two dashes.
const char* VisibleText::Comment(const char* p, const char* end) {
  while (p < end) {
    const char* close =
        static_cast<const char*>(std::memchr(p, '>', static_cast<std::size_t>(end - p)));
    const char* stop = close ? close : end;
    const char* dash = stop;
    while (dash > p && dash[-1] == '-') --dash;
    dashes_ = dash == p ? dashes_ + static_cast<int>(stop - dash) : static_cast<int>(stop - dash);
    if (!close) return end;
    p = close + 1;
    if (dashes_ >= 2) {
      EnterText();
      return p;
    }
    dashes_ = 0;
  }
  return p;
}

}  // namespace ebook
