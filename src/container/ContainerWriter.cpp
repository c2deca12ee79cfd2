#include "container/ContainerWriter.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "common/AsciiText.h"
#include "common/Occurrences.h"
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

// Every entry read and deflated with the first setting, on every core. Each
// entry's bytes depend on nothing else, so the book is the same whatever the
// number of cores.
std::vector<std::string> CompressAll(const std::vector<PackEntry>& entries,
                                     const PackProgress& progress) {
  std::vector<std::string> stored(entries.size());
  std::vector<std::exception_ptr> failed(entries.size());
  std::atomic<std::size_t> next{0};
  std::size_t done = 0;
  std::mutex doneLock;
  auto work = [&] {
    for (std::size_t i = next++; i < entries.size(); i = next++) {
      try {
        const PackEntry& e = entries[i];
        stored[i] = e.load ? Compress(e.load(), kSettings[0]) : Compress(e.content, kSettings[0]);
      } catch (...) {
        failed[i] = std::current_exception();
      }
      if (!progress) continue;
      const std::lock_guard<std::mutex> hold(doneLock);
      progress(++done, entries.size());
    }
  };
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < std::min(cores, entries.size()); ++i) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  for (const std::exception_ptr& e : failed)  // the first failure in entry order
    if (e) std::rethrow_exception(e);
  return stored;
}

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

// Sorts the entries by name and refuses names that cannot be entries. A name
// never follows a longer name that begins with it: byte order puts every
// prefix first.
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

// The image laid out: program bytes, then each entry between its markers.
std::string LayOut(std::string_view programBytes, const std::vector<PackEntry>& entries,
                   const std::vector<std::string>& stored, std::vector<Placed>& placed) {
  std::string image(programBytes);
  placed.clear();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Placed p;
    p.start = image.size();
    image += kStartMarker;
    image += entries[i].name;
    image += static_cast<char>(kNameTerminator);
    p.dataBegin = image.size();
    image += stored[i];
    p.end = image.size();
    image += kEndMarker;
    image += entries[i].name;
    placed.push_back(p);
  }
  return image;
}

// The entries whose stored data holds a stray start marker or another
// entry's end key; throws when the program bytes hold one.
std::set<std::size_t> Culprits(std::string_view image, std::size_t programSize,
                               const std::vector<Placed>& placed,
                               const std::unordered_map<std::string_view, std::size_t>& byName,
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
       FindAllOccurrences(image, kStartMarker, programSize >= 3 ? programSize - 3 : 0)) {
    const std::size_t who = owner(at);
    if (who == std::size_t(-1) || placed[who].start != at) blame(at, "hold a stray start marker");
  }
  if (const std::string key = KeyInProgramBytes(image, programSize, byName, longest); !key.empty())
    throw PackError("the viewer's program bytes hold a key of the entry " + key);
  // End markers that are not an entry's own: an end key of a later entry there shadows it.
  std::size_t next = 0;
  for (std::uint64_t at : FindAllOccurrences(image, kEndMarker, programSize)) {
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

std::string BuildBookImage(std::string_view programBytes, std::vector<PackEntry> entries,
                           const PackProgress& progress) {
  SortAndCheckNames(entries);
  // The program bytes must not already hold a key of any entry.
  std::unordered_map<std::string_view, std::size_t> byName;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    byName.emplace(entries[i].name, i);
    longest = std::max(longest, entries[i].name.size());
  }
  // An entry whose data holds a marker or a key is deflated again with the
  // next setting until none does.
  std::vector<int> setting(entries.size(), 0);
  std::vector<std::string> stored = CompressAll(entries, progress);
  std::vector<Placed> placed;
  for (;;) {
    std::string image = LayOut(programBytes, entries, stored, placed);
    const std::set<std::size_t> culprits =
        Culprits(image, programBytes.size(), placed, byName, longest);
    if (culprits.empty()) return image;
    for (std::size_t who : culprits) {
      if (++setting[who] == kSettingCount)
        throw PackError(entries[who].name +
                        ": its data holds a marker or an end key with every zlib setting tried");
      const PackEntry& e = entries[who];
      stored[who] = e.load ? Compress(e.load(), kSettings[setting[who]])
                           : Compress(e.content, kSettings[setting[who]]);
    }
  }
}

std::vector<ContainerProblem> VerifyContainer(const BookImage& image) {
  std::vector<ContainerProblem> problems;
  // Verifying checks every byte, so it reads the whole image.
  const std::string allBytes = image.AllBytes();
  const std::string_view bytes = allBytes;
  const std::uint64_t containerStart = image.ContainerStart();
  const auto items = image.Walk();
  std::set<std::uint64_t> entryStarts;
  std::map<std::string, int> seen;
  std::uint64_t expected = items.empty() ? bytes.size() : items.front().markerPos;
  if (image.ContainerStart() > 0 && !items.empty() && items.front().markerPos != containerStart)
    problems.push_back({"", "bytes between the program and the first entry"});

  for (const auto& item : items) {
    const std::uint64_t p = item.markerPos;
    entryStarts.insert(p);
    const std::uint64_t nameBegin = p + kMarkerSize;
    const std::uint64_t nameEnd = bytes.find(static_cast<char>(kNameTerminator), nameBegin);
    const std::string raw(bytes.substr(nameBegin, nameEnd - nameBegin));
    auto report = [&](std::string what) { problems.push_back({raw, std::move(what)}); };

    if (p != expected) report("does not follow the previous entry directly");
    if (auto problem = EntryNameProblem(raw); !problem.empty()) report(problem);
    if (++seen[raw] == 2) report("name occurs more than once");

    const std::uint64_t dataBegin = nameEnd + 1;
    std::size_t consumed = 0;
    try {
      Inflate(bytes.substr(dataBegin), &consumed);
    } catch (const InflateError& e) {
      report(std::string("stored data cannot be inflated: ") + e.what());
      expected = bytes.size() + 1;  // the entry's end is unknown
      continue;
    }
    const std::uint64_t ownEnd = dataBegin + consumed;
    const std::string endKey = std::string(kEndMarker) + raw;
    if (bytes.compare(ownEnd, endKey.size(), endKey) != 0) {
      report("stored data is not followed by its end marker and name");
      expected = bytes.size() + 1;
      continue;
    }
    expected = ownEnd + endKey.size();

    // The lookup by name must land on this very entry: its start key first
    // occurs here and its end key first occurs at its end.
    const auto stored = image.LocateStored(raw);
    if (!stored) {
      report("cannot be found by its name");
      continue;
    }
    const std::uint64_t foundBegin = stored->offset;
    if (foundBegin != dataBegin)
      report("its start key occurs earlier in the image");
    else if (foundBegin + stored->size != ownEnd)
      report("its end key occurs earlier in the image");
  }
  if (!items.empty() && expected < bytes.size())
    problems.push_back({"", "bytes after the last entry"});

  std::set<std::string_view> names;
  std::size_t longest = 0;
  for (const auto& item : items) {
    names.insert(item.name);
    longest = std::max(longest, item.name.size());
  }
  if (const std::string key = KeyInProgramBytes(bytes, containerStart, names, longest);
      !key.empty())
    problems.push_back({key, "the program bytes hold a key of this entry"});

  for (std::uint64_t at : FindAllOccurrences(bytes, kStartMarker, containerStart)) {
    if (!entryStarts.count(at) && !(containerStart == 0 && at == bytes.find(kStartMarker)))
      problems.push_back({"", "stray start marker at byte " + std::to_string(at)});
  }
  return problems;
}

}  // namespace ebook
