// Command links and the current page text of ordinary navigations.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestPlatform.h"
#include "common/DisplayText.h"
#include "common/Utf8Path.h"
#include "navigation/LinkCommands.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "ebook://book/";
constexpr const char* kPage = "ebook://book/INDEX.HTM";

struct RecordingHost : LinkCommandHost {
  std::vector<std::string> calls;
  void ShowMessage(const std::string& text) override { calls.push_back("show:" + text); }
  void Open(const std::string& target) override { calls.push_back("open:" + target); }
  void Exit() override { calls.push_back("exit"); }
  void ShowSearch() override { calls.push_back("search"); }
  void ShowContents() override { calls.push_back("contents"); }
  void Print() override { calls.push_back("print"); }
};

// A command link as the engine reports it: resolved against the page it is on.
std::string InBook(const std::string& link) {
  return link.rfind('#', 0) == 0 ? kPage + link : link;
}

// A page-folder path as a pane reports it, its escapes left out.
std::string FileAddress(const std::string& path) { return "file://" + path; }

LinkCommandSettings Settings(std::string mount = "/media/E") {
  LinkCommandSettings s;
  s.location = BookLocation::Protocol(kPrefix);
  s.viewerVolume = std::move(mount);
  s.resolvePath = [](const std::string& path) { return path; };
  return s;
}

TEST(LinkCommands, CommandLinksRunAndAreCancelled) {
  struct Case {
    const char* url;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"ebook://book/INDEX.HTM#DO#SHOW#Hello%20world", {"show:HELLO WORLD"}},
      {"ebook://book/index.htm#do#show#hello%20world", {"show:HELLO WORLD"}},
      {"#Do#sHoW#", {"show:"}},
      // Every escape the engine made is decoded, once: the author's text.
      {"#DO#SHOW#a%5cb%5Cc%20d", {"show:A\\B\\C D"}},
      {"#DO#SHOW#%5C20", {"show:\\20"}},
      {"#DO#SHOW#%2541", {"show:%41"}},
      {"#DO#SHOW#100%", {"show:100%"}},
      {"#DO#SHOW#A#DO#EXIT#", {"show:A#DO#EXIT#"}},  // the first marker counts
      {"#DO#SHOW#Caf%C3%A9%20%22quoted%22", {"show:CAF\xC3\xA9 \"QUOTED\""}},
      {"#DO#SHOW#%3Cb%3E%7B%7D%60", {"show:<B>{}`"}},
      {"#DO#SHOW#\xD0\xB4\xD0\xB0", {"show:\xD0\xB4\xD0\xB0"}},  // only ASCII is upper-cased
      {"#DO#EXIT#ignored", {"exit"}},
      {"#DO#quit#", {"exit"}},
      {"#DO#FIND#", {"search"}},
      {"#DO#toc1#", {"contents"}},
      {"#DO#PRIN#", {"print"}},
      {"#DO#OPEN#$DRV$\\DOCS\\README.TXT", {"open:/media/E/DOCS/README.TXT"}},
      {"#DO#open#$drv$%5Cdocs%5Creadme.txt", {"open:/media/E/DOCS/README.TXT"}},
      {"#DO#OPEN#$win$\\ETC\\HOSTS", {"open:/ETC/HOSTS"}},
      {"#DO#OPEN#http://example.com/A%5CB", {"open:HTTP://EXAMPLE.COM/A\\B"}},
      {"#DO#OPEN#", {}},  // nothing to open
      {"#DO#XXXX#arg", {}},
      {"#DO#SHOW", {}},  // fewer than five characters after the marker
      {"#DO#", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    RecordingHost host;
    LinkCommands links(host, Settings());
    const NavigationDecision d = links.BeforeNavigate(InBook(c.url), kPage);
    EXPECT_TRUE(d.cancel);
    EXPECT_FALSE(d.currentPageText.has_value());  // a command never changes it
    EXPECT_EQ(host.calls, c.calls);
  }
}

// A page can put any amount of text in a "SHOW#": the box gets a bounded
// piece of it, so the window never freezes laying it out.
TEST(LinkCommands, ShowTextIsBoundedForTheBox) {
  RecordingHost host;
  LinkCommands links(host, Settings());
  links.BeforeNavigate(InBook("#DO#SHOW#" + std::string(200'000, 'a')), kPage);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_LE(host.calls[0].size(), std::string("show:").size() + kDisplayTextMaxBytes + 3);
  EXPECT_TRUE(host.calls[0].ends_with("..."));
}

TEST(LinkCommands, OrdinaryNavigationsGoAheadAndGiveThePageText) {
  struct Case {
    const char* url;
    const char* pageText;
  };
  const std::vector<Case> cases = {
      {"ebook://book/chapter%201/intro.htm", "CHAPTER 1/INTRO.HTM"},
      {"ebook://book/a%5Cb%5cc.htm", "A/B/C.HTM"},
      {"ebook://book/sub\\page.htm", "SUB/PAGE.HTM"},
      {"ebook://book/b.htm#sec", "B.HTM"},
      {"ebook://book/page.html?highlight=x#id", "PAGE.HTML"},
      {"ebook://book/caf%C3%A9.htm", "CAF\xC3\xA9.HTM"},
      {"ebook://book/", ""},
      {"ebook://b", ""},  // shorter than the prefix
      {"", ""},
      {"https://example.com/page", "LE.COM/PAGE"},  // foreign addresses are cut alike
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    RecordingHost host;
    LinkCommands links(host, Settings());
    const NavigationDecision d = links.BeforeNavigate(c.url, kPage);
    EXPECT_FALSE(d.cancel);
    EXPECT_EQ(d.currentPageText, std::optional<std::string>(c.pageText));
    EXPECT_TRUE(host.calls.empty());
  }
}

// In folder mode the location prefix is longer than the book scheme's: pages
// under it lose the whole prefix, so the page name is what remains.
TEST(LinkCommands, FolderPagesLoseTheWholeLocationPrefix) {
  RecordingHost host;
  LinkCommandSettings settings = Settings();
  settings.location = BookLocation::Folder("/tmp/TMP1-2/", FileAddress);
  LinkCommands links(host, settings);
  EXPECT_EQ(links.BeforeNavigate("file:///tmp/TMP1-2/sub/Page%201.htm", "").currentPageText,
            std::optional<std::string>("SUB/PAGE 1.HTM"));
}

// Pages from outside the book (a web page the book linked to) must not drive
// the viewer.
TEST(LinkCommands, CommandsRunOnlyOnBookPages) {
  struct Case {
    const char* shown;
    bool runs;
  };
  const std::vector<Case> cases = {
      {"", true},  // nothing shown yet
      {kPage, true},
      {"ebook://book/SUB/PAGE.HTM?x#frag", true},
      {"https://evil.example/page.htm", false},
      {"ebook://bookish/INDEX.HTM", false},
      {"ebook://boo", false},
      {"about:blank", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    RecordingHost host;
    LinkCommands links(host, Settings());
    EXPECT_TRUE(links.BeforeNavigate("ebook://book/X.HTM#DO#OPEN#/bin/sh", c.shown).cancel);
    EXPECT_EQ(!host.calls.empty(), c.runs);
  }

  // A foreign frame inside a book page navigates to its own address.
  {
    RecordingHost host;
    LinkCommands links(host, Settings());
    EXPECT_TRUE(links.BeforeNavigate("https://evil.example/#DO#OPEN#/bin/sh", kPage).cancel);
    EXPECT_TRUE(host.calls.empty());
  }

  // In folder mode the shown address may come percent-encoded.
  RecordingHost host;
  LinkCommandSettings s = Settings();
  s.location = BookLocation::Folder("/tmp/my books/TMP1-2/", FileAddress);
  LinkCommands links(host, s);
  links.BeforeNavigate("file:///tmp/my%20books/TMP1-2/A.HTM#DO#EXIT#",
                       "file:///tmp/my%20books/TMP1-2/A.HTM");
  links.BeforeNavigate("file:///tmp/other/TMP1-2/A.HTM#DO#EXIT#", "file:///tmp/other/TMP1-2/A.HTM");
  EXPECT_EQ(host.calls, std::vector<std::string>{"exit"});
}

TEST(LinkCommands, OpenTargets) {
  struct Case {
    const char* argument;
    const char* mount;
    const char* target;
  };
  const std::vector<Case> cases = {
      {"$DRV$\\DOCS\\README.TXT", "/media/E", "/media/E/DOCS/README.TXT"},
      {"$DRV$\\DOCS\\README.TXT", "", "/DOCS/README.TXT"},
      {"$WIN$\\NOTEPAD.EXE $DRV$", "/m", "/NOTEPAD.EXE /m"},
      {"DOCS\\A.TXT", "", "DOCS/A.TXT"},
      {"HTTP://EXAMPLE.COM/A\\B", "", "HTTP://EXAMPLE.COM/A\\B"},
      {"MAILTO:X@Y", "", "MAILTO:X@Y"},
      {"C:\\DOCS", "", "C:/DOCS"},  // a drive letter is no scheme
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(PrepareOpenTarget(c.argument, Settings(c.mount)), c.target);
  }
}

// Where names are found in any letter case and with either separator, a
// local path goes to the system as written, after the placeholders.
TEST(LinkCommands, OpenTargetsWhereNamesIgnoreCase) {
  LinkCommandSettings s = Settings("C:");
  s.systemFolder = "C:\\Windows";
  s.caseSensitiveNames = false;
  s.resolvePath = [](const std::string&) -> std::string { return "resolved"; };
  const struct {
    const char* argument;
    const char* target;
  } cases[] = {
      {"$DRV$\\Docs\\read me.txt", "C:\\Docs\\read me.txt"},
      {"$WIN$\\NOTEPAD.EXE $DRV$\\A.TXT", "C:\\Windows\\NOTEPAD.EXE C:\\A.TXT"},
      {"docs/a.txt", "docs/a.txt"},
      {"HTTP://EXAMPLE.COM/A\\B", "HTTP://EXAMPLE.COM/A\\B"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrepareOpenTarget(c.argument, s), c.target) << c.argument;
}

class TempFolder : public test::ScratchFolder {
 public:
  TempFolder() : ScratchFolder("link-test") {}
  void Touch(const fs::path& rel) const {
    fs::create_directories((path() / rel).parent_path());
    std::ofstream(path() / rel) << "x";
  }
};

TEST(LinkCommands, UpperCasedPathsFindTheRealFiles_OnPosix) {
  SKIP_UNLESS_POSIX("names that differ only in letter case are different files");
  TempFolder dir;
  dir.Touch("Docs/ReadMe.txt");
  dir.Touch("Docs/readme.TXT");  // two spellings: always the same one wins
  dir.Touch("Pics/a.png");
  const std::string base = Utf8Of(dir.path());
  struct Case {
    std::string path;
    std::string resolved;
  };
  const std::vector<Case> cases = {
      {base + "/DOCS/README.TXT", base + "/Docs/ReadMe.txt"},
      {base + "/Pics/a.png", base + "/Pics/a.png"},
      {base + "/PICS/../DOCS/README.TXT", base + "/Pics/../Docs/ReadMe.txt"},
      {base + "/PICS/MISSING.PNG", base + "/PICS/MISSING.PNG"},  // unchanged
      {base + "/PICS/A.PNG/DEEPER", base + "/PICS/A.PNG/DEEPER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ResolvePathIgnoringCase(c.path), c.resolved);
  }

  // The whole road: an upper-cased command argument under the viewer's mount.
  RecordingHost host;
  LinkCommandSettings s = Settings(base);
  s.resolvePath = nullptr;
  LinkCommands links(host, s);
  links.BeforeNavigate(InBook("#DO#OPEN#$DRV$%5Cdocs%5Creadme.txt"), kPage);
  EXPECT_EQ(host.calls, std::vector<std::string>{"open:" + base + "/Docs/ReadMe.txt"});
}

}  // namespace
}  // namespace ebook
