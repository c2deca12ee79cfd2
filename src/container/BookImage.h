#pragma once
// The book image: a viewer executable followed by its book container.
//
// Container format: a plain concatenation of entries, nothing before, between
// or after them. Each entry is
//   "#1!#"  name  0xB6  stored-data  "!2!#"  name
// where stored-data is one zlib stream (RFC 1950) of the entry's content.
// Names are upper case with "/" between folder levels; names ending in ".ORVC"
// are internal entries (settings, splash, pictures, contents).
//
// Lookups follow first-occurrence rules: the stored data starts after the first
// occurrence of the start key ("#1!#" + NAME + 0xB6) and ends at the first
// occurrence of the end key ("!2!#" + NAME, matched as a prefix, so an earlier
// entry whose name begins with NAME shadows it). The image is indexed once when
// assigned, so a lookup is a probe plus the inflate rather than two scans, and
// yields exactly what the scans yield.
//
// An image opened from a file is not kept in memory: the index is built from
// a read-only mapping that is dropped afterwards, and each lookup reads only
// its entry's bytes with positioned reads. A file that shrank while open
// gives short reads, which surface as damaged entries.
//
// The container starts at the executable's overlay (found from the ELF or PE
// headers). For an image of no known format, the walk skips the first start
// marker, the viewer's own copy of the marker text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// The marker texts, defined once in the program (see Markers.cpp).
extern const char kStartMarker[];  // "#1!#"
extern const char kEndMarker[];    // "!2!#"
inline constexpr unsigned char kNameTerminator = 0xB6;
inline constexpr std::size_t kMarkerSize = 4;

// Where the container of an executable image starts: the byte after the ELF or
// PE program bytes (the overlay), or nullopt for an image of unknown format.
std::optional<std::uint64_t> FindOverlay(std::string_view image);

class BookImage {
 public:
  BookImage();
  explicit BookImage(std::string bytes);
  ~BookImage();
  BookImage(BookImage&&) noexcept;
  BookImage& operator=(BookImage&&) noexcept;

  // Replaces the image and rebuilds the index.
  void Assign(std::string bytes);
  // Opens the book file `path` and indexes it without keeping its bytes.
  // Throws std::system_error naming the file when it cannot be read.
  void OpenFile(const std::filesystem::path& path);
  void Clear();

  bool empty() const { return size_ == 0; }
  std::uint64_t size() const { return size_; }
  // Up to `count` bytes from `offset`; fewer when the image ends (or its
  // file shrank) first.
  std::string ReadBytes(std::uint64_t offset, std::uint64_t count) const;
  // The whole image (a copy for a file-backed image).
  std::string AllBytes() const { return ReadBytes(0, size_); }

  // First byte of the container: the overlay for ELF/PE images, else 0.
  std::uint64_t ContainerStart() const;
  // The executable's program bytes: everything before the container. For an
  // image of unknown format, everything before the first start marker after
  // the viewer's own marker copy (or the whole image when there is none).
  std::string ProgramBytes() const;

  // Where an entry's stored bytes stand in the image.
  struct StoredSpan {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    bool operator==(const StoredSpan&) const = default;
  };
  // The stored bytes of the entry `name` (any letter case), or nullopt when
  // its start key does not occur. Empty when the end key is missing or
  // stands before the data.
  std::optional<StoredSpan> LocateStored(std::string_view name) const;
  // The same by the plain double scan of the whole image (the reference the
  // index must agree with).
  std::optional<StoredSpan> LocateStoredByScan(std::string_view name) const;
  // The stored (compressed) bytes themselves.
  std::optional<std::string> FindStored(std::string_view name) const;
  std::optional<std::string> FindStoredByScan(std::string_view name) const;

  // The stored bytes an inflate of the entry `name` starts from, nullopt when
  // it is missing. Raises InflateError when they cannot be whole: stored data
  // longer than any entry may inflate to (refused before it is read, so a
  // 32-bit program never wraps its length), or fewer bytes than the index
  // promised (the file shrank).
  std::optional<std::string> ReadStoredEntry(std::string_view name) const;

  // Sets `text` to the entry's inflated content and returns true; a missing
  // entry returns false and leaves `text` untouched. Damaged stored data, or
  // fewer stored bytes than the index promised, raises InflateError.
  bool GetEntry(std::string_view name, std::string& text) const;

  // The entry walk: the names of the container's entries in container order,
  // trimmed; a start marker without a terminator after it yields no name.
  std::vector<std::string> EntryNames() const;

  // Per walk position: the name and where its start marker stands.
  struct WalkItem {
    std::string name;
    std::uint64_t markerPos;
  };
  std::vector<WalkItem> Walk() const;

  // The walk's name of the last entry when the image ends inside it (no end
  // marker follows its own start marker: a book file cut short), else "".
  std::string EntryCutShort() const;

 private:
  friend class EntryReader;
  struct Index;
  struct Source;
  void Build(std::string_view image);
  std::uint64_t ScanFrom(std::uint64_t from, std::string_view key) const;

  std::uint64_t size_ = 0;
  std::shared_ptr<const Source> source_;  // shared with entry readers
  std::unique_ptr<Index> index_;
};

}  // namespace ebook
