#include "app/shell/shell.hpp"

#include <gtk/gtk.h>

#include <utility>

#include "app/plugins/plugins.hpp"
#include "app/shell/own_origin.hpp"
#include "app/shell/page_scheme.hpp"
#include "app/shell/rendering_policy.hpp"
#include "app/shell/spell_check.hpp"

namespace korvi::app {

namespace {

// Read before anything can replace the file: once an update has been put in
// its place, the link names the old file as deleted.
std::filesystem::path own_executable_file() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// The page names the open book's language; a text that is no language tag
// leaves American English in place.
void on_spell_language_signal(WebKitUserContentManager*, WebKitJavascriptResult* message,
                              gpointer self) {
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_string(value)) return;
  gchar* language = jsc_value_to_string(value);
  static_cast<Shell*>(self)->on_spell_language(language);
  g_free(language);
}

gboolean on_spelling_message_signal(WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<Shell*>(self)->on_spelling_message(message, reply);
  return TRUE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // Responses are decided for the documents of frames only. No frame inside
    // the page gets one, not even of our own scheme: the command bridge is
    // for the top frame of our page, and a same-origin subframe would share
    // its globals, token included.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri || !is_own_page_uri(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<Shell*>(self)->on_page_committed();
}

void on_zoom_changed(WebKitWebView* view, GParamSpec*, gpointer) {
  // The zoom keys and gestures do nothing: the page always shows at 100 %.
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<Shell*>(self)->request_close(false);
  return TRUE;  // the close sequence destroys the window once the page has saved
}

void on_view_close(WebKitWebView*, gpointer self) {
  static_cast<Shell*>(self)->request_close(false);
}

void on_destroy(GtkWidget*, gpointer self) { static_cast<Shell*>(self)->quit(); }

void on_activate_signal(GApplication*, gpointer self) { static_cast<Shell*>(self)->on_activate(); }

void on_automation_started_signal(WebKitWebContext*, WebKitAutomationSession* session,
                                  gpointer self) {
  static_cast<Shell*>(self)->on_automation_started(session);
}

WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer self) {
  return static_cast<Shell*>(self)->take_view_for_automation();
}

gboolean on_close_timeout(gpointer self) {
  static_cast<Shell*>(self)->finish_close();
  return G_SOURCE_REMOVE;
}

void on_close_saved(GObject* view, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) g_object_unref(value);
  if (error) g_error_free(error);  // a page that cannot save still lets the window close
  static_cast<Shell*>(self)->finish_close();
}

}  // namespace

Result<Shell*> ShellBuilder::build(config::AppContext context, LaunchOptions options) {
  if (!config::find_window(context.config, kMainLabel))
    return fail("no window \"main\" configured");
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  // The shell's own core plugins come after the registered ones.
  for (Plugin& plugin : core_plugins()) router_.add_plugin(std::move(plugin));
  // Never destroyed: the process ends without running destructors.
  auto* shell = new Shell(std::move(context), std::move(router_), options);
  return shell;
}

Shell::Shell(config::AppContext context, CommandRouter router, LaunchOptions options)
    : context_(std::move(context)),
      router_(std::move(router)),
      options_(options),
      executable_(own_executable_file()),
      token_(new_bridge_token()) {}

Status Shell::prepare_web_context() {
  web_context_ = webkit_web_context_get_default();
  register_page_scheme(web_context_, context_);
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(on_automation_started_signal),
                     this);
  }
  if (const std::string& file = context_.config.security.local_certificate_file; !file.empty()) {
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(file.c_str(), &error);
    if (!certificate) {
      std::string text = std::string("cannot read the local services' certificate: ") +
                         (error ? error->message : file);
      if (error) g_error_free(error);
      return fail(text);
    }
    webkit_web_context_allow_tls_certificate_for_host(web_context_, certificate, "127.0.0.1");
    g_object_unref(certificate);
  }
  content_ = webkit_user_content_manager_new();
  g_signal_connect(content_, "script-message-received::korviSpellLanguage",
                   G_CALLBACK(on_spell_language_signal), this);
  webkit_user_content_manager_register_script_message_handler(content_, "korviSpellLanguage");
  g_signal_connect(content_, "script-message-with-reply-received::korviSpelling",
                   G_CALLBACK(on_spelling_message_signal), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, "korviSpelling",
                                                                         nullptr);
  return register_bridge();
}

Status Shell::create_view() {
  const config::WindowConfig& w = *config::find_window(context_.config, kMainLabel);
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, w.devtools);
  webkit_settings_set_enable_javascript(settings, !w.javascript_disabled);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // No name lookups for links the page merely shows: an outside link leads
  // nowhere (see on_decide_policy), and its host learns nothing of the author.
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "enable-dns-prefetching")) {
    g_object_set(settings, "enable-dns-prefetching", FALSE, nullptr);
  }
  // The tests read the page's console in the program's output.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, options_.automation);
  apply_rendering_policy(settings, read_rendering_machine(g_getenv("LIBGL_ALWAYS_SOFTWARE")));

  view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager", content_,
      "settings", settings, "is-controlled-by-automation", options_.automation, nullptr));
  g_object_unref(settings);
  // Held here until the window takes the view; a launch handed over to a
  // running instance never makes one.
  g_object_ref_sink(view_);
  // The page's own background (#faf8f5) from the first frame, before the page has loaded.
  const GdkRGBA page_background{250.0 / 255, 248.0 / 255, 245.0 / 255, 1.0};
  webkit_web_view_set_background_color(view_, &page_background);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "notify::zoom-level", G_CALLBACK(on_zoom_changed), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);

  std::string start = std::string(kPageOrigin) + "/" + w.url;
  webkit_web_view_load_uri(view_, start.c_str());
  return {};
}

Status Shell::create_window() {
  const config::WindowConfig& w = *config::find_window(context_.config, kMainLabel);

  const auto& icon = context_.window_icon;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                               config::WindowIcon::kSize, config::WindowIcon::kSize,
                                               config::WindowIcon::kSize * 4, nullptr, nullptr);
  gtk_window_set_default_icon(pixbuf);
  g_object_unref(pixbuf);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, w.title.c_str());
  gtk_window_set_default_size(window_, w.width, w.height);
  GdkGeometry limits{};
  limits.min_width = w.min_width;
  limits.min_height = w.min_height;
  gtk_window_set_geometry_hints(window_, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window_, w.resizable);
  gtk_window_set_decorated(window_, w.decorations);
  gtk_window_set_deletable(window_, w.closable);
  if (w.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_object_unref(view_);  // the window holds it now
  gtk_application_add_window(app_, window_);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete_event), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);

  if (w.visible) gtk_widget_show_all(GTK_WIDGET(window_));
  if (w.maximized) gtk_window_maximize(window_);
  return {};
}

Result<RunEnd> Shell::run() {
  app_ = gtk_application_new(context_.config.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  GApplication* app = G_APPLICATION(app_);
  // WebKit's web and network processes take the longest part of a start:
  // they start on the page while the application registers and the window
  // is made. A launch that hands over to a running instance drops them.
  startup_ = prepare_web_context();
  if (startup_.ok()) startup_ = create_view();
  GError* error = nullptr;
  // Without a session bus this still succeeds, and the program runs alone.
  if (!g_application_register(app, nullptr, &error)) {
    std::string text = std::string("cannot register the application: ") + error->message;
    g_error_free(error);
    return fail(text);
  }
  if (g_application_get_is_remote(app)) {
    // Another instance owns the id: it raises its window. The request must
    // be on the bus before this process ends without running destructors.
    g_application_activate(app);
    if (GDBusConnection* bus = g_application_get_dbus_connection(app)) {
      g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
    return RunEnd::HandedOver;
  }
  g_signal_connect(app, "activate", G_CALLBACK(on_activate_signal), this);
  g_application_run(app, 0, nullptr);
  if (!startup_.ok()) return startup_.take_error();
  if (!restart_after_close_) return RunEnd::Closed;
  // The program that starts next must become the first instance itself.
  release_application_id();
  return RunEnd::Restart;
}

void Shell::on_activate() {
  if (activated_) {
    // A second launch: show the one window to the author.
    if (window_) gtk_window_present(window_);
    return;
  }
  activated_ = true;
  if (startup_.ok()) startup_ = create_window();
  if (!startup_.ok()) quit();
}

void Shell::quit() {
  if (app_) g_application_quit(G_APPLICATION(app_));
}

void Shell::release_application_id() {
  GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(app_));
  if (!bus) return;
  GVariant* answer = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
      g_variant_new("(s)", context_.config.identifier.c_str()), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (answer) g_variant_unref(answer);
}

void Shell::on_spell_language(const std::string& language) {
  spelling_.use(set_spell_checking_language(web_context_, language));
}

// The page sends the words of a section in parts small enough that the
// window never waits long for one.
void Shell::on_spelling_message(JSCValue* message, WebKitScriptMessageReply* reply) {
  answer_spelling_message(spelling_, message, reply);
}

void Shell::on_page_committed() { listeners_.clear(); }

void Shell::request_close(bool restart) {
  restart_after_close_ = restart_after_close_ || restart;
  if (closing_ || !view_) {
    if (!view_) finish_close();
    return;
  }
  closing_ = true;
  // The page saves what is pending (its onCloseRequested handlers); the
  // window closes when they are done, or after the time-out at the latest.
  close_timeout_ = g_timeout_add(kCloseSaveTimeoutMs, &on_close_timeout, this);
  webkit_web_view_call_async_javascript_function(
      view_,
      "const shell = window.__korviShell;"
      "return shell && shell.closeRequested ? shell.closeRequested() : null;",
      -1, nullptr, nullptr, nullptr, nullptr, &on_close_saved, this);
}

void Shell::finish_close() {
  if (closed_) return;
  closed_ = true;
  if (close_timeout_) {
    g_source_remove(close_timeout_);
    close_timeout_ = 0;
  }
  if (window_) {
    gtk_widget_destroy(GTK_WIDGET(window_));
    window_ = nullptr;
    view_ = nullptr;
  } else {
    quit();
  }
}

void Shell::on_automation_started(WebKitAutomationSession* session) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, context_.config.product_name.c_str());
  const auto& v = context_.package.version;
  webkit_application_info_set_version(info, static_cast<guint64>(v.major),
                                      static_cast<guint64>(v.minor), static_cast<guint64>(v.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), this);
}

WebKitWebView* Shell::take_view_for_automation() {
  // The one window is the session's browsing context; no other is made.
  if (view_given_to_automation_ || !view_) return nullptr;
  view_given_to_automation_ = true;
  return view_;
}

}  // namespace korvi::app
