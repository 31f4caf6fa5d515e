/*
 * Boils the machine down to two facts, a request for software OpenGL and the presence of a render
 * node, and derives every drawing choice from them. The environment switch and the WebKit feature
 * settings both go through draw_without_gpu, so they agree as long as they are given the same
 * facts.
 */
#include "app/shell/rendering_policy.hpp"

#include <dirent.h>

#include <cstring>

namespace korvi::app {

RenderingMachine read_rendering_machine(const char* libgl_always_software,
                                        const std::string& dri_folder) {
  RenderingMachine machine;
  // Unset, empty and "0" count as not asked; any other text, even "false", counts as asked.
  machine.software_gl_asked = libgl_always_software != nullptr &&
                              libgl_always_software[0] != '\0' &&
                              std::strcmp(libgl_always_software, "0") != 0;
  // A folder that cannot be opened leaves render_node_present false, which leads to drawing on the
  // processor.
  if (DIR* folder = opendir(dri_folder.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      // Only the first seven characters are compared: "renderD128" matches, "card0" does not.
      if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
        machine.render_node_present = true;
        break;
      }
    }
    closedir(folder);
  }
  return machine;
}

bool draw_without_gpu(const RenderingMachine& machine) {
  return machine.software_gl_asked || !machine.render_node_present;
}

void prepare_rendering(const RenderingMachine& machine) {
  // A value the user set already stands.
  if (draw_without_gpu(machine)) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

std::vector<FeatureChoice> feature_choices(const RenderingMachine& machine) {
  if (!draw_without_gpu(machine)) return {};
  return {
      {"AsyncOverflowScrolling", false},
      {"UseDamagingInformationForCompositing", true},
  };
}

void apply_rendering_policy(WebKitSettings* settings, const RenderingMachine& machine) {
  const std::vector<FeatureChoice> choices = feature_choices(machine);
  if (choices.empty()) return;
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    for (const FeatureChoice& choice : choices) {
      // An identifier missing from WebKit's list matches nothing and is skipped without an error.
      if (std::strcmp(webkit_feature_get_identifier(feature), choice.identifier) == 0) {
        webkit_settings_set_feature_enabled(settings, feature, choice.enabled);
      }
    }
  }
  webkit_feature_list_unref(features);
}

}  // namespace korvi::app
