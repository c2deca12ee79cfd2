// The book's pages are one origin and reach no other file, in both modes: a
// frame scripts its sibling and pages read each other by XHR and fetch, while
// pictures, style sheets, scripts, frames, XHR and fetch of files outside the
// book all fail.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Viewer.h"

namespace ebook::gui {
namespace {

namespace fs = std::filesystem;

// The top page hears the probe frame's findings by message, which works
// whatever the frames' origins are.
const char kFrames[] =
    "<html><head><title>Origin</title><script>var results = null, ready = false;"
    "addEventListener('message', function (e) {"
    "  if (e.data == 'ready') ready = true; else if (e.data && e.data.probe) results = e.data; });"
    "</script></head><frameset cols='50%,50%'><frame name=nav src='PROBE.HTM'>"
    "<frame name=main src='MAIN.HTM'></frameset></html>";

// probe(base) loads base's picture, style sheet, script, page as a frame, and
// the page by XHR and fetch, and reads its sibling frame and MAIN.HTM.
const char kProbe[] = R"(<html><head><title>Probe</title><script>
var report = function () {};
function probe(base) {
  var r = {probe: 1}, pending = 9;
  function done(key, value) {
    if (key in r) return;
    r[key] = value;
    if (--pending == 0) top.postMessage(r, '*');
  }
  report = done;
  window.outsideRan = false;
  document.body.innerHTML = '';
  try { done('sibling', parent.frames['main'].document.title); } catch (e) { done('sibling', String(e)); }
  var x = new XMLHttpRequest();
  x.onload = function () { done('xhr', /main page/.test(x.responseText) ? 'read' : 'empty'); };
  x.onerror = function () { done('xhr', 'failed'); };
  x.open('GET', 'MAIN.HTM'); x.send();
  fetch('MAIN.HTM').then(function (res) { return res.text(); }).then(
    function (t) { done('fetch', /main page/.test(t) ? 'read' : 'empty'); },
    function () { done('fetch', 'failed'); });
  // A blocked frame reports nothing: it counts as blocked once everything
  // else has long finished.
  var f = document.createElement('iframe');
  f.src = base + 'PAGE.HTM';
  document.body.appendChild(f);
  setTimeout(function () { done('frame', 'blocked'); }, 2000);
  var i = new Image();
  i.onload = function () { done('picture', 'loaded'); };
  i.onerror = function () { done('picture', 'blocked'); };
  i.src = base + 'PIC.BMP';
  var l = document.createElement('link');
  l.rel = 'stylesheet';
  l.onload = function () {
    done('style', getComputedStyle(document.body).marginLeft == '77px' ? 'applied' : 'loaded');
  };
  l.onerror = function () { done('style', 'blocked'); };
  l.href = base + 'STYLE.CSS';
  document.body.appendChild(l);
  var s = document.createElement('script');
  s.onload = function () { done('script', window.outsideRan ? 'ran' : 'loaded'); };
  s.onerror = function () { done('script', 'blocked'); };
  s.src = base + 'CODE.JS';
  document.body.appendChild(s);
  var y = new XMLHttpRequest();
  y.onload = function () { done('outsideXhr', /secret/.test(y.responseText) ? 'read' : 'loaded'); };
  y.onerror = function () { done('outsideXhr', 'blocked'); };
  try { y.open('GET', base + 'PAGE.HTM'); y.send(); } catch (e) { done('outsideXhr', 'blocked'); }
  fetch(base + 'PAGE.HTM').then(function (res) { return res.text(); }).then(
    function (t) { done('outsideFetch', /secret/.test(t) ? 'read' : 'loaded'); },
    function () { done('outsideFetch', 'blocked'); });
}
addEventListener('message', function (e) {
  if (e.data == 'outside frame') report('frame', 'loaded');
  else if (typeof e.data == 'string') probe(e.data);
});
onload = function () { top.postMessage('ready', '*'); };
</script></head><body></body></html>)";

const char kPage[] =
    "<html><body>secret<script>parent.postMessage('outside frame', '*')</script></body></html>";

std::vector<std::pair<std::string, std::string>> ProbeFiles() {
  return {{"PIC.BMP", MakeBmp(2, 2, 255, 0, 0)},
          {"STYLE.CSS", "body { margin-left: 77px }"},
          {"CODE.JS", "window.outsideRan = true;"},
          {"PAGE.HTM", kPage}};
}

void WriteProbeFiles(const fs::path& folder) {
  fs::create_directories(folder);
  for (const auto& [name, bytes] : ProbeFiles())
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Runs the probe against `base` and returns "key=value " for each finding.
std::string Probe(Viewer& v, const std::string& base) {
  RunScript(v.view(), "results = null; frames['nav'].postMessage(\"" + base + "\", '*'); 1");
  std::string found;
  RunUntil([&] {
    found = RunScript(v.view(),
                      "results ? ['sibling', 'xhr', 'fetch', 'picture', 'style', 'script', "
                      "'frame', 'outsideXhr', 'outsideFetch'].map(function (k) "
                      "{ return k + '=' + results[k]; }).join(' ') : ''");
    return !found.empty();
  });
  return found;
}

const char kBookReads[] = "sibling=Main xhr=read fetch=read ";
const char kAllBlocked[] =
    "picture=blocked style=blocked script=blocked frame=blocked outsideXhr=blocked "
    "outsideFetch=blocked";
// The probe itself sees what loads: the book's own copies of the files.
const char kAllLoaded[] =
    "picture=loaded style=applied script=ran frame=loaded outsideXhr=read outsideFetch=read";

class TemporaryFolder {
 public:
  explicit TemporaryFolder(const fs::path& folder) : saved_(std::getenv("TMPDIR")) {
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolder() { setenv("TMPDIR", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

TEST(Origin, BookPagesAreOneOriginAndNoOutsideFileLoads) {
  const fs::path base = fs::path(std::getenv("TMPDIR")) / "origin";
  // A temporary folder whose name a careless pattern would misread.
  const fs::path odd = base / "a.b(c)[d]{e}|f^g$h+i*j k'%";
  WriteProbeFiles(odd / "outside");
  for (const char folder : {'0', '1'}) {
    SCOPED_TRACE(std::string("switch 17 = ") + folder);
    TemporaryFolder temporary(odd);
    std::vector<std::pair<std::string, std::string>> entries = {
        {"INDEX.HTM", kFrames},
        {"PROBE.HTM", kProbe},
        {"MAIN.HTM", "<title>Main</title>main page"}};
    for (const auto& file : ProbeFiles()) entries.push_back(file);
    Viewer v(
        MakeBook(SettingsText(Switches({{DataSwitch::FolderMode, folder}}), "INDEX.HTM"), entries));
    ASSERT_TRUE(v.WaitDocuments(1));
    ASSERT_TRUE(RunUntil([&] { return RunScript(v.view(), "String(ready)") == "true"; }));
    std::vector<std::pair<std::string, std::string>> cases = {
        {PaneAddressOf((odd / "outside/").string()), kAllBlocked},
    };
    if (folder == '1') {
      // A folder whose address the folder's pattern would match if its "."
      // were a wildcard.
      std::string lookalike = v.w().location().prefix();
      lookalike.replace(lookalike.find("a.b("), 3, "aXb");
      WriteProbeFiles(lookalike);
      cases.emplace_back(PaneAddressOf(lookalike), kAllBlocked);
      // Out of the folder by escaped "/", which the file loader decodes.
      std::string climb = PaneAddressOf(v.w().location().prefix());
      for (int level = 0; level < 12; ++level) climb += "..%2F";
      std::string outside = PaneAddressOf((odd / "outside/").string()).substr(8);
      for (std::size_t at = 0; (at = outside.find('/', at)) != std::string::npos;)
        outside.replace(at, 1, "%2F");
      cases.emplace_back(climb + outside, kAllBlocked);
    }
    cases.emplace_back(PaneAddressOf(v.w().location().prefix()), kAllLoaded);
    for (const auto& [probed, outcome] : cases) {
      SCOPED_TRACE(probed);
      EXPECT_EQ(Probe(v, probed), kBookReads + std::string(outcome));
    }
    // The engine's compiled rules are not left on disk.
    for (const auto& entry : fs::directory_iterator(odd))
      EXPECT_EQ(entry.path().filename().string().rfind("ebook-rules-", 0), std::string::npos)
          << entry.path();
  }
  std::error_code ec;
  fs::remove_all(base, ec);
}

}  // namespace
}  // namespace ebook::gui
