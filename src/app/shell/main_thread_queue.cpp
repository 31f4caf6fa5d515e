#include "app/shell/main_thread_queue.hpp"

#include <glib.h>

#include <deque>
#include <mutex>
#include <utility>

namespace korvi::app {

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> items;
  bool scheduled = false;
};

Queue& queue() {
  static Queue* q = new Queue;  // never destroyed: tasks may post until the process ends
  return *q;
}

gboolean drain(gpointer) {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(queue().mutex);
    batch.swap(queue().items);
    queue().scheduled = false;
  }
  for (auto& work : batch) work();
  return G_SOURCE_REMOVE;
}

}  // namespace

void post_to_main_thread(std::function<void()> work) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.items.push_back(std::move(work));
  if (!q.scheduled) {
    q.scheduled = true;
    // One idle source drains everything posted until it runs; what is posted
    // while it runs waits for the next one, so the order never changes.
    g_idle_add_full(G_PRIORITY_DEFAULT, &drain, nullptr, nullptr);
  }
}

}  // namespace korvi::app
