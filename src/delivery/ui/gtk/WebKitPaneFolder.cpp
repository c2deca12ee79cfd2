// The pane's page-folder side: engine addresses for folder paths, file
// access for the folder's pages and for the page process, and case aliases
// made as pages ask for them.

#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <filesystem>

#include "common/AsciiText.h"
#include "common/ui/BookText.h"
#include "delivery/CaseAliases.h"
#include "delivery/MissingPage.h"
#include "delivery/PageFolder.h"
#include "delivery/ui/gtk/FileConfinement.h"
#include "delivery/ui/gtk/PageScheme.h"
#include "delivery/ui/gtk/WebKitPane.h"

namespace ebook {

std::string PaneAddressOf(const std::string& address) {
  if (!address.empty() && address.front() == '/') {
    // A page-folder path: the file's bytes as they are on disk, and a
    // "?query" or "#fragment" kept as such (neither can be in a book's file
    // name, which comes from Windows).
    const auto cut = address.find_first_of("?#");
    const std::string path = address.substr(0, cut);
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string out = uri ? uri : "";
    g_free(uri);
    if (!out.empty() && cut != std::string::npos) out += BookTextToUtf8(address.substr(cut));
    return out;
  }
  return BookTextToUtf8(address);
}

void WebKitPane::GrantFileAccess() {
  // The engine's UI process ends a page process that was never given file
  // access as soon as it reports a file: address, which a web frame
  // redirected to one makes it do, before any signal of ours is called. A
  // hidden view sharing the page process shows an empty document based at
  // file:///, so the process counts as holding file access, as it does in
  // folder mode, where the book's pages are files; the engine's loader then
  // refuses such a redirect quietly. Which files a page reaches stays the
  // content rules' and the navigation rule's to decide, in both modes.
  if (!view_) return;
  if (!fileAccess_) {
    WebKitSettings* settings =
        webkit_settings_new_with_settings("enable-javascript", FALSE, nullptr);
    WebKitUserContentManager* nothing = webkit_user_content_manager_new();
    fileAccess_ =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", view_, "settings",
                                     settings, "user-content-manager", nothing, nullptr));
    g_object_ref_sink(fileAccess_);
    g_object_unref(nothing);
    g_object_unref(settings);
  }
  webkit_web_view_load_html(fileAccess_, "", "file:///");
}

void WebKitPane::EndFileAccess() {
  if (!fileAccess_) return;
  gtk_widget_destroy(GTK_WIDGET(fileAccess_));
  g_object_unref(fileAccess_);
  fileAccess_ = nullptr;
}

bool WebKitPane::SetPageFolder(const std::string& folder, std::string& problem) {
  pageFolder_ = folder;
  aliaser_ = folder.empty() ? nullptr : std::make_unique<CaseAliaser>(folder);
  if (!view_) return true;
  // The folder's pages are one origin (frames script each other, pages fetch
  // each other) once the content rules keep every load inside the folder:
  // the engine's switch alone would open every file of the reader's to them.
  // Rules that cannot be had leave the view blocking every file, and the
  // folder shown by no page (MayShow).
  WebKitUserContentManager* rules = webkit_web_view_get_user_content_manager(view_);
  const bool confined = ConfineFileLoads(rules, folder, problem);
  if (!confined) pageFolder_.clear();
  webkit_settings_set_allow_file_access_from_file_urls(webkit_web_view_get_settings(view_),
                                                       confined && !folder.empty());
  return confined;
}

void WebKitPane::EnsureAlias(const std::string& uri) {
  if (!aliaser_ || uri.rfind("file://", 0) != 0) return;
  const auto cut = uri.find_first_of("?#");
  gchar* path = g_filename_from_uri(uri.substr(0, cut).c_str(), nullptr, nullptr);
  if (!path) return;
  std::string local = path;
  g_free(path);
  std::string root = pageFolder_;
  if (root.back() != '/') root += '/';
  if (local.rfind(root, 0) != 0) return;
  const std::string relative = local.substr(root.size());
  if (!IsSafeEntryPath(relative)) return;
  if (access(local.c_str(), F_OK) != 0) aliaser_->Ensure(relative);
  // The page's own pictures and style sheets, which the engine asks for
  // without a navigation (the whole folder's references follow later).
  aliaser_->AliasReferencesOf(relative);
}

bool WebKitPane::MayShow(const std::string& uri, int navigationType) {
  if (AsciiLower(uri).rfind("file:", 0) != 0) return true;
  if (!viewerAddress_.empty() &&
      uri.substr(0, uri.find('#')) == viewerAddress_.substr(0, viewerAddress_.find('#')))
    return true;
  if (navigationType == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD ||
      navigationType == WEBKIT_NAVIGATION_TYPE_RELOAD)
    return true;
  // A page must not show the reader's other files, in a frame or on top.
  return InPageFolder(uri);
}

// A page-folder address whose file is not there: its path and its name in
// the folder, and what stands for it (the notice, or nothing for an empty
// entry, which the page folder does not write).
bool WebKitPane::MissingFile(const std::string& uri, std::string& local, std::string& page) const {
  if (!InPageFolder(uri)) return false;
  gchar* path =
      g_filename_from_uri(uri.substr(0, uri.find_first_of("?#")).c_str(), nullptr, nullptr);
  if (!path) return false;
  local = path;
  g_free(path);
  if (access(local.c_str(), F_OK) == 0) return false;
  std::string root = pageFolder_;
  if (root.back() != '/') root += '/';
  if (local.rfind(root, 0) != 0 || !IsSafeEntryPath(local.substr(root.size()))) return false;
  const std::string name = local.substr(root.size());
  page = BookHoldsPage(name) ? std::string() : MissingPageNotice(name);
  return true;
}

void WebKitPane::PlaceMissingPage(const std::string& uri) {
  std::string local, page;
  if (!MissingFile(uri, local, page)) return;
  // A frame's navigation cannot be answered from here: the notice becomes
  // the file it asks for, made anew (never through a link) in a folder of
  // the page folder that is there.
  const int file = ::open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (file < 0) return;
  const ssize_t written = ::write(file, page.data(), page.size());
  ::close(file);
  if (written != static_cast<ssize_t>(page.size())) ::unlink(local.c_str());
}

bool WebKitPane::ShowMissingPage(const std::string& uri) {
  std::string local, page;
  if (!view_ || !MissingFile(uri, local, page)) return false;
  webkit_web_view_load_alternate_html(view_, page.c_str(), uri.c_str(), nullptr);
  return true;
}

bool WebKitPane::ShowFolderNotice(const std::string& uri) {
  if (!view_ || pageFolder_.empty() || AsciiLower(uri).rfind("file:", 0) != 0) return false;
  gchar* path =
      g_filename_from_uri(uri.substr(0, uri.find_first_of("?#")).c_str(), nullptr, nullptr);
  if (!path) return false;
  const std::string local = path;
  g_free(path);
  std::error_code ec;
  if (!std::filesystem::is_directory(local, ec)) return false;
  // The page folder itself, or a folder in it.
  if (!InPageFolder(uri) && !std::filesystem::equivalent(local, pageFolder_, ec)) return false;
  std::string root = pageFolder_;
  if (root.back() != '/') root += '/';
  const std::string name = local.size() > root.size() ? local.substr(root.size()) : "";
  webkit_web_view_load_alternate_html(view_, MissingPageNotice(name).c_str(), uri.c_str(), nullptr);
  return true;
}

bool WebKitPane::InPageFolder(const std::string& uri) const {
  if (pageFolder_.empty() || AsciiLower(uri).rfind("file:", 0) != 0) return false;
  gchar* path =
      g_filename_from_uri(uri.substr(0, uri.find_first_of("?#")).c_str(), nullptr, nullptr);
  if (!path) return false;
  std::error_code ec;
  const std::string canonical = std::filesystem::weakly_canonical(path, ec).string();
  g_free(path);
  std::string root = std::filesystem::weakly_canonical(pageFolder_, ec).string();
  if (root.empty() || ec) return false;
  if (root.back() != '/') root += '/';
  return canonical.rfind(root, 0) == 0;
}

}  // namespace ebook
