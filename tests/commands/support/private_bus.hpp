#pragma once
// A private D-Bus session bus for one test (its own dbus-daemon, with no
// services to start), and a stand-in file manager on it that owns
// org.freedesktop.FileManager1 and notes the URIs it is asked to show.
#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_home.hpp"

namespace korvi::commands::testing {

class PrivateBus {
 public:
  PrivateBus();  // check started() afterwards
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool started() const { return !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  korvi::testing::TempDir dir_;
  std::string address_;
  pid_t pid_ = -1;
};

class FakeFileManager {
 public:
  explicit FakeFileManager(const std::string& bus_address);  // check ready() afterwards
  ~FakeFileManager();
  FakeFileManager(const FakeFileManager&) = delete;
  FakeFileManager& operator=(const FakeFileManager&) = delete;

  bool ready() const { return ready_ok_; }
  // Every ShowItems call so far: its list of URIs.
  std::vector<std::vector<std::string>> calls() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::thread thread_;
  bool ready_ok_ = false;
};

}  // namespace korvi::commands::testing
