/* The engine's floor for the first page: a window holding a WebKitGTK view
 * and nothing else (no wxWidgets, no toolbar, no contents), showing a page
 * of an extracted book folder. The start-up benchmark times it against the
 * viewer serving the same pages.
 *
 *   bare_webkit_viewer [--file] [--size WIDTHxHEIGHT] FOLDER PAGE
 *
 * By default the pages are served from a custom scheme, as the viewer's
 * memory mode serves them (one host, each reply read whole, a MIME type by
 * the name's extension, names found in any letter case); with --file the
 * view opens file:// addresses, as the viewer's folder mode does (there the
 * folder's names must be spelled as the links spell them). The view's context is set up as the viewer's:
 * ephemeral, with the document-viewer cache model. */

#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char *kScheme = "bare";
static char *pageFolder;

static const char *MimeTypeOf(const char *path) {
  static const struct {
    const char *extension;
    const char *type;
  } kTypes[] = {
      {".html", "text/html"},     {".htm", "text/html"},        {".css", "text/css"},
      {".js", "text/javascript"}, {".png", "image/png"},        {".gif", "image/gif"},
      {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},      {".svg", "image/svg+xml"},
      {".woff", "font/woff"},     {".woff2", "font/woff2"},     {".ttf", "font/ttf"},
      {".txt", "text/plain"},     {".json", "application/json"},
  };
  const char *dot = strrchr(path, '.');
  if (dot)
    for (size_t i = 0; i < sizeof kTypes / sizeof kTypes[0]; ++i)
      if (g_ascii_strcasecmp(dot, kTypes[i].extension) == 0) return kTypes[i].type;
  return "application/octet-stream";
}

static void Refuse(WebKitURISchemeRequest *request, const char *message) {
  GError *error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

/* FOLDER/PATH, each name matched without ASCII letter case where it is not
 * spelled as stored: an extracted book's names are upper case, as entry
 * names are, and the viewer finds them from links in any case. NULL when
 * there is no such file. */
static char *FindFile(const char *path) {
  char *found = g_strdup(pageFolder);
  char **names = g_strsplit(path, "/", -1);
  for (char **name = names; *name && found; ++name) {
    if (!**name) continue;
    char *exact = g_build_filename(found, *name, NULL);
    if (g_file_test(exact, G_FILE_TEST_EXISTS)) {
      g_free(found);
      found = exact;
      continue;
    }
    g_free(exact);
    GDir *dir = g_dir_open(found, 0, NULL);
    const char *entry = NULL;
    while (dir && (entry = g_dir_read_name(dir)) && g_ascii_strcasecmp(entry, *name) != 0) {
    }
    char *next = entry ? g_build_filename(found, entry, NULL) : NULL;
    if (dir) g_dir_close(dir);
    g_free(found);
    found = next;
  }
  g_strfreev(names);
  return found;
}

/* bare://book/PATH: the file FOLDER/PATH, never one outside FOLDER. */
static void AnswerRequest(WebKitURISchemeRequest *request, gpointer unused) {
  (void)unused;
  const char *path = webkit_uri_scheme_request_get_path(request);
  char *name = path ? g_uri_unescape_string(path, NULL) : NULL;
  if (!name || strstr(name, "..")) {
    g_free(name);
    Refuse(request, "Not in the folder");
    return;
  }
  char *file = FindFile(name);
  gchar *bytes = NULL;
  gsize size = 0;
  if (!file || !g_file_get_contents(file, &bytes, &size, NULL)) {
    Refuse(request, "No such file");
  } else {
    GInputStream *stream = g_memory_input_stream_new_from_data(bytes, (gssize)size, g_free);
    webkit_uri_scheme_request_finish(request, stream, (gint64)size, MimeTypeOf(name));
    g_object_unref(stream);
  }
  g_free(file);
  g_free(name);
}

int main(int argc, char **argv) {
  gboolean fileMode = FALSE;
  int width = 717, height = 468;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    if (strcmp(argv[arg], "--file") == 0)
      fileMode = TRUE;
    else if (strcmp(argv[arg], "--size") == 0 && arg + 1 < argc &&
             sscanf(argv[++arg], "%dx%d", &width, &height) == 2)
      continue;
    else
      break;
  }
  if (argc - arg != 2) {
    g_printerr("usage: %s [--file] [--size WIDTHxHEIGHT] FOLDER PAGE\n", argv[0]);
    return 64;
  }
  gtk_init(&argc, &argv);
  pageFolder = g_canonicalize_filename(argv[arg], NULL);
  const char *page = argv[arg + 1];

  WebKitWebContext *context = webkit_web_context_new_ephemeral();
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context, kScheme, AnswerRequest, NULL, NULL);
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget *view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);

  char *address;
  if (fileMode) {
    WebKitSettings *settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
    webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
    char *file = g_build_filename(pageFolder, page, NULL);
    address = g_filename_to_uri(file, NULL, NULL);
    g_free(file);
  } else {
    address = g_strdup_printf("%s://book/%s", kScheme, page);
  }
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address);
  g_free(address);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
