#pragma once
// Runs work on the main thread in the order it was posted, from any thread.
// Replies and events of background tasks go through here, so an event that a
// task sends reaches the page before that task's answer.
#include <functional>

namespace korvi::app {

void post_to_main_thread(std::function<void()> work);

}  // namespace korvi::app
