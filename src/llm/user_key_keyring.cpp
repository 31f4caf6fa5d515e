// The sealing key in the desktop keyring through libsecret. The synchronous
// libsecret calls may wait on D-Bus activation or an unlock prompt, so each
// runs on its own thread and is cancelled when it has not answered within
// the time-out; the caller then falls back to the key file.
#include "llm/user_key_keyring.hpp"

#include <libsecret/secret.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

namespace korvi::llm {

namespace {

constexpr auto kKeyringTimeout = std::chrono::milliseconds(2000);

const SecretSchema* schema() {
  static const SecretSchema s = {
      "org.korvi.LlmSealingKey",
      SECRET_SCHEMA_NONE,
      {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &s;
}

// Runs `call` with a cancellable on a thread of its own; cancels it after the
// time-out and waits for it to return.
template <class T>
T bounded(std::function<T(GCancellable*)> call, T on_timeout) {
  GCancellable* cancellable = g_cancellable_new();
  std::packaged_task<T()> task([&] { return call(cancellable); });
  auto answer = task.get_future();
  std::thread worker(std::move(task));
  T result = on_timeout;
  if (answer.wait_for(kKeyringTimeout) == std::future_status::ready) {
    result = answer.get();
  } else {
    g_cancellable_cancel(cancellable);
    answer.wait();
  }
  worker.join();
  g_object_unref(cancellable);
  return result;
}

}  // namespace

bool keyring_allowed() {
  const char* store = std::getenv("KORVI_KEY_STORE");
  if (store && std::strcmp(store, "file") == 0) return false;
  // Without a session bus there is no Secret Service to ask.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus && *bus;
}

std::optional<std::string> keyring_user_key() {
  return bounded<std::optional<std::string>>(
      [](GCancellable* cancellable) -> std::optional<std::string> {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(schema(), cancellable, &error, "purpose",
                                                    "llm-settings", nullptr);
        if (error) g_error_free(error);
        if (!secret) return std::nullopt;
        std::string text = secret;
        secret_password_free(secret);
        return text;
      },
      std::nullopt);
}

bool keyring_store_user_key(const std::string& key_text) {
  return bounded<bool>(
      [&key_text](GCancellable* cancellable) {
        GError* error = nullptr;
        const gboolean stored = secret_password_store_sync(
            schema(), SECRET_COLLECTION_DEFAULT, "Korvi LLM settings key", key_text.c_str(),
            cancellable, &error, "purpose", "llm-settings", nullptr);
        if (error) g_error_free(error);
        return stored == TRUE;
      },
      false);
}

}  // namespace korvi::llm
