// Characters of the visible text that take more than a byte: character
// references ("&name;", "&#233;", "&#xE9;") and UTF-8 or windows-1252
// characters beyond ASCII, read so that one may be split between two pieces.

#include <algorithm>

#include "common/TextEncoding.h"
#include "search/HtmlReferences.h"
#include "search/VisibleText.h"

namespace ebook {

namespace {

// No name in the table is longer; a longer one may still start with a
// legacy name ("&copyright" is "©right").
constexpr std::size_t kLongestName = 10;
constexpr std::uint32_t kBeyondUnicode = 0x110000;

bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::uint32_t Grow(std::uint32_t value, std::uint32_t base, int digit) {
  return std::min(value * base + static_cast<std::uint32_t>(digit), kBeyondUnicode);
}

// Whether `bytes` are the start of a UTF-8 character that more bytes could
// complete.
bool IsUnfinishedUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
  if (bytes.size() >= length) return false;
  for (std::size_t i = 1; i < bytes.size(); ++i)
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return false;
  return true;
}

}  // namespace

// A byte of 0x80 or more: a UTF-8 character, or a windows-1252 one.
const char* VisibleText::Character(const char* p, const char* end) {
  const std::string_view rest(p, static_cast<std::size_t>(end - p));
  std::size_t length = 0;
  if (const auto cp = NextCodePoint(rest, length)) {
    Emit(*cp);
    return p + length;
  }
  if (IsUnfinishedUtf8(rest)) {
    carry_.assign(rest);
    return end;
  }
  Emit(CodePointOf1252(static_cast<unsigned char>(*p)));
  return p + 1;
}

// The rest of a character begun at the end of the previous piece.
const char* VisibleText::CarriedCharacter(const char* p, const char* end) {
  const std::size_t carried = carry_.size();
  const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(end - p), 4 - carried);
  std::string joined = carry_;
  joined.append(p, take);
  std::size_t length = 0;
  if (const auto cp = NextCodePoint(joined, length)) {
    carry_.clear();
    Emit(*cp);
    return p + (length - carried);
  }
  if (take == static_cast<std::size_t>(end - p) && IsUnfinishedUtf8(joined)) {
    carry_ = std::move(joined);
    return end;
  }
  FlushCarry();
  return p;
}

// Bytes held back that never became UTF-8 are windows-1252 characters.
void VisibleText::FlushCarry() {
  std::string carried;
  carried.swap(carry_);
  for (char byte : carried) Emit(CodePointOf1252(static_cast<unsigned char>(byte)));
}

bool VisibleText::IsUnseen(char32_t cp) { return cp == 0xAD || cp == 0x200B || cp == 0xFEFF; }

bool VisibleText::IsBlankCharacter(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\f' || cp == '\r' || cp == 0xA0;
}

void VisibleText::Emit(char32_t cp) {
  if (!sink_ || IsUnseen(cp)) return;
  if (IsBlankCharacter(cp)) {
    sink_->Blank();
    return;
  }
  utf8_.clear();
  AppendUtf8(utf8_, cp);
  sink_->Put(utf8_.data(), utf8_.size());
}

void VisibleText::PutAscii(std::string_view text) {
  if (sink_ && !text.empty()) sink_->Put(text.data(), text.size());
}

const char* VisibleText::Reference(const char* p, const char* end) {
  for (; p < end; ++p) {
    const char c = *p;
    switch (ref_) {
      case Ref::kStart:
        if (c != '#' && !IsAlphanumeric(c)) return EndReference(p);
        ref_ = c == '#' ? Ref::kNumber : Ref::kName;
        refText_.push_back(c);
        break;
      case Ref::kNumber:
        if (c == 'x' || c == 'X') {
          ref_ = Ref::kHexStart;
          refText_.push_back(c);
        } else if (c >= '0' && c <= '9') {
          ref_ = Ref::kDecimal;
          refValue_ = static_cast<std::uint32_t>(c - '0');
        } else {
          return EndReference(p);
        }
        break;
      case Ref::kHexStart:
      case Ref::kHex:
        if (HexDigit(c) < 0) return EndReference(p);
        refValue_ = ref_ == Ref::kHexStart ? 0 : refValue_;
        refValue_ = Grow(refValue_, 16, HexDigit(c));
        ref_ = Ref::kHex;
        break;
      case Ref::kDecimal:
        if (c < '0' || c > '9') return EndReference(p);
        refValue_ = Grow(refValue_, 10, c - '0');
        break;
      case Ref::kName:
        if (!IsAlphanumeric(c) || refText_.size() > kLongestName) return EndReference(p);
        refText_.push_back(c);
        break;
      case Ref::kNone:
        return p;
    }
  }
  return p;
}

// The reference ends before `p` (null at the page's end); a ";" there
// belongs to it. What names no character stays as it was written.
const char* VisibleText::EndReference(const char* p) {
  const bool semicolon = p && *p == ';';
  const Ref state = ref_;
  ref_ = Ref::kNone;
  if (state == Ref::kHex || state == Ref::kDecimal) {
    Emit(NumericCharacter(refValue_));
    return semicolon ? p + 1 : p;
  }
  if (state != Ref::kName) {
    PutAscii(refText_);  // "&", "&#", "&#x"
    return p;
  }
  const std::string_view name = std::string_view(refText_).substr(1);
  if (semicolon) {
    if (const auto cp = NamedCharacter(name)) {
      Emit(*cp);
      return p + 1;
    }
  }
  if (const auto legacy = LegacyPrefix(name)) {
    Emit(legacy->cp);
    PutAscii(name.substr(legacy->length));
    return p;
  }
  PutAscii(refText_);
  return p;
}

}  // namespace ebook
