// doxygen's navigation tree: navtreedata.js holds `var NAVTREE = [...]`, a
// nested array of [caption, link, children] where children is null, an array
// of nodes, or the name of another script ("files_dup") that holds
// `var files_dup = [...]`. Only this plain data is read; nothing is run.

#include <algorithm>
#include <set>

#include "ContentsSources.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "delivery/CaseAliases.h"

namespace ebook::tool {

namespace {

constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxScripts = 1000;

class TreeReader {
 public:
  // Without a folder, branches kept in other scripts are left empty.
  TreeReader(const SourceFolder* folder, std::string base)
      : folder_(folder), base_(std::move(base)) {}

  // The array `var NAME = [...]` of the script NAME.js beside navtreedata.js.
  std::vector<SourceNode> Script(const std::string& name, const std::string& variable,
                                 std::size_t depth) {
    if (folder_ == nullptr || depth > kMaxDepth || loaded_.size() >= kMaxScripts ||
        !loaded_.insert(name).second)
      return {};
    const std::string relative = (base_.empty() ? "" : base_ + "/") + name + ".js";
    if (!folder_->HasPage(relative)) return {};
    const fs::path path = folder_->root / fs::path(relative);
    std::string text;
    try {
      text = ReadRegularFile(path, MaxSourceFileBytes());
    } catch (const std::exception&) {
      return {};
    }
    return Variable(text, variable, depth);
  }

  // The array `var NAME = [...]` in `text`.
  std::vector<SourceNode> Variable(std::string_view text, const std::string& variable,
                                   std::size_t depth) {
    const std::size_t var = text.find("var " + variable);
    if (var == std::string::npos) return {};
    std::string_view rest = text.substr(var);
    rest.remove_prefix(std::min(rest.find('['), rest.size()));
    return Nodes(rest, depth);
  }

 private:
  static void SkipBlanks(std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\r' ||
                          s.front() == '\t' || s.front() == ','))
      s.remove_prefix(1);
  }

  // A JavaScript string literal at the front of `s`, unescaped.
  static std::string String(std::string_view& s) {
    std::string out;
    const char quote = s.front();
    s.remove_prefix(1);
    while (!s.empty() && s.front() != quote) {
      char c = s.front();
      s.remove_prefix(1);
      if (c == '\\' && !s.empty()) {
        c = s.front();
        s.remove_prefix(1);
        if (c == 'n' || c == 't') c = ' ';
      }
      out += c;
    }
    if (!s.empty()) s.remove_prefix(1);
    return out;
  }

  // Skips the array at the front of `s` and all it holds, without recursion:
  // a hostile file may nest far deeper than the stack goes.
  static void SkipArray(std::string_view& s) {
    std::size_t depth = 0;
    while (!s.empty()) {
      if (s.front() == '"' || s.front() == '\'') {
        String(s);
        continue;
      }
      const char c = s.front();
      s.remove_prefix(1);
      if (c == '[') ++depth;
      if (c == ']' && --depth == 0) return;
    }
  }

  // Skips one value that is neither string nor array (null, a number).
  static void Other(std::string_view& s) {
    while (!s.empty() && s.front() != ',' && s.front() != ']') s.remove_prefix(1);
  }

  // [ node, node, ... ] at the front of `s`.
  std::vector<SourceNode> Nodes(std::string_view& s, std::size_t depth) {
    std::vector<SourceNode> out;
    if (s.empty() || s.front() != '[') return out;
    s.remove_prefix(1);
    for (SkipBlanks(s); !s.empty() && s.front() != ']'; SkipBlanks(s)) {
      if (s.front() != '[') {
        Other(s);
        continue;
      }
      out.push_back(Node(s, depth));
    }
    if (!s.empty()) s.remove_prefix(1);
    return out;
  }

  // A link's folder-relative path and its fragment (a section of a page).
  std::string LinkOf(const std::string& text) const {
    std::string link = ResolveReference(text, base_);
    const std::size_t hash = text.find('#');
    if (!link.empty() && hash != std::string::npos) link += text.substr(hash);
    return link;
  }

  // [ "caption", "link" or null, children ] at the front of `s`.
  SourceNode Node(std::string_view& s, std::size_t depth) {
    SourceNode node;
    s.remove_prefix(1);
    for (int field = 0; SkipBlanks(s), !s.empty() && s.front() != ']'; ++field) {
      if (s.front() == '"' || s.front() == '\'') {
        const std::string text = String(s);
        if (field == 0) node.caption = DecodeXmlText(text);
        if (field == 1) node.link = LinkOf(text);
        if (field == 2) node.children = Script(text, text, depth + 1);
      } else if (s.front() == '[' && field == 2 && depth < kMaxDepth) {
        node.children = Nodes(s, depth + 1);
      } else if (s.front() == '[') {
        SkipArray(s);
      } else {
        Other(s);
      }
    }
    if (!s.empty()) s.remove_prefix(1);
    return node;
  }

  const SourceFolder* folder_;
  std::string base_;
  std::set<std::string> loaded_;
};

}  // namespace

std::vector<SourceNode> ReadNavigationTreeData(const SourceFolder& folder, std::string& name) {
  for (const SourceFile& f : folder.pages) {
    const std::string lower = AsciiLower(f.relative);
    if (lower != "navtreedata.js" && !lower.ends_with("/navtreedata.js")) continue;
    if (std::count(lower.begin(), lower.end(), '/') > 1) continue;
    TreeReader reader(&folder, FolderOf(f.relative));
    const std::string file = f.relative.substr(f.relative.rfind('/') + 1);
    std::vector<SourceNode> tree = reader.Script(file.substr(0, file.size() - 3), "NAVTREE", 0);
    if (tree.empty()) continue;
    name = f.relative;
    return tree;
  }
  return {};
}

std::vector<SourceNode> ParseNavigationTree(std::string_view script) {
  return TreeReader(nullptr, "").Variable(script, "NAVTREE", 0);
}

}  // namespace ebook::tool
