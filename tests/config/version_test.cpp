// The version is written once, in project() of CMakeLists.txt; the page's
// package.json must carry the same number.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "config/app_config.hpp"

namespace korvi::config {
namespace {

// A file that cannot be opened gives an empty string, so the regex assertions below fail instead
// of passing unnoticed.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Version, OneNumberForTheProgramAndThePage) {
  auto ctx = generate_app_context(embedded::EmbeddedFiles{nullptr, 0});
  ASSERT_TRUE(ctx.ok());
  const std::string cmake = read_text(KORVI_SOURCE_DIR "/CMakeLists.txt");
  // The match refers into the searched string, so the file text has to stay in a named variable
  // for as long as the match is read.
  std::smatch project;
  ASSERT_TRUE(std::regex_search(cmake, project, std::regex(R"(project\(korvi VERSION ([0-9.]+))")));
  EXPECT_EQ(ctx.value().config.version, project[1].str());

  const std::string package = read_text(KORVI_SOURCE_DIR "/web/package.json");
  std::smatch page;
  // The pattern itself contains )" and would end a plain raw string early, hence the "re"
  // delimiter. The first "version" key in the file is the one compared.
  ASSERT_TRUE(std::regex_search(package, page, std::regex(R"re("version":\s*"([^"]+)")re")));
  EXPECT_EQ(page[1].str(), ctx.value().config.version)
      << "web/package.json: set \"version\" to the version of project() in CMakeLists.txt";
}

}  // namespace
}  // namespace korvi::config
