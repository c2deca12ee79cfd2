#include "ContentsSources.h"

#include <zlib.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "common/TextEncoding.h"
#include "delivery/CaseAliases.h"
#include "html/HtmlPage.h"

namespace ebook::tool {

namespace {

constexpr std::size_t kMaxDepth = 64;  // deeper branches are read as leaves

// A character reference's code point in UTF-8; one that names no character
// becomes U+FFFD.
void AppendReference(std::string& out, unsigned long code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  AppendUtf8(out, static_cast<char32_t>(code));
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  // Latin-1 bytes equal their code points, so byte 0xE9 becomes C3 A9. The unsigned cast keeps it
  // from widening to a huge value and ending as U+FFFD.
  for (const char c : text) AppendReference(out, static_cast<unsigned char>(c));
  return out;
}

// A gzip file's content, at most `limit` bytes; "" when it is damaged.
std::string Gunzip(const std::string& packed, std::size_t limit) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib expect a gzip header instead of a zlib one.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return {};
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  char buffer[64 * 1024];
  while (status == Z_OK && out.size() < limit) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    // No output although all the input was offered means the data is cut short.
    if (status == Z_BUF_ERROR || (status == Z_OK && z.avail_out == sizeof buffer)) break;
  }
  inflateEnd(&z);
  // Content that hits the limit before the stream ends is dropped whole, not returned in part.
  return status == Z_STREAM_END ? out : std::string();
}

// The value of attribute `name` in the tag text `tag`, decoded.
std::string AttributeOf(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool start = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                                  tag[at - 1] == '\n' || tag[at - 1] == '\r');
    std::size_t eq = at + name.size();
    while (eq < tag.size() && (tag[eq] == ' ' || tag[eq] == '\t')) ++eq;
    // A hit counts when white space precedes it and "=" follows. Looking for link in name="a link"
    // link="x.html", the first hit is followed by a quote and passed over.
    if (!start || eq + 1 >= tag.size() || tag[eq] != '=') continue;
    std::size_t open = eq + 1;
    while (open < tag.size() && (tag[open] == ' ' || tag[open] == '\t')) ++open;
    if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) continue;
    const std::size_t close = tag.find(tag[open], open + 1);
    if (close == std::string_view::npos) return {};
    return DecodeXmlText(tag.substr(open + 1, close - open - 1));
  }
  return {};
}

}  // namespace

// The <sub name=... link=...> tree of a Devhelp index.
std::vector<SourceNode> ParseDevhelpIndex(std::string_view xml, const std::string& from) {
  std::vector<SourceNode> top;
  std::vector<std::vector<SourceNode>*> open{&top};
  std::vector<SourceNode*> parents;
  const std::size_t chapters = xml.find("<chapters");
  const std::size_t end = std::min(xml.find("</chapters"), xml.size());
  for (std::size_t at = xml.find('<', chapters == std::string_view::npos ? end : chapters + 1);
       at < end; at = xml.find('<', at + 1)) {
    const std::size_t close = xml.find('>', at);
    if (close == std::string_view::npos) break;
    const std::string_view tag = xml.substr(at, close - at + 1);
    if (tag.rfind("</sub", 0) == 0) {
      if (open.size() > 1) open.pop_back();
    } else if (tag.rfind("<sub", 0) == 0 && tag.size() > 4 &&
               std::isspace(static_cast<unsigned char>(tag[4]))) {
      // The fragment names a section of the page (gi-docgen's groups).
      const std::string link = AttributeOf(tag, "link");
      const std::size_t hash = link.find('#');
      std::string target = ResolveReference(link.substr(0, hash), from);
      if (hash != std::string::npos && !target.empty()) target += link.substr(hash);
      SourceNode node{AttributeOf(tag, "name"), std::move(target), {}};
      open.back()->push_back(std::move(node));
      if (tag[tag.size() - 2] != '/' && open.size() < kMaxDepth)
        open.push_back(&open.back()->back().children);
      else if (tag[tag.size() - 2] != '/')
        open.push_back(open.back());  // too deep: flattened, still closed in step
    }
    at = close;
  }
  return top;
}

namespace {

bool IsDevhelpName(const std::string& lower) {
  auto ends = [&](std::string_view tail) {
    return lower.size() > tail.size() &&
           lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends(".devhelp2") || ends(".devhelp") || ends(".devhelp2.gz") || ends(".devhelp.gz");
}

}  // namespace

std::string DecodeXmlText(std::string_view text) {
  static const std::pair<std::string_view, char> named[] = {
      {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::string_view rest = text.substr(i + 1);
    bool done = false;
    for (const auto& [name, c] : named)
      if (rest.substr(0, name.size()) == name) {
        out += c;
        // Lands on the ";", which the loop's own step then passes. Text is decoded once:
        // "&amp;lt;" gives "&lt;".
        i += name.size();
        done = true;
        break;
      }
    const std::size_t semi = rest.find(';');
    // The bound on semi leaves room for the longest code points, such as "#x10FFFF;" with its ";"
    // at 8.
    if (!done && !rest.empty() && rest[0] == '#' && semi != std::string_view::npos && semi < 10) {
      const bool hex = semi > 1 && (rest[1] == 'x' || rest[1] == 'X');
      const std::string digits(rest.substr(hex ? 2 : 1, semi - (hex ? 2 : 1)));
      char* stop = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      // Digits must be readable to the end, so "&#12z;" is kept as written. For "&#233;" semi is 4
      // and i moves 5 places, onto the ";".
      if (!digits.empty() && stop && *stop == '\0') {
        AppendReference(out, code);
        i += semi + 1;
        done = true;
      }
    }
    if (!done) out += '&';
  }
  return out;
}

namespace {

// The folder's Devhelp files, top level first.
std::vector<const SourceFile*> DevhelpFiles(const SourceFolder& folder) {
  std::vector<const SourceFile*> files;
  for (const SourceFile& f : folder.pages)
    if (IsDevhelpName(AsciiLower(f.relative))) files.push_back(&f);
  std::stable_sort(files.begin(), files.end(), [](const SourceFile* a, const SourceFile* b) {
    return std::count(a->relative.begin(), a->relative.end(), '/') <
           std::count(b->relative.begin(), b->relative.end(), '/');
  });
  return files;
}

// A Devhelp file's text in UTF-8, unpacked.
std::string DevhelpText(const SourceFile& f) {
  std::string text = ReadRegularFile(f.path, MaxSourceFileBytes());
  if (AsciiLower(f.relative).ends_with(".gz")) text = Gunzip(text, MaxSourceFileBytes());
  const std::string head = AsciiLower(text.substr(0, text.find('>')));
  if (head.find("iso-8859-1") != std::string::npos || head.find("latin1") != std::string::npos)
    text = Latin1ToUtf8(text);
  return text;
}

// `link` resolved as ResolveReference does, its "#anchor" kept; "" when it
// names no page.
std::string LinkWithAnchor(const std::string& link, const std::string& from) {
  const std::size_t hash = link.find('#');
  std::string page = ResolveReference(link.substr(0, hash), from);
  if (!page.empty() && hash != std::string::npos && hash + 1 < link.size())
    page += link.substr(hash);
  return page;
}

// The <keyword name=... link=...> (Devhelp 2) or <function ...> (Devhelp 1)
// tags of the <functions> list.
std::vector<SourceKeyword> ParseDevhelpKeywords(std::string_view xml, const std::string& from) {
  std::vector<SourceKeyword> keywords;
  const std::size_t list = xml.find("<functions");
  const std::size_t end = std::min(xml.find("</functions"), xml.size());
  for (std::size_t at = xml.find('<', list == std::string_view::npos ? end : list + 1); at < end;
       at = xml.find('<', at + 1)) {
    const std::size_t close = xml.find('>', at);
    if (close == std::string_view::npos) break;
    const std::string_view tag = xml.substr(at, close - at + 1);
    if ((tag.rfind("<keyword", 0) == 0 && tag.size() > 8 && std::isspace(tag[8])) ||
        (tag.rfind("<function", 0) == 0 && tag.size() > 9 && std::isspace(tag[9])))
      keywords.push_back(
          {AttributeOf(tag, "name"), LinkWithAnchor(AttributeOf(tag, "link"), from)});
    at = close;
  }
  return keywords;
}

}  // namespace

std::vector<SourceKeyword> ReadDevhelpKeywords(const SourceFolder& folder, std::string& name) {
  for (const SourceFile* f : DevhelpFiles(folder)) {
    std::vector<SourceKeyword> keywords =
        ParseDevhelpKeywords(DevhelpText(*f), FolderOf(f->relative));
    if (keywords.empty()) continue;
    name = f->relative;
    return keywords;
  }
  return {};
}

std::vector<SourceNode> ReadDevhelpIndex(const SourceFolder& folder, std::string& name) {
  for (const SourceFile* f : DevhelpFiles(folder)) {
    std::vector<SourceNode> tree = ParseDevhelpIndex(DevhelpText(*f), FolderOf(f->relative));
    if (tree.empty()) continue;
    name = f->relative;
    return tree;
  }
  return {};
}

std::vector<SourceNode> ReadJavadocPackages(const SourceFolder& folder) {
  if (!folder.HasPage("ELEMENT-LIST") && !folder.HasPage("PACKAGE-LIST")) return {};
  std::map<std::string, SourceNode> packages;  // folder -> its summary and classes
  for (const SourceFile& f : folder.pages)
    if (f.entry.ends_with("/PACKAGE-SUMMARY.HTML"))
      packages[FolderOf(f.relative)] = SourceNode{"", f.relative, {}};
  for (const SourceFile& f : folder.pages) {
    const std::string name = AsciiLower(f.relative.substr(f.relative.rfind('/') + 1));
    const auto package = packages.find(FolderOf(f.relative));
    if (package == packages.end() || !name.ends_with(".html") || name.rfind("package-", 0) == 0)
      continue;
    package->second.children.push_back({"", f.relative, {}});
  }
  std::vector<SourceNode> top;
  for (auto& [path, node] : packages) top.push_back(std::move(node));
  return top;
}

std::vector<SourceNode> ReadHomeContents(const SourceFolder& folder, const PageIndex& index,
                                         const std::string& home) {
  const SourceFile* page = nullptr;
  for (const SourceFile& f : folder.pages)
    if (f.entry == home) page = &f;
  if (!page) return {};
  const std::string from = FolderOf(page->relative);
  std::vector<ListedLink> links =
      index.listed == home && !home.empty()
          ? index.lists
          : ReadListedLinks(ReadRegularFile(page->path, MaxSourceFileBytes()));
  // Each link as a folder path, "" where it names no page of the folder.
  std::map<std::size_t, std::set<std::string>> pagesOf;  // list -> pages it names
  for (ListedLink& link : links) {
    std::string target = ResolveReference(link.address, from);
    const std::string entry = folder.PageEntry(target.substr(0, target.find('#')));
    link.address = entry.empty() || entry == home ? std::string() : std::move(target);
    if (!link.address.empty()) pagesOf[link.list].insert(entry);
  }
  std::size_t best = 0, most = 0;
  for (const auto& [list, pages] : pagesOf)
    if (pages.size() > most) std::tie(best, most) = std::pair(list, pages.size());
  std::vector<SourceNode> top;
  std::vector<std::pair<std::size_t, std::vector<SourceNode>*>> open;  // depth, children
  std::set<std::string> seen;
  for (const ListedLink& link : links) {
    if (link.list != best || link.address.empty()) continue;
    while (!open.empty() && open.back().first >= link.depth) open.pop_back();
    std::vector<SourceNode>& siblings = open.empty() ? top : *open.back().second;
    const std::string whole = link.address.substr(0, link.address.find('#'));
    siblings.push_back(
        {link.text, seen.insert(AsciiUpper(whole)).second ? whole : link.address, {}});
    if (open.size() < kMaxDepth) open.emplace_back(link.depth, &siblings.back().children);
  }
  return top;
}

}  // namespace ebook::tool
