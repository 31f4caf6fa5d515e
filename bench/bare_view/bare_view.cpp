// The bare editor's window for the editor benchmark, as the program shows its
// own page: spelling checked in American English, and the page drawn by the
// program's rendering rule. A browser checks no spelling by default, so only
// here does the yardstick pay for the checker the author's text needs.
// Driven by WebKitWebDriver alone: `bench_bare_view --automation`.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/shell/rendering_policy.hpp"
#include "app/shell/spell_check.hpp"

namespace {

WebKitWebView* the_view = nullptr;

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer) { return the_view; }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "bench_bare_view");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const auto machine = korvi::app::read_rendering_machine(g_getenv("LIBGL_ALWAYS_SOFTWARE"));
  korvi::app::prepare_rendering(machine);
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  korvi::app::set_spell_checking_language(context, "en-US");

  WebKitSettings* settings = webkit_settings_new();
  korvi::app::apply_rendering_policy(settings, machine);
  the_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                          settings, "is-controlled-by-automation", TRUE, nullptr));
  g_object_unref(settings);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(the_view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
