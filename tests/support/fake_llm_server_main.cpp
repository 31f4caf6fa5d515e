// fake-llm-server: the fake LLM service as a program, for end-to-end runs.
// It listens on 127.0.0.1 on a free port, writes the port number to the
// --port-file, answers every request in the form of the API its path asks
// for with the --reply text (default "fake reply"; --reply-bytes N: N bytes
// of "x", for runs against a service that sends all it may), appends each request as
// one JSON line {method, path, headers, body} to the --log file when given,
// waits --delay-ms milliseconds before each reply when given, and runs until
// it is sent SIGTERM or SIGINT.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "base/json_write.hpp"
#include "support/fake_llm_server.hpp"

namespace {

std::string request_line(const korvi::testing::RecordedRequest& r) {
  korvi::json::Writer w(korvi::json::Writer::Form::Compact);
  w.begin_object();
  w.field_string("method", r.method);
  w.field_string("path", r.path);
  w.key("headers");
  w.begin_array();
  for (const auto& [name, value] : r.headers) {
    w.element();
    w.begin_array();
    w.element();
    w.string(name);
    w.element();
    w.string(value);
    w.end_array();
  }
  w.end_array();
  w.field_string("body", r.body);
  w.end_object();
  return w.take() + "\n";
}

int usage() {
  std::fprintf(
      stderr,
      "usage: fake-llm-server --port-file FILE [--reply TEXT | --reply-bytes N] [--log FILE] "
      "[--delay-ms N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string port_file, reply = "fake reply", log_file;
  int delay_ms = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    if (arg == "--port-file")
      port_file = argv[++i];
    else if (arg == "--reply")
      reply = argv[++i];
    else if (arg == "--reply-bytes")
      reply = std::string(std::strtoull(argv[++i], nullptr, 10), 'x');
    else if (arg == "--log")
      log_file = argv[++i];
    else if (arg == "--delay-ms")
      delay_ms = std::atoi(argv[++i]);
    else
      return usage();
  }
  if (port_file.empty()) return usage();

  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);  // before any thread starts

  korvi::testing::FakeLlmServer server;
  std::mutex log_mutex;
  server.set_handler([&](const korvi::testing::RecordedRequest& r) {
    if (!log_file.empty()) {
      std::lock_guard lock(log_mutex);
      std::ofstream(log_file, std::ios::app) << request_line(r);
    }
    // A reply that takes a moment lets a page show each step of a run.
    if (delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    return korvi::testing::canned_reply(r, reply);
  });
  {
    const std::string tmp = port_file + ".tmp";
    std::ofstream(tmp) << server.port() << "\n";
    std::rename(tmp.c_str(), port_file.c_str());
  }
  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  server.stop();
  return 0;
}
