// Reading the level description files.
#include "game/levels/levels.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "basics/text.h"

namespace {

constexpr int kLevelLines = 7;
// Seven short lines; anything larger is no level file.
constexpr std::uintmax_t kMaxLevelFileBytes = 64 * 1024;

// A whole number in [low, high], the text's only content; false otherwise.
bool ParseWhole(std::string_view line, int32_t low, int32_t high, int32_t& value) {
  const std::string text = TrimSpaces(line);
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty() && value >= low && value <= high;
}

// The first seven lines without their line ends; false when there are fewer.
bool SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
  while (int(lines.size()) < kLevelLines && !text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return int(lines.size()) == kLevelLines;
}

// The folder's "*.rcl" files (any letter case), in name order.
std::vector<std::filesystem::path> LevelFiles(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (SameText(it->path().extension().string(), ".rcl") && it->is_regular_file(error)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadText(const std::filesystem::path& file, std::string& text) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxLevelFileBytes) return false;
  std::ifstream in(file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int32_t ParseLevelFile(std::string_view text, const std::string& folder, int32_t highestNumber, TLevel& level,
                       std::string& problem) {
  std::vector<std::string_view> lines;
  int32_t number = 0, maxPlayers = 0;
  if (!SplitLines(text, lines))
    problem = "it has fewer than seven lines";
  else if (!ParseWhole(lines[0], 1, highestNumber, number))
    problem = "it lacks a level number from 1 to the number of level files";
  else if (!ParseWhole(lines[4], INT32_MIN, INT32_MAX, maxPlayers))
    problem = "it lacks a whole number of players";
  else if (!PlainFileName(lines[5]) || !PlainFileName(lines[6]))
    problem = "its scene or terrain is no plain file name of the level folder";
  else
    problem.clear();
  if (!problem.empty()) return 0;
  level.Id = std::string(lines[1].substr(0, kLevelIdLength));
  level.LevelTitle = lines[2];
  level.LevelDescription = lines[3];
  level.MaxPlayers = maxPlayers;
  level.SceneFile = folder + "/" + std::string(lines[5]) + ".vsd";
  level.TerrainFile = folder + "/" + std::string(lines[6]) + ".map";
  return number;
}

bool PlainFileName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

bool ReadLevels(TLevels& levels, const std::string& folder) {
  levels.clear();
  const std::vector<std::filesystem::path> files = LevelFiles(folder);
  // A number beyond the file count always leaves a gap: such a file is refused
  // before anything is allocated for it.
  const int32_t fileCount = int32_t(std::min<size_t>(files.size(), INT32_MAX));
  bool good = fileCount > 0;
  for (const std::filesystem::path& file : files) {
    std::string text, problem = "it cannot be read";
    TLevel level;
    int32_t number = ReadText(file, text) ? ParseLevelFile(text, folder, fileCount, level, problem) : 0;
    if (number > 0 && number <= int32_t(levels.size()) && levels[size_t(number - 1)].Filled) {
      problem = "its number " + std::to_string(number) + " is that of an earlier level file";
      number = 0;
    }
    if (number == 0) {
      std::cerr << "The level file " << file.string() << " is a bad level and is left out: " << problem << "\n";
      good = false;
      continue;
    }
    if (int32_t(levels.size()) < number) {
      TLevel empty;
      empty.Filled = false;
      levels.resize(size_t(number), empty);
    }
    levels[size_t(number - 1)] = std::move(level);
  }
  // The numbers are distinct and at most the file count: without a bad file
  // they are exactly 1 .. the file count.
  return good;
}

int32_t FindLevel(const TLevels& levels, std::string_view id) {
  const std::string_view wanted = id.substr(0, kLevelIdLength);
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].Filled && levels[i].Id == wanted) return int32_t(i);
  return -1;
}
