#include "container/ContainerWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "common/AsciiText.h"
#include "common/Occurrences.h"
#include "common/OrderedWork.h"
#include "container/Inflate.h"

namespace ebook {

namespace {

struct DeflateSettings {
  int level, memLevel, strategy;
};

// Zlib's default first: books are expected to start their streams with 78 9C.
constexpr DeflateSettings kSettings[] = {
    {Z_DEFAULT_COMPRESSION, 8, Z_DEFAULT_STRATEGY},
    {9, 8, Z_DEFAULT_STRATEGY},
    {1, 8, Z_DEFAULT_STRATEGY},
    {6, 8, Z_FILTERED},
    {6, 9, Z_DEFAULT_STRATEGY},
    {6, 8, Z_RLE},
    {6, 8, Z_HUFFMAN_ONLY},
    {3, 7, Z_DEFAULT_STRATEGY},
};
constexpr int kSettingCount = sizeof kSettings / sizeof kSettings[0];

std::string Compress(std::string_view content, const DeflateSettings& s) {
  z_stream zs{};
  if (deflateInit2(&zs, s.level, Z_DEFLATED, 15, s.memLevel, s.strategy) != Z_OK)
    throw PackError("cannot start zlib");
  std::string out;
  std::string_view in = content;
  char buffer[1 << 16];
  int rc;
  do {
    const uInt chunk = static_cast<uInt>(std::min<std::size_t>(in.size(), 1u << 30));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = chunk;
    const bool last = chunk == in.size();
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buffer);
      zs.avail_out = sizeof buffer;
      rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - zs.avail_out);
    } while (zs.avail_out == 0);
    in.remove_prefix(chunk - zs.avail_in);
  } while (rc != Z_STREAM_END);
  deflateEnd(&zs);
  return out;
}

// The name of an entry whose start or end key stands in the program bytes
// (the first `programSize` bytes of `image`), or "" when none does.
template <typename NameSet>
std::string KeyInProgramBytes(std::string_view image, std::size_t programSize, const NameSet& names,
                              std::size_t longest) {
  for (const char* marker : {kStartMarker, kEndMarker}) {
    const bool isStart = marker == kStartMarker;
    for (std::uint64_t at : FindAllOccurrences(image.substr(0, programSize), marker)) {
      const std::string_view tail = image.substr(at + kMarkerSize, longest + 1);
      for (std::size_t len = 1; len <= std::min(longest, tail.size()); ++len) {
        if (!names.count(tail.substr(0, len))) continue;
        if (!isStart ||
            (len < tail.size() && static_cast<unsigned char>(tail[len]) == kNameTerminator))
          return std::string(tail.substr(0, len));
      }
    }
  }
  return {};
}

struct Placed {
  std::uint64_t start, dataBegin, end;  // end: position of the end marker
};

}  // namespace

std::string EntryNameProblem(std::string_view name) {
  if (name.empty()) return "empty name";
  if (name.find(static_cast<char>(kNameTerminator)) != std::string_view::npos)
    return "name holds the byte 0xB6";
  if (static_cast<unsigned char>(name.front()) <= 32 ||
      static_cast<unsigned char>(name.back()) <= 32)
    return "name begins or ends with a blank or control character";
  if (AsciiUpper(name) != name) return "name holds lower-case letters";
  if (name.find(kStartMarker) != std::string_view::npos ||
      name.find(kEndMarker) != std::string_view::npos)
    return "name holds a marker text";
  return {};
}

namespace {

// Sorts the entries by name and refuses names a book cannot hold. A name never
// follows a longer name that begins with it: byte order puts every prefix
// first.
void SortAndCheckNames(std::vector<PackEntry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (auto problem = EntryNameProblem(entries[i].name); !problem.empty())
      throw PackError(entries[i].name + ": " + problem);
    if (i > 0 && entries[i].name == entries[i - 1].name)
      throw PackError(entries[i].name + ": two files give this entry name");
  }
}

using NameIndex = std::unordered_map<std::string_view, std::size_t>;
// Each entry's stored (deflated) data, shared with the entry that was given it.
using Stored = std::vector<std::shared_ptr<const std::string>>;

// The image of the program bytes followed by the entries with their stored
// data, and where each entry was placed.
std::string PlaceEntries(std::string_view programBytes, const std::vector<PackEntry>& entries,
                         const Stored& stored, std::vector<Placed>& placed) {
  // Sized once: growing by doubling would hold up to twice the book.
  std::size_t size = programBytes.size();
  for (std::size_t i = 0; i < entries.size(); ++i)
    size += 2 * (kMarkerSize + entries[i].name.size()) + 1 + stored[i]->size();
  std::string image;
  image.reserve(size);
  image += programBytes;
  placed.clear();
  placed.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Placed p;
    p.start = image.size();
    image += kStartMarker;
    image += entries[i].name;
    image += static_cast<char>(kNameTerminator);
    p.dataBegin = image.size();
    image += *stored[i];
    p.end = image.size();
    image += kEndMarker;
    image += entries[i].name;
    placed.push_back(p);
  }
  return image;
}

// The entries whose stored data holds a stray start marker or an end key
// that shadows a later entry's; raises PackError when the program bytes do.
std::set<std::size_t> FindCulprits(std::string_view image, std::size_t programSize,
                                   const std::vector<Placed>& placed, const NameIndex& byName,
                                   std::size_t longest) {
  // Which entry holds a position; the program bytes are "entry" npos.
  auto owner = [&](std::uint64_t pos) -> std::size_t {
    auto it = std::upper_bound(placed.begin(), placed.end(), pos,
                               [](std::uint64_t v, const Placed& p) { return v < p.start; });
    return it == placed.begin() ? std::size_t(-1) : std::size_t(it - placed.begin() - 1);
  };
  std::set<std::size_t> culprits;
  auto blame = [&](std::uint64_t pos, const std::string& what) {
    const std::size_t who = owner(pos);
    if (who == std::size_t(-1)) throw PackError("the viewer's program bytes " + what);
    culprits.insert(who);
  };

  for (std::uint64_t at :
       FindAllOccurrencesOnCores(image, kStartMarker, programSize >= 3 ? programSize - 3 : 0)) {
    const std::size_t who = owner(at);
    if (who == std::size_t(-1) || placed[who].start != at) blame(at, "hold a stray start marker");
  }
  if (const std::string key = KeyInProgramBytes(image, programSize, byName, longest); !key.empty())
    throw PackError("the viewer's program bytes hold a key of the entry " + key);
  // End markers that are not an entry's own: an end key of a later entry there shadows it.
  std::size_t next = 0;
  for (std::uint64_t at : FindAllOccurrencesOnCores(image, kEndMarker, programSize)) {
    while (next < placed.size() && placed[next].end < at) ++next;
    if (next < placed.size() && placed[next].end == at) continue;
    std::string_view tail = image.substr(at + kMarkerSize, longest);
    for (std::size_t len = 1; len <= tail.size(); ++len) {
      auto it = byName.find(tail.substr(0, len));
      if (it != byName.end() && placed[it->second].end > at) blame(at, "hold an end key");
    }
  }
  return culprits;
}

}  // namespace

namespace {

// Every entry not deflated ahead read and deflated with the first setting,
// on every core, the largest first. Each entry's bytes depend on nothing
// else, so the book is the same whatever the number of cores and the order.
Stored CompressAll(const std::vector<PackEntry>& entries, const PackProgress& progress,
                   const std::atomic<bool>* cancel) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].deflated) order.push_back(i);
  auto size = [&](std::size_t i) {
    return entries[i].load ? entries[i].sizeHint : entries[i].content.size();
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return size(a) > size(b); });
  Stored stored(entries.size());
  const std::size_t ahead = entries.size() - order.size();
  OrderedOptions options;
  options.cancel = cancel;
  RunOrdered<std::string>(
      order.size(), options,
      [&entries, &order] {
        return [&entries, &order](std::size_t k) {
          const PackEntry& e = entries[order[k]];
          return e.load ? Compress(e.load(), kSettings[0]) : Compress(e.content, kSettings[0]);
        };
      },
      [&](std::size_t k, std::string&& data) {
        stored[order[k]] = std::make_shared<const std::string>(std::move(data));
        if (progress) progress(ahead + k + 1, entries.size());
        return true;
      });
  return stored;
}

}  // namespace

Stored DeflateEntries(const std::vector<PackEntry>& entries, const std::atomic<bool>* cancel) {
  return CompressAll(entries, {}, cancel);
}

std::string BuildBookImage(std::string_view programBytes, std::vector<PackEntry> entries,
                           const PackProgress& progress) {
  SortAndCheckNames(entries);
  NameIndex byName;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    byName.emplace(entries[i].name, i);
    longest = std::max(longest, entries[i].name.size());
  }

  // Entries whose data holds a marker or a key are compressed again with the
  // next zlib setting, until none does.
  std::vector<int> setting(entries.size(), 0);
  Stored stored = CompressAll(entries, progress, nullptr);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].deflated) stored[i] = std::move(entries[i].deflated);
  std::vector<bool> dirty(entries.size(), false);
  std::vector<Placed> placed;
  for (;;) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!dirty[i]) continue;
      const PackEntry& e = entries[i];
      stored[i] =
          std::make_shared<const std::string>(e.load ? Compress(e.load(), kSettings[setting[i]])
                                                     : Compress(e.content, kSettings[setting[i]]));
      dirty[i] = false;
    }
    std::string image = PlaceEntries(programBytes, entries, stored, placed);
    const std::set<std::size_t> culprits =
        FindCulprits(image, programBytes.size(), placed, byName, longest);
    if (culprits.empty()) return image;
    for (std::size_t who : culprits) {
      dirty[who] = true;
      if (++setting[who] == kSettingCount)
        throw PackError(entries[who].name +
                        ": its data holds a marker or an end key with every zlib setting tried");
    }
  }
}

namespace {

// The checks of VerifyContainer over one image's bytes.
class ContainerCheck {
 public:
  ContainerCheck(const BookImage& image, std::string_view bytes) : image_(image), bytes_(bytes) {}

  // Checks the entry whose start marker is at `p`, which should be `expected`,
  // and whose stored data should end before `next` (the next start marker);
  // returns where the next entry should start (past the end when unknown).
  std::uint64_t CheckEntry(std::uint64_t p, std::uint64_t expected, std::uint64_t next);
  // Keys and markers outside the entries' own places.
  void CheckOutsideEntries(const std::vector<BookImage::WalkItem>& items);

  std::vector<ContainerProblem> problems;

 private:
  const BookImage& image_;
  const std::string_view bytes_;
  std::map<std::string, int> seen_;
  Inflater inflater_;
};

std::uint64_t ContainerCheck::CheckEntry(std::uint64_t p, std::uint64_t expected,
                                         std::uint64_t next) {
  const std::uint64_t unknownEnd = bytes_.size() + 1;
  const std::uint64_t nameBegin = p + kMarkerSize;
  const std::uint64_t nameEnd = bytes_.find(static_cast<char>(kNameTerminator), nameBegin);
  const std::string raw(bytes_.substr(nameBegin, nameEnd - nameBegin));
  auto report = [&](std::string what) { problems.push_back({raw, std::move(what)}); };

  if (p != expected) report("does not follow the previous entry directly");
  if (auto problem = EntryNameProblem(raw); !problem.empty()) report(problem);
  if (++seen_[raw] == 2) report("name occurs more than once");

  const std::uint64_t dataBegin = nameEnd + 1;
  std::size_t consumed = 0;
  try {
    // The data is read up to the next start marker, so each entry costs its
    // own bytes; only a stream that runs on past it (a damaged image) is read
    // again with the whole rest, which gives the same findings as always.
    const std::string_view rest = bytes_.substr(dataBegin);
    const std::string_view own = rest.substr(0, next > dataBegin ? next - dataBegin : 0);
    try {
      inflater_.Inflate(own, &consumed);
    } catch (const InflateError& e) {
      if (e.code() != Z_BUF_ERROR || own.size() == rest.size()) throw;
      inflater_.Inflate(rest, &consumed);
    }
  } catch (const InflateError& e) {
    report("stored data cannot be inflated: " + e.Reason());
    return unknownEnd;
  }
  const std::uint64_t ownEnd = dataBegin + consumed;
  const std::string endKey = std::string(kEndMarker) + raw;
  if (bytes_.compare(ownEnd, endKey.size(), endKey) != 0) {
    report("stored data is not followed by its end marker and name");
    return unknownEnd;
  }

  // The lookup by name must land on this very entry: its start key first
  // occurs here and its end key first occurs at its end.
  if (const auto stored = image_.LocateStored(raw); !stored)
    report("cannot be found by its name");
  else if (stored->offset != dataBegin)
    report("its start key occurs earlier in the image");
  else if (stored->offset + stored->size != ownEnd)
    report("its end key occurs earlier in the image");
  return ownEnd + endKey.size();
}

void ContainerCheck::CheckOutsideEntries(const std::vector<BookImage::WalkItem>& items) {
  const std::uint64_t containerStart = image_.ContainerStart();
  std::set<std::string_view> names;
  std::set<std::uint64_t> entryStarts;
  std::size_t longest = 0;
  for (const auto& item : items) {
    names.insert(item.name);
    entryStarts.insert(item.markerPos);
    longest = std::max(longest, item.name.size());
  }
  if (const std::string key = KeyInProgramBytes(bytes_, containerStart, names, longest);
      !key.empty())
    problems.push_back({key, "the program bytes hold a key of this entry"});

  for (std::uint64_t at : FindAllOccurrences(bytes_, kStartMarker, containerStart)) {
    if (!entryStarts.count(at) && !(containerStart == 0 && at == bytes_.find(kStartMarker)))
      problems.push_back({"", "stray start marker at byte " + std::to_string(at)});
  }
}

}  // namespace

std::vector<ContainerProblem> VerifyContainer(const BookImage& image) {
  // Verifying checks every byte, so it reads the whole image.
  const std::string allBytes = image.AllBytes();
  ContainerCheck check(image, allBytes);
  const auto items = image.Walk();
  std::uint64_t expected = items.empty() ? allBytes.size() : items.front().markerPos;
  if (image.ContainerStart() > 0 && !items.empty() &&
      items.front().markerPos != image.ContainerStart())
    check.problems.push_back({"", "bytes between the program and the first entry"});
  for (std::size_t i = 0; i < items.size(); ++i)
    expected = check.CheckEntry(items[i].markerPos, expected,
                                i + 1 < items.size() ? items[i + 1].markerPos : allBytes.size());
  if (!items.empty() && expected < allBytes.size())
    check.problems.push_back({"", "bytes after the last entry"});
  check.CheckOutsideEntries(items);
  return std::move(check.problems);
}

}  // namespace ebook
