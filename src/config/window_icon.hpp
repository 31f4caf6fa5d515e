#pragma once
#include "config/app_config.hpp"

namespace korvi::config {

// The default icon of every window: a rounded square in the page's dark ink
// colour with a light book spine, drawn in code so no image file is needed.
WindowIcon make_window_icon();

}  // namespace korvi::config
