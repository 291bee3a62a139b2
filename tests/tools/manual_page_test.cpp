// The manual page and the README against the program: every mode and option that
// rcssaver --help lists is described in both, so that neither falls behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "basics/temp_folder.h"

namespace {

std::string ReadTextFile(const std::string& file) {
  const std::vector<uint8_t> bytes = ReadFileBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

std::string ProgramHelp() {
  std::string text;
  if (FILE* pipe = popen("'" RCSSAVER_PATH "' --help", "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// The roff source as it reads: "\-" is a dash, font changes are dropped.
std::string ManualPageText() {
  const std::string source = ReadTextFile(SOURCE_FOLDER "/dist/linux/rcssaver.6.in");
  return std::regex_replace(std::regex_replace(source, std::regex(R"(\\-)"), "-"), std::regex(R"(\\f[BIRP])"), "");
}

TEST(ManualPageTest, DescribesEveryModeAndOptionOfTheHelpAsTheReadmeDoes) {
  const std::string help = ProgramHelp();
  std::set<std::string> options;
  const std::regex option(R"(\n  (/[a-z]|--?[a-z-]+))");
  for (auto match = std::sregex_iterator(help.begin(), help.end(), option); match != std::sregex_iterator(); ++match)
    options.insert((*match)[1]);
  ASSERT_GE(options.size(), 10u) << "rcssaver --help lists its options: " << help;

  const struct {
    const char* name;
    std::string text;
  } documents[] = {{"rcssaver.6", ManualPageText()}, {"README.md", ReadTextFile(SOURCE_FOLDER "/README.md")}};
  for (const auto& [name, text] : documents)
    for (const std::string& word : options) {
      const std::regex named("(^|[^-a-z])" + word + "($|[^-a-z])");
      EXPECT_TRUE(std::regex_search(text, named)) << name << " does not describe " << word;
    }
}

}  // namespace
