#pragma once
// How the web view draws the page: through the graphics card where the
// machine has one, and straight on the processor where it has none.
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace korvi::app {

struct RenderingMachine {
  bool software_gl_asked = false;    // LIBGL_ALWAYS_SOFTWARE is set, and not to "0"
  bool render_node_present = false;  // a GPU render node (renderD*) exists
};

// Reads the machine: `libgl_always_software` is the environment value (or
// null), `dri_folder` the folder of the kernel's graphics devices.
RenderingMachine read_rendering_machine(const char* libgl_always_software,
                                        const std::string& dri_folder = "/dev/dri");

// Whether the web view draws on the processor alone: software OpenGL asked
// for, or no GPU render node.
bool draw_without_gpu(const RenderingMachine& machine);

// Without a graphics card, the page's tiles are painted by the processor
// (WebKit's own painter for that case) instead of through a software OpenGL,
// which builds a program for each new kind of drawing on the fly: those
// builds held back the first frame of the library by about a tenth of a
// second. The switch is read by the web processes when they start, from the
// environment: call this before the first web view, and before any other
// thread runs, as it changes the environment.
void prepare_rendering(const RenderingMachine& machine);

// Without a graphics card, WebKit composites the page's layers with a
// software OpenGL, and each scrolling area (the manuscript column, the
// sidebars) is a layer of its own, composited again on every frame: a
// keystroke in a long chapter paid for that. There, scrolling areas are
// drawn into the page instead, and each frame composites only the part of
// the window that changed (by default it composites the whole window, which
// on the processor costs more than the letter itself). With a graphics card
// the web view keeps its own defaults.
void apply_rendering_policy(WebKitSettings* settings, const RenderingMachine& machine);

// One of WebKit's features (by its identifier) and the state the web view
// sets it to.
struct FeatureChoice {
  const char* identifier;
  bool enabled;
};

// The features that apply_rendering_policy changes on `machine`: none where
// there is a graphics card.
std::vector<FeatureChoice> feature_choices(const RenderingMachine& machine);

}  // namespace korvi::app
