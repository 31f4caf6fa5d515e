#include "app/run.hpp"

#include <glib.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "app/plugins/plugins.hpp"
#include "app/shell/rendering_policy.hpp"
#include "app/shell/shell.hpp"
#include "app/startup.hpp"
#include "commands/dispatch.hpp"
#include "config/content_policy.hpp"

namespace korvi::app {

namespace {

// Starts the program again with the arguments it was started with.
void start_again(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr,
                     &error)) {
    std::string text = std::string(kRunFailurePrefix) + "cannot restart: " + error->message;
    g_error_free(error);
    exit_startup_failure(text);
  }
}

// The file found at start, not the running image: after an update the image
// is the old, deleted file and the new one lies at that path.
std::vector<std::string> own_command_line(const Shell& shell, const LaunchOptions& options) {
  std::vector<std::string> argv;
  argv.emplace_back(shell.executable().empty() ? "korvi" : shell.executable().string());
  if (options.automation) argv.emplace_back("--automation");
  return argv;
}

}  // namespace

void run(const LaunchOptions& options, const embedded::EmbeddedFiles& page,
         const std::optional<LocalServices>& local) {
  // Outside a test session nothing may open the web view to remote
  // inspection, which WebKit would otherwise do when these are set.
  if (!options.automation) {
    g_unsetenv("WEBKIT_INSPECTOR_SERVER");
    g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
  }
  // Read by the web processes when they start; no other thread runs yet.
  prepare_rendering(read_rendering_machine(g_getenv("LIBGL_ALWAYS_SOFTWARE")));
  g_set_prgname("korvi");
  g_set_application_name("Korvi");

  // 1-3: the builder, the plugins in their order, the command handler.
  ShellBuilder builder;
  for (Plugin& plugin : registered_plugins()) builder.plugin(std::move(plugin));
  builder.invoke_handler(&commands::invoke);

  // 4: the configuration, on its own thread with an 8 MiB stack.
  std::optional<Result<config::AppContext>> context;
  auto started =
      run_on_startup_thread([&] { context.emplace(config::generate_app_context(page)); });
  if (!started.ok()) exit_startup_failure(kThreadFailureText);
  if (!context || !context->ok()) exit_startup_failure(kConfigFailureText);
  if (local) {
    config::AppConfig& c = context->value().config;
    c.updater = local->updater;
    if (!local->support_base_url.empty()) {
      c.support_base_url = local->support_base_url;
      c.security.content_security_policy =
          config::page_content_security_policy(local->support_base_url);
    }
    c.security.local_certificate_file = local->certificate_file;
  }

  // 5: the application.
  auto shell = builder.build(std::move(context->value()), options);
  if (!shell.ok()) exit_startup_failure(std::string(kRunFailurePrefix) + shell.error());

  // 6-7: the window and the event loop, unless another instance of the
  // program already runs for this user and takes over (then status 0 too).
  auto end = shell.value()->run();
  if (!end.ok()) exit_startup_failure(std::string(kRunFailurePrefix) + end.error());
  if (end.value() == RunEnd::Restart) {
    start_again(own_command_line(*shell.value(), options));
  }
  exit_process(0);
}

}  // namespace korvi::app
