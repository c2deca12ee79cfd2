// Pages larger than the reply taken whole reach the engine as a stream that
// inflates as it is read: every byte arrives, across the stream's pieces, and
// damage found part way fails the load without harming the viewer.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>

#include "../support/TestBook.h"
#include "Viewer.h"

namespace ebook::gui {
namespace {

// About 3 MB of text with no markup in it, and a sum the page's script can
// compute over it.
std::string LongText() {
  std::string text;
  for (std::uint32_t i = 0; text.size() < 3'000'000; ++i)
    text += std::to_string(i * 2654435761u % 1000003) + (i % 13 ? " " : "\n");
  return text;
}

std::string SumOf(const std::string& text) {
  std::uint64_t sum = 0;
  for (const unsigned char c : text) sum = (sum * 31 + c) % 1000000007u;
  return std::to_string(sum);
}

const char kSumScript[] =
    "(function() { var t = document.getElementById('t').textContent, s = 0;"
    "  for (var i = 0; i < t.length; i++) s = (s * 31 + t.charCodeAt(i)) % 1000000007;"
    "  return t.length + ' ' + s; })()";

TEST(LargeEntry, StreamedPageArrivesWholeAndDamageFailsOnlyItsLoad) {
  const std::string text = LongText();
  const std::string page = "<html><body><pre id=t>" + text + "</pre></body></html>";
  std::string damaged = test::Deflate(page);
  damaged[damaged.size() * 2 / 3] ^= 0x55;  // well past the first MiB of content
  std::string bytes = test::MakeImage({{"XSE1.ORVC", SettingsText(Switches({}), "INDEX.HTM")},
                                       {"INDEX.HTM", "<title>Index</title>"},
                                       {"BIG.HTM", page}});
  bytes += test::RawEntry("BAD.HTM", damaged);
  Viewer v{BookImage(std::move(bytes))};
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));

  v.pane().Navigate("ebook://pages/BIG.HTM");
  ASSERT_TRUE(v.WaitAddress("ebook://pages/BIG.HTM"));
  EXPECT_EQ(RunScript(v.view(), kSumScript), std::to_string(text.size()) + " " + SumOf(text));

  // The failed load and then the engine's error page for it each finish; a
  // navigation made before the error page has finished would be replaced by it.
  struct Counts {
    int failed = 0;
    int finished = 0;
  } counts;
  const gulong failedHandler = g_signal_connect(
      v.view(), "load-failed",
      G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer c) -> gboolean {
        ++static_cast<Counts*>(c)->failed;
        return FALSE;
      }),
      &counts);
  const gulong finishedHandler = g_signal_connect(
      v.view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer c) {
        if (event == WEBKIT_LOAD_FINISHED) ++static_cast<Counts*>(c)->finished;
      }),
      &counts);
  v.pane().Navigate("ebook://pages/BAD.HTM");
  EXPECT_TRUE(RunUntil([&] { return counts.failed > 0 && counts.finished >= 2; }));
  EXPECT_EQ(v.pane().state(), PaneState::kFailed);
  g_signal_handler_disconnect(v.view(), failedHandler);
  g_signal_handler_disconnect(v.view(), finishedHandler);
  // The viewer goes on: the next page loads as ever.
  v.pane().Navigate("ebook://pages/INDEX.HTM");
  EXPECT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
}

}  // namespace
}  // namespace ebook::gui
