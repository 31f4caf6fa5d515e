/*
 * Records what plugins ask of the shell instead of doing it: events, channel messages and close
 * requests pile up in public vectors, in call order, for a test to inspect. Listeners are kept in
 * a real EventListeners, but emit() does not consult it, so registering one triggers nothing.
 */
#pragma once
// A ShellServices without a window, for driving the router and plugins.
#include <string>
#include <utility>
#include <vector>

#include "app/shell/event_listeners.hpp"
#include "app/shell/services.hpp"

namespace korvi::app::testing {

class FakeShell : public ShellServices {
 public:
  FakeShell() {
    // The context is generated from an empty file table, so tests need no built page.
    auto r = config::generate_app_context(embedded::EmbeddedFiles{nullptr, 0});
    ctx_ = std::move(r.value());
  }
  const config::AppContext& context() const override { return ctx_; }
  GtkWindow* parent_window() override { return nullptr; }
  EventListeners& listeners() override { return listeners_; }
  void emit(const std::string& event, const std::string& payload) override {
    emitted.emplace_back(event, payload);
  }
  void send_to_channel(std::uint64_t channel, const std::string& payload) override {
    channel_messages.emplace_back(channel, payload);
  }
  const std::filesystem::path& executable() const override { return executable_; }
  void request_close(bool restart) override { close_requests.push_back(restart); }

  std::vector<std::pair<std::string, std::string>> emitted;
  std::vector<std::pair<std::uint64_t, std::string>> channel_messages;
  std::vector<bool> close_requests;

  // For tests of plugins that read the configuration or the program's file.
  config::AppContext& mutable_context() { return ctx_; }
  void set_executable(std::filesystem::path path) { executable_ = std::move(path); }

 private:
  config::AppContext ctx_;
  EventListeners listeners_;
  // A path meant not to exist; a test that reads the program's file calls set_executable() first.
  std::filesystem::path executable_ = "/nonexistent/korvi";
};

}  // namespace korvi::app::testing
