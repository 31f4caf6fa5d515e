#include "commands/support/private_bus.hpp"

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace korvi::commands::testing {

namespace {

constexpr const char* kBusConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

constexpr const char* kFileManagerXml = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>)";

// Found once, on the PATH the test program started with (tests change PATH).
const std::string kDbusDaemon = [] {
  // The result is a GLib allocation or null, and g_free accepts both. Without a match the bare
  // name is kept, which leaves the lookup to the shell that popen starts.
  gchar* found = g_find_program_in_path("dbus-daemon");
  std::string out = found ? found : "dbus-daemon";
  g_free(found);
  return out;
}();

}  // namespace

PrivateBus::PrivateBus() {
  std::string config = (dir_.path() / "bus.conf").string();
  // The temporary stream closes at the end of this statement, so the whole configuration is on
  // disk before the daemon reads it.
  std::ofstream(config) << kBusConfig;
  // With --fork the daemon goes to the background and the started command ends, so pclose below
  // does not wait for the daemon's whole life. Both values are printed to descriptor 1, the pipe,
  // and are read back as address first, process id second.
  std::string command =
      kDbusDaemon + " --config-file=" + config + " --fork --print-address=1 --print-pid=1";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return;
  char line[1024];
  std::string address, pid;
  if (fgets(line, sizeof line, out)) address = line;
  if (fgets(line, sizeof line, out)) pid = line;
  pclose(out);
  while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
  // Returning here leaves address_ empty, so started() is false, and pid_ at -1, so the destructor
  // sends no signal.
  if (address.empty() || pid.empty()) return;
  address_ = address;
  // stol stops at the line end, so the process id needs no trimming as the address does.
  pid_ = static_cast<pid_t>(std::stol(pid));
}

PrivateBus::~PrivateBus() {
  // The check matters because kill with -1 would signal every process this user may signal.
  if (pid_ > 0) kill(pid_, SIGTERM);
}

// Shared by the owning object and the serving thread, each through its own shared_ptr. The mutex
// guards all fields; context and loop are set together with ready and can be used only until serve
// leaves its loop.
struct FakeFileManager::State {
  std::mutex mutex;
  std::condition_variable cv;
  bool ready = false;
  bool ok = false;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  std::vector<std::vector<std::string>> calls;
};

namespace {

void on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user_data) {
  auto* state = static_cast<FakeFileManager::State*>(user_data);
  if (g_strcmp0(method, "ShowItems") != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation,
                                               "org.freedesktop.DBus.Error.UnknownMethod", "no");
    return;
  }
  GVariantIter* iter = nullptr;
  const gchar* startup = nullptr;
  // "as" hands back a new iterator that must be freed, while "&s" lends a pointer into parameters
  // that must not be.
  g_variant_get(parameters, "(as&s)", &iter, &startup);
  std::vector<std::string> uris;
  const gchar* uri = nullptr;
  while (g_variant_iter_next(iter, "&s", &uri)) uris.emplace_back(uri);
  g_variant_iter_free(iter);
  {
    // The call is recorded before the reply goes out, so a client that has its reply will find the
    // call in calls().
    std::lock_guard lock(state->mutex);
    state->calls.push_back(std::move(uris));
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

void serve(std::shared_ptr<FakeFileManager::State> state, std::string address) {
  GMainContext* context = g_main_context_new();
  // GDBus delivers calls for an object on the context that was the thread's default when the
  // object was registered, so this has to come before the registration.
  g_main_context_push_thread_default(context);
  GError* error = nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  bool ok = connection != nullptr;
  GDBusNodeInfo* node = nullptr;
  if (ok) {
    node = g_dbus_node_info_new_for_xml(kFileManagerXml, nullptr);
    static const GDBusInterfaceVTable vtable = {on_method_call, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so whoever sees the name owned can
    // call it at once. The raw state pointer stays valid because serve holds its own shared_ptr
    // until it returns.
    ok = g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1",
                                           node->interfaces[0], &vtable, state.get(), nullptr,
                                           nullptr) != 0;
  }
  if (ok) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4u /* do not queue */),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    // Without a reply this stays 0 and so counts as not owning the name.
    guint32 result = 0;
    if (reply) {
      g_variant_get(reply, "(u)", &result);
      g_variant_unref(reply);
    }
    ok = result == 1;  // primary owner
  }
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  {
    std::lock_guard lock(state->mutex);
    state->context = context;
    state->loop = loop;
    state->ok = ok;
    state->ready = true;
    state->cv.notify_all();
  }
  // After a failed setup the loop is skipped and the clean-up below runs at once, so the thread
  // ends by itself.
  if (ok) g_main_loop_run(loop);
  if (connection) {
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
  }
  if (node) g_dbus_node_info_unref(node);
  if (error) g_error_free(error);
  g_main_loop_unref(loop);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

}  // namespace

FakeFileManager::FakeFileManager(const std::string& bus_address)
    : state_(std::make_shared<State>()) {
  thread_ = std::thread(serve, state_, bus_address);
  std::unique_lock lock(state_->mutex);
  // The wait releases the mutex so serve can publish. The predicate covers a notify that came
  // before the wait as well as a spurious wake-up; after 30 seconds without ready, ready_ok_ stays
  // false.
  state_->cv.wait_for(lock, std::chrono::seconds(30), [&] { return state_->ready; });
  ready_ok_ = state_->ready && state_->ok;
}

FakeFileManager::~FakeFileManager() {
  {
    std::lock_guard lock(state_->mutex);
    // ok is set together with context and loop, and a running loop ends only through the quit
    // below, so both pointers are still alive here.
    if (state_->ok) {
      GMainLoop* loop = state_->loop;
      // Called from a thread that does not own the context, this queues the quit as a source on
      // it. A quit queued before g_main_loop_run starts is therefore not lost: the loop picks it
      // up once it runs.
      g_main_context_invoke(
          state_->context,
          [](gpointer l) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
          },
          loop);
    }
  }
  // The join comes after the lock is released, since on_method_call may still need the mutex to
  // finish.
  if (thread_.joinable()) thread_.join();
}

std::vector<std::vector<std::string>> FakeFileManager::calls() const {
  std::lock_guard lock(state_->mutex);
  return state_->calls;
}

}  // namespace korvi::commands::testing
