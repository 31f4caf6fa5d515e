// The bare editor's window for the editor benchmark, as the program shows its
// own page: spelling checked in American English, the words of the text as
// it stands answered to the page as the program answers them, and the page
// drawn by the program's rendering rule. A browser checks no spelling by
// default, so only here does the yardstick pay for the spell checking the
// author's text needs.
// Driven by WebKitWebDriver alone: `bench_bare_view --automation`.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/shell/rendering_policy.hpp"
#include "app/shell/spell_check.hpp"
#include "app/shell/spelling_checker.hpp"

namespace {

WebKitWebView* the_view = nullptr;

korvi::app::SpellingChecker the_checker;

gboolean on_spelling_message(WebKitUserContentManager*, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer) {
  korvi::app::answer_spelling_message(the_checker, message, reply);
  return TRUE;
}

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
  the_checker.use(korvi::app::set_spell_checking_language(context, "en-US"));
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::korviSpelling",
                   G_CALLBACK(on_spelling_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "korviSpelling",
                                                                         nullptr);

  WebKitSettings* settings = webkit_settings_new();
  korvi::app::apply_rendering_policy(settings, machine);
  the_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                          settings, "user-content-manager", content,
                                          "is-controlled-by-automation", TRUE, nullptr));
  g_object_unref(content);
  g_object_unref(settings);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(the_view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
