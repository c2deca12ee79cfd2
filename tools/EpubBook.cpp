// An EPUB is a zip archive:
//   mimetype                 "application/epub+zip"
//   META-INF/container.xml   <rootfile full-path="OPF"> names the package file
//   META-INF/encryption.xml  files that are encrypted; only font mangling is undone
//   OPF (the package)        <metadata> dc:title, dc:creator, dc:description,
//                            dc:identifier; <manifest> <item id href media-type
//                            properties>; <spine toc=NCXID> <itemref idref>
//   the navigation document  the manifest item with properties "nav" (EPUB 3)
//   the NCX                  the spine's toc item (EPUB 2)
// Links inside the package files are relative to the file that holds them.

#include "EpubBook.h"

#include <map>
#include <memory>
#include <set>

#include "EpubContents.h"
#include "FontObfuscation.h"
#include "XmlTree.h"
#include "ZipArchive.h"
#include "common/AsciiText.h"
#include "html/HtmlPage.h"

namespace ebook::tool {

namespace {

constexpr char kContainer[] = "META-INF/container.xml";

struct ManifestItem {
  std::string path, mediaType, properties;
};

struct Package {
  std::string path, title, author, about, identifier, ncxId;
  std::map<std::string, ManifestItem> items;  // by id
  std::vector<std::string> spine;             // paths, in reading order
};

std::unique_ptr<XmlElement> ReadXmlMember(const ZipArchive& zip, const std::string& name,
                                          const std::string& what) {
  const ZipMember* member = zip.Find(name);
  if (!member) throw ImportError("the EPUB has no " + what + " " + name);
  try {
    return ParseXml(zip.Read(*member));
  } catch (const ImportError&) {
    throw;
  } catch (const std::exception& e) {
    throw ImportError("the EPUB's " + what + " " + name + " is broken: " + e.what());
  }
}

void CheckIsEpub(const ZipArchive& zip) {
  if (const ZipMember* mimetype = zip.Find("mimetype")) {
    if (TrimControl(zip.Read(*mimetype)) != "application/epub+zip")
      throw ImportError("not an EPUB: its mimetype is not application/epub+zip");
  }
  if (!zip.Find(kContainer)) throw ImportError("not an EPUB: it has no META-INF/container.xml");
}

std::string PackagePath(const ZipArchive& zip) {
  const auto container = ReadXmlMember(zip, kContainer, "container file");
  const XmlElement* rootfiles = container->Child("rootfiles");
  if (rootfiles)
    for (const XmlElement* rootfile : rootfiles->Children("rootfile")) {
      const std::string type = rootfile->Attribute("media-type");
      if (!type.empty() && type != "application/oebps-package+xml") continue;
      const std::string path = ResolveInside("", rootfile->Attribute("full-path"));
      if (!path.empty()) return path;
    }
  throw ImportError("the EPUB's container file names no package file");
}

std::string Joined(const std::vector<const XmlElement*>& elements) {
  std::string all;
  for (const XmlElement* e : elements)
    if (const std::string text = CollapseBlanks(e->Text()); !text.empty())
      all += (all.empty() ? "" : ", ") + text;
  return all;
}

// Descriptions often hold HTML as text ("<p>A novel</p>"); the About box
// shows text.
std::string WithoutTags(const std::string& text) {
  std::string out;
  bool inTag = false;
  for (const char c : text) {
    if (c == '<') inTag = true;
    if (!inTag) out += c;
    if (c == '>') inTag = false;
  }
  return CollapseBlanks(out);
}

void ReadMetadata(const XmlElement& root, Package& p) {
  const XmlElement* metadata = root.Child("metadata");
  if (!metadata) return;
  if (const XmlElement* title = metadata->Child("title")) p.title = CollapseBlanks(title->Text());
  p.author = Joined(metadata->Children("creator"));
  p.about = WithoutTags(Joined(metadata->Children("description")));
  const std::string uniqueId = root.Attribute("unique-identifier");
  for (const XmlElement* id : metadata->Children("identifier"))
    if (p.identifier.empty() || id->Attribute("id") == uniqueId)
      p.identifier = TrimControl(id->Text());
}

Package ReadPackage(const ZipArchive& zip) {
  Package p;
  p.path = PackagePath(zip);
  const auto root = ReadXmlMember(zip, p.path, "package file");
  ReadMetadata(*root, p);
  if (const XmlElement* manifest = root->Child("manifest"))
    for (const XmlElement* item : manifest->Children("item"))
      p.items[item->Attribute("id")] = {ResolveInside(p.path, item->Attribute("href")),
                                        item->Attribute("media-type"),
                                        item->Attribute("properties")};
  const XmlElement* spine = root->Child("spine");
  if (!spine) throw ImportError("the EPUB's package file " + p.path + " has no spine");
  p.ncxId = spine->Attribute("toc");
  for (const XmlElement* ref : spine->Children("itemref")) {
    const std::string id = ref->Attribute("idref");
    const auto item = p.items.find(id);
    if (item == p.items.end() || item->second.path.empty())
      throw ImportError("the EPUB's spine names '" + id + "', which its manifest does not list");
    if (!zip.Find(item->second.path))
      throw ImportError("the EPUB's spine item " + item->second.path + " is missing");
    p.spine.push_back(item->second.path);
  }
  if (p.spine.empty()) throw ImportError("the EPUB's spine lists no page");
  return p;
}

[[noreturn]] void RefuseProtected(const std::string& what) {
  throw ImportError("the EPUB is protected (" + what +
                    "): ebook-tool does not remove protection; import a copy without DRM");
}

// The mangled fonts by path; refuses a book with encrypted files.
std::map<std::string, FontMangling> MangledFonts(const ZipArchive& zip) {
  if (zip.Find("META-INF/rights.xml")) RefuseProtected("META-INF/rights.xml");
  std::map<std::string, FontMangling> fonts;
  if (!zip.Find("META-INF/encryption.xml")) return fonts;
  const auto root = ReadXmlMember(zip, "META-INF/encryption.xml", "encryption file");
  for (const XmlElement* data : root->Children("EncryptedData")) {
    const XmlElement* method = data->Child("EncryptionMethod");
    const XmlElement* reference = data->Child("CipherReference", true);
    const std::string path = reference ? ResolveInside("", reference->Attribute("URI")) : "";
    const FontMangling mangling =
        method ? ManglingOf(method->Attribute("Algorithm")) : FontMangling::kUnknown;
    if (mangling == FontMangling::kUnknown)
      RefuseProtected(path.empty() ? "encrypted files" : path);
    fonts[path] = mangling;
  }
  return fonts;
}

bool IsPackageData(const std::string& name, const Package& p) {
  if (name == "mimetype" || name.rfind("META-INF/", 0) == 0 || name == p.path) return true;
  const auto ncx = p.items.find(p.ncxId);
  return ncx != p.items.end() && name == ncx->second.path;
}

void ReadFiles(const ZipArchive& zip, const Package& p, ImportedBook& book) {
  const auto fonts = MangledFonts(zip);
  for (const ZipMember& m : zip.members()) {
    if (m.folder || IsPackageData(m.name, p)) continue;
    ImportedFile file{m.name, zip.Read(m)};
    if (const auto font = fonts.find(m.name); font != fonts.end()) {
      if (!UnmangleFont(font->second, p.identifier, file.content)) {
        book.warnings.push_back(m.name + ": left out, a mangled font whose key the book lacks");
        continue;
      }
    }
    AddFile(book, std::move(file));
  }
}

// The contents as written, from the navigation document, else the NCX; a
// broken one is passed over with a warning.
std::vector<ContentsLine> WrittenContents(const ZipArchive& zip, const Package& p,
                                          ImportedBook& book) {
  const ManifestItem* nav = nullptr;
  const ManifestItem* ncx = nullptr;
  for (const auto& [id, item] : p.items) {
    if (!nav && (" " + item.properties + " ").find(" nav ") != std::string::npos) nav = &item;
    if (id == p.ncxId || (!ncx && item.mediaType == "application/x-dtbncx+xml")) ncx = &item;
  }
  for (const ManifestItem* source : {nav, ncx}) {
    if (!source || source->path.empty()) continue;
    try {
      const auto root = ReadXmlMember(zip, source->path, "contents");
      auto lines = source == nav ? NavigationContents(source->path, *root)
                                 : NcxContents(source->path, *root);
      if (!lines.empty()) return lines;
    } catch (const ImportError& e) {
      book.warnings.push_back(std::string(e.what()) + "; its contents are not used");
    }
  }
  return {};
}

// The written contents with links to missing files made headings and the
// spine's pages that no line reaches added at the end, so that the reading
// order holds every page.
std::vector<ContentsLine> EpubContents(const ZipArchive& zip, const Package& p,
                                       ImportedBook& book) {
  std::map<std::string, const ImportedFile*> files;  // by entry name
  for (const ImportedFile& f : book.files) files[EntryOf(f.path)] = &f;
  std::vector<ContentsLine> lines = WrittenContents(zip, p, book);
  std::set<std::string> reached;
  std::vector<std::string> missing;
  for (ContentsLine& line : lines) {
    const std::string entry = line.target.substr(0, line.target.find('#'));
    if (line.target.empty()) continue;
    if (!files.count(entry)) {
      if (!reached.count(entry)) missing.push_back(entry);
      line.target.clear();
    }
    reached.insert(entry);
  }
  if (!missing.empty()) book.warnings.push_back(MissingLinksWarning(missing, "EPUB"));
  for (const std::string& page : p.spine) {
    const std::string entry = EntryOf(page);
    if (reached.count(entry)) continue;
    reached.insert(entry);
    const auto file = files.find(entry);
    std::string title = file == files.end() ? "" : ReadHtmlPage(file->second->content).title;
    lines.push_back({0, title.empty() ? page.substr(page.rfind('/') + 1) : title, entry});
  }
  return lines;
}

}  // namespace

ImportedBook ReadEpub(std::string_view bytes) {
  const ZipArchive zip(bytes);
  CheckIsEpub(zip);
  const Package p = ReadPackage(zip);
  ImportedBook book;
  book.title = p.title;
  book.author = p.author;
  book.about = p.about;
  ReadFiles(zip, p, book);
  // Spine items that are not pages of the book (the package file itself,
  // a file under _book/) are left out of the reading order.
  std::set<std::string> paths;
  for (const ImportedFile& f : book.files) paths.insert(f.path);
  for (const std::string& page : p.spine)
    if (paths.count(page)) book.readingOrder.push_back(page);
  if (book.readingOrder.empty()) throw ImportError("the EPUB's spine lists no page of the book");
  book.home = book.readingOrder.front();
  book.contents = FormatContentsLines(EpubContents(zip, p, book));
  return book;
}

}  // namespace ebook::tool
