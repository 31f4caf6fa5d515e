// The modules of src/ include only what they depend on in CMake. The
// dependency lists come from the build folder (module-layers.txt, written by
// cmake/layers.cmake from the korvi_module calls), so the test follows the
// build and never a copy of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Layers = std::map<std::string, std::set<std::string>>;  // module -> direct dependencies

Layers read_layers(const fs::path& file) {
  Layers layers;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    auto& deps = layers[name];
    for (std::string dep; words >> dep;) deps.insert(dep);
  }
  return layers;
}

// Everything `name` may use: its dependencies and theirs, as CMake links them.
std::set<std::string> reachable(const Layers& layers, const std::string& name) {
  std::set<std::string> seen;
  std::vector<std::string> todo{name};
  while (!todo.empty()) {
    std::string m = todo.back();
    todo.pop_back();
    auto it = layers.find(m);
    if (it == layers.end()) continue;
    for (const auto& d : it->second) {
      if (seen.insert(d).second) todo.push_back(d);
    }
  }
  return seen;
}

// One line per include of a module that `module` must not reach, as
// "src/<file>:<line>: includes <what>".
std::vector<std::string> violations(const fs::path& src, const Layers& layers) {
  static const std::regex include_re(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/[^"]*")");
  std::vector<std::string> found;
  for (const auto& [module, deps] : layers) {
    const fs::path dir = src / module;
    if (!fs::is_directory(dir)) continue;
    const std::set<std::string> allowed = reachable(layers, module);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include_re)) continue;
        const std::string target = m[1];
        // Only folders of src/ are modules; "gtest/gtest.h" and the like are not ours.
        if (target == module || !fs::is_directory(src / target)) continue;
        if (!layers.count(target) || !allowed.count(target)) {
          found.push_back(fs::relative(entry.path(), src.parent_path()).string() + ":" +
                          std::to_string(number) + ": " + module + " includes " + target);
        }
      }
    }
  }
  return found;
}

std::string lines(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += s + "\n";
  return out;
}

class Layering : public ::testing::Test {
 protected:
  Layers layers = read_layers(KORVI_LAYERS_FILE);
};

TEST_F(Layering, EveryModuleOfSrcIsKnownToTheBuild) {
  ASSERT_FALSE(layers.empty()) << "no module list at " << KORVI_LAYERS_FILE;
  for (const auto& entry : fs::directory_iterator(fs::path(KORVI_SOURCE_DIR) / "src")) {
    if (entry.is_directory()) {
      EXPECT_TRUE(layers.count(entry.path().filename().string()))
          << "src/" << entry.path().filename().string() << " is no module of the build";
    }
  }
}

TEST_F(Layering, NoModuleIncludesOneItDoesNotDependOn) {
  EXPECT_EQ(lines(violations(fs::path(KORVI_SOURCE_DIR) / "src", layers)), "");
}

// The order the subsystems build on each other: a lower layer never reaches
// a higher one, the export leans on the data model and the project store
// only, and the network sits on the base alone, under the LLM client and the
// updater that both use it.
TEST_F(Layering, TheBuildKeepsTheLayerOrder) {
  struct Rule {
    std::string module;
    std::set<std::string> may_reach;
  };
  const std::vector<Rule> rules = {
      {"base", {}},
      {"model", {"base"}},
      {"project", {"base", "model"}},
      {"notes", {"base", "model", "project"}},
      {"snippets", {"base", "model", "project"}},
      {"export", {"base", "model", "project"}},
      {"net", {"base"}},
      {"config", {"base", "model"}},
  };
  for (const auto& rule : rules) {
    ASSERT_TRUE(layers.count(rule.module)) << rule.module;
    for (const auto& d : reachable(layers, rule.module)) {
      EXPECT_TRUE(rule.may_reach.count(d)) << rule.module << " depends on " << d;
    }
  }
  for (const std::string m : {"model", "project", "notes", "snippets", "export", "llm"}) {
    EXPECT_TRUE(reachable(layers, "commands").count(m)) << "commands lacks " << m;
  }
  EXPECT_TRUE(reachable(layers, "app").count("commands"));
  EXPECT_TRUE(reachable(layers, "app").count("config"));
  EXPECT_TRUE(layers["llm"].count("net")) << "the LLM client sends through net";
  EXPECT_TRUE(layers["app"].count("net")) << "the updater downloads through net";
}

// The checker itself, on a small tree with one fault and the includes that
// are allowed (its own module, a transitive dependency, outside headers).
TEST(LayeringChecker, ReportsTheIncludeOfAModuleOutsideTheDependencies) {
  const fs::path root = fs::temp_directory_path() / ("korvi-layers-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path src = root / "src";
  for (const char* m : {"base", "model", "project", "export"}) fs::create_directories(src / m);
  auto write = [&](const fs::path& p, const std::string& text) { std::ofstream(p) << text; };
  write(src / "model" / "a.hpp", "#include \"base/x.hpp\"\n#include \"model/b.hpp\"\n");
  write(src / "export" / "e.cpp",
        "#include <vector>\n#include \"gtest/gtest.h\"\n#include \"base/x.hpp\"\n"
        "  #  include \"project/p.hpp\"\n");
  write(src / "project" / "p.cpp",
        "// fine\n#include \"model/a.hpp\"\n#include \"export/e.hpp\"\n");
  const Layers fake = {
      {"base", {}}, {"model", {"base"}}, {"project", {"model"}}, {"export", {"model", "project"}}};
  EXPECT_EQ(lines(violations(src, fake)), "src/project/p.cpp:3: project includes export\n");
  fs::remove_all(root);
}

}  // namespace
