// A CHM's own data, beside its files (names beginning "/#", "/$" or "::"):
//   /#SYSTEM  a 4-byte version, then records: code (2 bytes), length (2
//             bytes), data; code 0 the contents file, 1 the index file, 2
//             the default topic, 3 the title, each a text ended by NUL.
// Sitemap links ("Local") name a file relative to the sitemap, or inside
// the CHM after "::" ("ms-its:help.chm::/page.htm"); folders may be
// separated by backslashes.

#include "ChmBook.h"

#include <chm_lib.h>

#include <algorithm>
#include <map>
#include <memory>

#include "ChmDirectory.h"
#include "EpubContents.h"
#include "common/AsciiText.h"
#include "common/ByteReader.h"
#include "common/FileIo.h"
#include "common/TextEncoding.h"
#include "common/Utf8Path.h"
#include "html/HtmlSitemap.h"

namespace ebook::tool {

namespace {

using ChmHandle = std::unique_ptr<chmFile, void (*)(chmFile*)>;

struct SystemData {
  std::string contents, index, home, title;
};

std::string Read(chmFile* chm, chmUnitInfo& unit) {
  std::string bytes(unit.length, '\0');
  const LONGINT64 got =
      bytes.empty()
          ? 0
          : chm_retrieve_object(chm, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                static_cast<LONGINT64>(unit.length));
  if (got != static_cast<LONGINT64>(unit.length))
    throw ImportError(std::string("the CHM is damaged: ") + unit.path + " cannot be read");
  return bytes;
}

std::string AsUtf8(std::string text) {
  text = text.substr(0, text.find('\0'));
  return IsValidUtf8(text) ? text : Windows1252ToUtf8(text);
}

SystemData ReadSystemData(chmFile* chm) {
  SystemData data;
  chmUnitInfo unit;
  if (chm_resolve_object(chm, "/#SYSTEM", &unit) != CHM_RESOLVE_SUCCESS || unit.length > (1u << 20))
    return data;
  const std::string bytes = Read(chm, unit);
  ByteReader reader(bytes);
  for (std::uint64_t at = 4; at + 4 <= bytes.size();) {
    const auto code = reader.UnsignedAt(at, 2);
    const auto length = reader.UnsignedAt(at + 2, 2);
    if (at + 4 + length > bytes.size()) break;
    std::string* field = code == 0   ? &data.contents
                         : code == 1 ? &data.index
                         : code == 2 ? &data.home
                         : code == 3 ? &data.title
                                     : nullptr;
    if (field) *field = AsUtf8(bytes.substr(at + 4, length));
    at += 4 + length;
  }
  return data;
}

// chmlib takes a buffer of the compressed blocks' size, as the reset table
// says, for every block it inflates; compilers write 32 KB.
void CheckCompressedBlocks(chmFile* chm) {
  chmUnitInfo unit;
  if (chm_resolve_object(chm,
                         "::DataSpace/Storage/MSCompressed/Transform/"
                         "{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable",
                         &unit) != CHM_RESOLVE_SUCCESS ||
      unit.length < 0x28 || unit.length > kMaxImportedBytes)
    return;
  unit.length = 0x28;
  const std::string table = Read(chm, unit);
  ByteReader reader(table);
  if (reader.UnsignedAt(0x20, 8) > (1u << 20))
    throw ImportError("the CHM is damaged: its compressed blocks are too large");
}

struct Listing {
  std::vector<chmUnitInfo> units;
  std::uint64_t total = 0;
  std::string refusal;
};

int OnUnit(chmFile*, chmUnitInfo* unit, void* context) {
  auto* listing = static_cast<Listing*>(context);
  const std::string path = unit->path;
  if (path.empty() || path.back() == '/') return CHM_ENUMERATOR_CONTINUE;
  // Each length is the file's own word: bound it before adding, so the sum cannot wrap.
  listing->total += std::min<std::uint64_t>(unit->length, kMaxImportedBytes + 1);
  if (path[0] != '/' || !IsInsidePath(path.substr(1)))
    listing->refusal = "the CHM holds '" + path + "', a name that leaves it";
  else if (listing->units.size() >= kMaxImportedFiles || listing->total > kMaxImportedBytes)
    listing->refusal = "the CHM would unpack to more than " +
                       std::to_string(kMaxImportedBytes >> 20) + " MB or " +
                       std::to_string(kMaxImportedFiles) + " files";
  if (!listing->refusal.empty()) return CHM_ENUMERATOR_FAILURE;
  listing->units.push_back(*unit);
  return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

namespace {

// A sitemap's "Local" as a contents target, with the path it names.
std::string ChmTarget(const std::string& sitemap, std::string local, std::string& path) {
  for (char& c : local)
    if (c == '\\') c = '/';
  if (const std::size_t inside = local.find("::"); inside != std::string::npos)
    local = local.substr(inside + 2);
  if (local.empty() || local[0] != '/') return ContentsTarget(sitemap, local, path);
  const std::size_t start = local.find_first_not_of('/');
  return start == std::string::npos ? std::string() : ContentsTarget("", local.substr(start), path);
}

// The sitemap file the system data names, else the first of that extension.
const ImportedFile* FindSitemap(const std::map<std::string, ImportedFile>& sitemaps,
                                std::string named, const char* extension) {
  if (!named.empty() && named[0] == '/') named.erase(0, 1);
  if (auto found = sitemaps.find(AsciiUpper(named)); !named.empty() && found != sitemaps.end())
    return &found->second;
  for (const auto& [entry, file] : sitemaps)
    if (entry.ends_with(extension)) return &file;
  return nullptr;
}

// The contents as the sitemap nests them; a link to a file the CHM lacks
// makes a heading.
void ReadContents(const std::string& sitemap, const std::string& text, ImportedBook& book) {
  std::map<std::string, std::string> files;  // entry name -> path
  for (const ImportedFile& f : book.files) files.emplace(EntryOf(f.path), f.path);
  std::vector<ContentsLine> lines;
  std::vector<std::string> missing;
  const std::vector<SitemapItem> items = ReadSitemap(text);
  if (items.empty()) book.warnings.push_back(sitemap + ": no contents read from it");
  for (const SitemapItem& item : items) {
    std::string path;
    ContentsLine line{item.depth, item.name, ""};
    if (!item.locals.empty()) line.target = ChmTarget(sitemap, item.locals.front(), path);
    if (const auto f = files.find(EntryOf(path)); !path.empty() && f != files.end()) {
      book.readingOrder.push_back(f->second);
    } else if (!line.target.empty()) {
      const std::string entry = line.target.substr(0, line.target.find('#'));
      if (std::find(missing.begin(), missing.end(), entry) == missing.end())
        missing.push_back(entry);
      line.target.clear();
    }
    lines.push_back(line);
  }
  if (!missing.empty()) book.warnings.push_back(MissingLinksWarning(missing, "CHM"));
  book.contents = FormatContentsLines(lines);
}

// One "KEYWORD<TAB>PAGE" line per page of a keyword, sub keywords indented
// two spaces a level.
void ReadKeywordIndex(const std::string& sitemap, const std::string& text, ImportedBook& book) {
  for (const SitemapItem& item : ReadSitemap(text)) {
    const std::string keyword =
        std::string(2 * std::min<std::size_t>(item.depth, 50), ' ') + CollapseBlanks(item.name);
    if (item.locals.empty()) book.keywordIndex += keyword + "\t\n";
    for (const std::string& local : item.locals) {
      std::string path;
      book.keywordIndex += keyword + "\t" + ChmTarget(sitemap, local, path) + "\n";
    }
  }
}

// The default topic when the CHM has it, else the first page of the contents.
std::string HomeOf(const ImportedBook& book, const std::string& topic) {
  std::string path;
  const std::string entry = ChmTarget("", "/" + topic, path);
  for (const ImportedFile& f : book.files)
    if (!topic.empty() && EntryOf(f.path) == entry.substr(0, entry.find('#'))) return f.path;
  if (!book.readingOrder.empty()) return book.readingOrder.front();
  for (const ImportedFile& f : book.files) {
    const std::string upper = AsciiUpper(f.path);
    if (upper.ends_with(".HTM") || upper.ends_with(".HTML")) return f.path;
  }
  return {};
}

}  // namespace

ImportedBook ReadChm(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(file, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec))
    throw ImportError("cannot open " + Utf8Of(file));
  CheckChmDirectory(ReadRegularFile(file, kMaxImportedBytes));
  ChmHandle chm(chm_open(Utf8Of(file).c_str()), chm_close);
  if (!chm) throw ImportError("not a compiled HTML Help file, or a damaged one");
  CheckCompressedBlocks(chm.get());
  Listing listing;
  chm_enumerate(chm.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, OnUnit, &listing);
  if (!listing.refusal.empty()) throw ImportError(listing.refusal + "; nothing was written");
  if (listing.total > kRatioFreeBytes && listing.total / kMaxRatio > size)
    throw ImportError("the CHM would unpack to " + std::to_string(listing.total) + " bytes from " +
                      std::to_string(size) + ": it is a decompression bomb or damaged");
  const SystemData system = ReadSystemData(chm.get());
  ImportedBook book;
  std::map<std::string, ImportedFile> sitemaps;  // by entry name
  for (chmUnitInfo& unit : listing.units) {
    ImportedFile f{std::string(unit.path + 1), Read(chm.get(), unit)};
    const std::string entry = EntryOf(f.path);
    if (entry.ends_with(".HHC") || entry.ends_with(".HHK"))
      sitemaps[entry] = std::move(f);
    else
      AddFile(book, std::move(f));
  }
  if (const ImportedFile* hhc = FindSitemap(sitemaps, system.contents, ".HHC"))
    ReadContents(hhc->path, hhc->content, book);
  if (const ImportedFile* hhk = FindSitemap(sitemaps, system.index, ".HHK"))
    ReadKeywordIndex(hhk->path, hhk->content, book);
  book.title = CollapseBlanks(system.title);
  book.home = HomeOf(book, system.home);
  if (book.home.empty()) throw ImportError("the CHM holds no HTML page");
  return book;
}

}  // namespace ebook::tool
