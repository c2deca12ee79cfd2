#include "delivery/ui/gtk/FileConfinement.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "delivery/ContentRules.h"
#include "delivery/ui/PagePane.h"
#include "platform/Folders.h"

namespace ebook {

namespace {

// A compilation takes milliseconds; an engine that never answers must not
// keep the window from appearing.
constexpr guint kCompileLimitSeconds = 20;

struct Compilation {
  WebKitUserContentFilter* filter = nullptr;
  std::string error;
  bool done = false;
  bool abandoned = false;  // the wait for it ended first
};

// The compilation may outlive the wait for it: the callback holds it too.
void Compiled(GObject* store, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<Compilation>> holder(
      static_cast<std::shared_ptr<Compilation>*>(data));
  Compilation& compilation = **holder;
  GError* error = nullptr;
  compilation.filter = webkit_user_content_filter_store_save_finish(
      WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
  if (error) {
    compilation.error = error->message;
    g_error_free(error);
  }
  compilation.done = true;
  // Nobody takes rules that came too late.
  if (compilation.abandoned && compilation.filter) {
    webkit_user_content_filter_unref(compilation.filter);
    compilation.filter = nullptr;
  }
}

// The engine compiles rules only into a store on disk: a private folder of
// our own, removed again once the compiled rules are loaded (the engine keeps
// them mapped).
WebKitUserContentFilter* Compile(const std::string& rules, std::string& error) {
  // In the temporary folder the page folder goes to, which stands in for an
  // unusable $TMPDIR.
  std::string name = TemporaryFolder() + "ebook-rules-XXXXXX";
  gchar* folder = g_mkdtemp(name.data()) ? g_strdup(name.c_str()) : nullptr;
  if (!folder) {
    error = std::string("no folder for the content rules: ") + g_strerror(errno);
    return nullptr;
  }
  WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(folder);
  GBytes* source = g_bytes_new(rules.data(), rules.size());
  auto compilation = std::make_shared<Compilation>();
  webkit_user_content_filter_store_save(store, "file-confinement", source, nullptr, Compiled,
                                        new std::shared_ptr<Compilation>(compilation));
  g_bytes_unref(source);
  // The engine answers through the main loop.
  bool timedOut = false;
  const guint timer = g_timeout_add_seconds(
      kCompileLimitSeconds,
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (!compilation->done && !timedOut) g_main_context_iteration(nullptr, TRUE);
  if (!timedOut) g_source_remove(timer);
  g_object_unref(store);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  g_free(folder);
  if (timedOut) error = "the engine did not compile the content rules in time";
  if (!compilation->done) {
    compilation->abandoned = true;
    return nullptr;
  }
  if (!compilation->filter) error = compilation->error;
  return compilation->filter;
}

}  // namespace

bool ConfineFileLoads(WebKitUserContentManager* manager, const std::string& pageFolder,
                      std::string& problem) {
  // Every view blocks all files until it has a page folder: compiled once.
  static WebKitUserContentFilter* everyFile = nullptr;
  std::string error;
  WebKitUserContentFilter* filter = nullptr;
  if (pageFolder.empty() && everyFile) {
    filter = webkit_user_content_filter_ref(everyFile);
  } else {
    // The folder's own address as its pages' addresses begin.
    std::string folder = pageFolder.empty() ? "" : PaneAddressOf(pageFolder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    filter = Compile(FileConfinementRules(folder), error);
    if (filter && pageFolder.empty()) everyFile = webkit_user_content_filter_ref(filter);
  }
  if (!filter) {
    std::fprintf(stderr, "ebook-viewer: the pages' file rules are not in force: %s\n",
                 error.c_str());
    problem = error;
    return false;
  }
  webkit_user_content_manager_remove_all_filters(manager);
  webkit_user_content_manager_add_filter(manager, filter);
  webkit_user_content_filter_unref(filter);
  return true;
}

}  // namespace ebook
