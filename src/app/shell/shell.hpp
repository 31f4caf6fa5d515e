#pragma once
// Our small desktop shell on GTK 3 and WebKitGTK: one window "main" with a web
// view that shows the embedded page, the bridge through which the page calls
// commands, the event channel back to the page, and the close sequence.
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "app/launch_options.hpp"
#include "app/shell/command_router.hpp"
#include "app/shell/event_listeners.hpp"
#include "app/shell/services.hpp"
#include "app/shell/spelling_checker.hpp"

namespace korvi::app {

// Collects the plugins and the command handler before the application exists.
class ShellBuilder {
 public:
  ShellBuilder& plugin(Plugin p) {
    router_.add_plugin(std::move(p));
    return *this;
  }
  ShellBuilder& invoke_handler(InvokeHandler h) {
    router_.set_invoke_handler(h);
    return *this;
  }
  // Opens the display, adds the core plugins (event, app) and prepares the
  // web context. Fails when there is no display or the configuration lacks
  // the main window.
  Result<class Shell*> build(config::AppContext context, LaunchOptions options);

 private:
  CommandRouter router_;
};

// How the event loop ended: the window closed, the page asked for a restart,
// or another running instance took over the launch.
enum class RunEnd { Closed, Restart, HandedOver };

// The label of the program's one window.
inline constexpr const char* kMainLabel = "main";

class Shell final : public ShellServices {
 public:
  Shell(config::AppContext context, CommandRouter router, LaunchOptions options);

  // Registers the application id on the session bus and, as the first
  // instance, creates the window "main" and runs the event loop until it
  // closes. When another instance of this user already runs, it is asked to
  // raise its window and this one ends without a window of its own: two
  // processes would write the same manifests. Answers how the program ends.
  Result<RunEnd> run();

  // ShellServices
  const config::AppContext& context() const override { return context_; }
  GtkWindow* parent_window() override { return window_; }
  EventListeners& listeners() override { return listeners_; }
  void emit(const std::string& event, const std::string& payload_json) override;
  void send_to_channel(std::uint64_t channel, const std::string& payload_json) override;
  const std::filesystem::path& executable() const override { return executable_; }
  void request_close(bool restart) override;

  // Called from the WebKit, GTK and GApplication signals.
  void on_activate();
  void quit();
  void on_script_message(JSCValue* message, WebKitScriptMessageReply* reply);
  void on_spell_language(const std::string& language);
  void on_spelling_message(JSCValue* message, WebKitScriptMessageReply* reply);
  void on_page_committed();
  void on_automation_started(WebKitAutomationSession* session);
  WebKitWebView* take_view_for_automation();
  void finish_close();

 private:
  Status prepare_web_context();
  // The page's token, the bridge's script and its message handler.
  static std::string new_bridge_token();
  Status register_bridge();
  // The web view, already loading the page; the window that shows it.
  Status create_view();
  Status create_window();
  void release_application_id();
  bool message_from_own_page(const std::string& token) const;
  // Calls the page's callback `handler` with one message.
  void deliver(std::uint64_t handler, std::uint64_t id, const std::string& event,
               const std::string& payload_json);

  config::AppContext context_;
  CommandRouter router_;
  LaunchOptions options_;
  std::filesystem::path executable_;
  EventListeners listeners_;
  std::string token_;
  GtkApplication* app_ = nullptr;
  bool activated_ = false;
  Status startup_;  // the first failure while the first activation opened the window
  WebKitWebContext* web_context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  SpellingChecker spelling_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool view_given_to_automation_ = false;
  bool closing_ = false;
  bool closed_ = false;
  bool restart_after_close_ = false;
  guint close_timeout_ = 0;
};

// How long the page may take to save its pending edits when the window closes.
inline constexpr unsigned kCloseSaveTimeoutMs = 3000;

}  // namespace korvi::app
