// The command bridge: the page's calls come in through the script message
// handler "korvi" and their answers go back as replies; events and channel
// messages go to the page's own callbacks.
#include <webkit2/webkit2.h>

#include <string>
#include <utility>

#include "app/shell/main_thread_queue.hpp"
#include "app/shell/own_origin.hpp"
#include "app/shell/reply_once.hpp"
#include "app/shell/shell.hpp"
#include "base/json_text.hpp"
#include "commands/answer.hpp"

namespace korvi::app {

namespace {

constexpr const char* kBridgeHandler = "korvi";

// Defined before any script of the page runs, in the top frame of our own
// page only: the bridge answers a message only when it carries this token, so
// a frame of another origin, which cannot read the top frame's globals, gets
// nothing from it.
// The bridge's token and handler, and the help chat's service address,
// which belongs to the build (or to the tests' program), not to the page.
std::string bridge_user_script(const std::string& token, const std::string& support_base_url) {
  return "Object.defineProperty(window, '__KORVI_BRIDGE__', {value: Object.freeze({token: '" +
         token + "', handler: '" + kBridgeHandler +
         "', supportBaseUrl: " + json::json_to_compact_string(json::Value(support_base_url)) +
         "}), enumerable: false, configurable: false, writable: false});";
}

gboolean on_script_message_signal(WebKitUserContentManager*, JSCValue* message,
                                  WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<Shell*>(self)->on_script_message(message, reply);
  return TRUE;  // answered now or later through `reply`
}

struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* js;
};

// Replies to the page; the references are taken and released on the main
// thread only, whatever thread the command answers on.
commands::Reply page_reply(WebKitScriptMessageReply* reply, JSCContext* js) {
  auto* pending =
      new PendingReply{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(js))};
  return [pending](commands::Answer answer) {
    post_to_main_thread([pending, answer = std::move(answer)] {
      std::string text = commands::bridge_envelope(answer);
      JSCValue* value = jsc_value_new_string(pending->js, text.c_str());
      webkit_script_message_reply_return_value(pending->reply, value);
      g_object_unref(value);
      webkit_script_message_reply_unref(pending->reply);
      g_object_unref(pending->js);
      delete pending;
    });
  };
}

}  // namespace

std::string Shell::new_bridge_token() {
  gchar* a = g_uuid_string_random();
  gchar* b = g_uuid_string_random();
  std::string t = std::string(a) + std::string(b);
  g_free(a);
  g_free(b);
  return t;
}

Status Shell::register_bridge() {
  const char* allow[] = {"korvi://app/*", nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(bridge_user_script(token_, context_.config.support_base_url).c_str(),
                             WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content_, script);
  webkit_user_script_unref(script);
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandler;
  g_signal_connect(content_, signal.c_str(), G_CALLBACK(on_script_message_signal), this);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(
          content_, kBridgeHandler, nullptr)) {
    return fail("cannot register the command bridge");
  }
  return {};
}

bool Shell::message_from_own_page(const std::string& token) const {
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  return uri && is_own_page_uri(uri) && token == token_;
}

void Shell::on_script_message(JSCValue* message, WebKitScriptMessageReply* reply) {
  commands::Reply page = page_reply(reply, jsc_value_get_context(message));
  if (!jsc_value_is_string(message)) {
    page(commands::answer_error("The command bridge expects one JSON text per call"));
    return;
  }
  gchar* raw = jsc_value_to_string(message);
  auto parsed = json::parse_json(raw ? raw : "");
  g_free(raw);
  const std::string* name = parsed.ok() ? parsed.value().find_string("cmd") : nullptr;
  if (!name) {
    page(commands::answer_error("The command bridge expects {cmd, args} in each call"));
    return;
  }
  const std::string* token = parsed.value().find_string("token");
  config::CallerContext caller = token && message_from_own_page(*token)
                                     ? config::CallerContext::Local
                                     : config::CallerContext::Remote;
  json::Value args = json::Value::object();
  if (const json::Value* a = parsed.value().find("args"); a && !a->is_null()) args = *a;

  commands::EventSink events = [this](const std::string& event, const std::string& payload) {
    post_to_main_thread([this, event, payload] { emit(event, payload); });
  };
  ChannelSink channels = [this](std::uint64_t channel, const std::string& payload) {
    post_to_main_thread([this, channel, payload] { send_to_channel(channel, payload); });
  };
  router_.route(*name, args, kMainLabel, caller, *this, reply_once(*name, std::move(page)),
                std::move(events), std::move(channels));
}

void Shell::deliver(std::uint64_t handler, std::uint64_t id, const std::string& event,
                    const std::string& payload_json) {
  if (!view_) return;
  GVariantDict dict;
  g_variant_dict_init(&dict, nullptr);
  g_variant_dict_insert(&dict, "handler", "d", static_cast<double>(handler));
  g_variant_dict_insert(&dict, "id", "d", static_cast<double>(id));
  g_variant_dict_insert(&dict, "event", "s", event.c_str());
  g_variant_dict_insert(&dict, "payload", "s", payload_json.c_str());
  webkit_web_view_call_async_javascript_function(
      view_,
      "const shell = window.__korviShell;"
      "if (shell && shell.deliver) shell.deliver(handler, event, id, payload);",
      -1, g_variant_dict_end(&dict), nullptr, nullptr, nullptr, nullptr, nullptr);
}

void Shell::emit(const std::string& event, const std::string& payload_json) {
  for (const auto& l : listeners_.of(event)) deliver(l.handler, l.id, event, payload_json);
}

void Shell::send_to_channel(std::uint64_t channel, const std::string& payload_json) {
  // A channel is one callback of the page, not a named event: it reaches
  // that callback alone.
  deliver(channel, 0, "channel", payload_json);
}

}  // namespace korvi::app
