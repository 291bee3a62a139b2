// The settings store and its file format.
#include "engine/app/config.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "basics/atomic_file.h"
#include "basics/data_stream.h"
#include "basics/text.h"

namespace fs = std::filesystem;

namespace {

// The key under which an option is found: names compare without regard to case.
std::string UpperCase(const std::string& text) {
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Reads errno when called, so it must come before anything else can change it.
std::string ErrnoText() { return std::generic_category().message(errno); }

// Reads a regular file of at most limit bytes; false with a reason otherwise.
bool ReadSmallFile(const std::string& fileName, uintmax_t limit, std::string& content,
                   std::string& error) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    error = ErrnoText();
    return false;
  }
  char chunk[16384];
  while (in) {
    // The limit is checked after each 16 KiB chunk; end of file sets the fail state that ends the
    // loop, and bad() alone marks a read error.
    in.read(chunk, sizeof chunk);
    content.append(chunk, static_cast<size_t>(in.gcount()));
    if (content.size() > limit) {
      error = "larger than " + std::to_string(limit) + " bytes";
      return false;
    }
  }
  if (in.bad()) {
    error = ErrnoText();
    return false;
  }
  return true;
}

// The key = value lines of a settings text, in file order (an empty key is
// kept: it changes nothing). False, with the reason, for content that is no
// settings text: bytes no text file holds, or lines of which none holds "="
// besides comments and blank ones.
bool ReadSettingLines(const std::string& content, std::vector<std::pair<std::string, std::string>>& lines,
                      std::string& error) {
  // Bytes from 0x80 up pass, so UTF-8 text is accepted; tab, CR and LF are the only control bytes
  // allowed.
  const auto control = [](char c) { return (uint8_t(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F; };
  if (std::any_of(content.begin(), content.end(), control)) {
    error = "it is no settings file: it holds control characters";
    return false;
  }
  bool otherLines = false;
  // Lines end at CR, LF or CR LF; the empty lines this makes between CR and LF are skipped.
  size_t start = 0;
  // Using <= lets a final line with no line end be read; after a trailing line end it yields one
  // empty line that is skipped.
  while (start <= content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    std::string line = TrimSpaces(std::string_view(content).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    // Only the first = splits, so "Name = a=b" gives key Name and value a=b.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      otherLines = true;
      continue;
    }
    lines.emplace_back(TrimSpaces(std::string_view(line).substr(0, equals)),
                       TrimSpaces(std::string_view(line).substr(equals + 1)));
  }
  // A file of only blank and comment lines, or an empty one, passes with no settings.
  if (otherLines && lines.empty()) {
    error = "it is no settings file: none of its lines is a \"key = value\" line";
    return false;
  }
  return true;
}

}  // namespace

int32_t TConfig::Find(const std::string& name) const {
  auto found = Positions_.find(UpperCase(name));
  return found == Positions_.end() ? -1 : found->second;
}

TOption* TConfig::Lookup(const std::string& name) {
  int32_t position = Find(name);
  // The pointer into Options_ holds only until the next option is added, since adding may move the
  // vector.
  return position < 0 ? nullptr : &Options_[position];
}

void TConfig::GetOption(const std::string& name, TOption& option) const {
  int32_t position = Find(name);
  if (position >= 0) option = Options_[position];
}

int32_t TConfig::OptionIndex(const std::string& name) const {
  const int32_t position = Find(name);
  // An unknown name gives 0, the same as the first choice.
  return position >= 0 ? Options_[size_t(position)].Index : 0;
}

void TConfig::GetOptionAt(int32_t position, TOption& option) const {
  if (position >= 0 && position < Count()) option = Options_[position];
}

int32_t TConfig::AddOption(const std::string& name, const std::string& defaultValue) {
  if (name.empty()) return -1;
  int32_t position = Find(name);
  // A known name keeps its first spelling and its Default; only its value is replaced below.
  if (position < 0) {
    position = Count();
    TOption option;
    option.Name = name;
    option.Default = defaultValue;
    Options_.push_back(std::move(option));
    Positions_.emplace(UpperCase(name), position);
  }
  // Loading calls this for each key, so a later line with the same key overwrites an earlier one.
  SetValue(name, defaultValue);
  return position;
}

int32_t TConfig::AddChoiceOption(const std::string& name, const std::string& defaultValue,
                                 const std::vector<std::string>& choices) {
  int32_t position = AddOption(name, defaultValue);
  if (position < 0) return -1;
  Options_[position].Choices = choices;
  // SetValue runs again because the call inside AddOption ran before these choices were set.
  SetValue(name, defaultValue);
  return position;
}

int32_t TConfig::AddNumberOption(const std::string& name, const std::string& defaultValue, TSettingParser parse) {
  int32_t position = AddOption(name, defaultValue);
  if (position < 0) return -1;
  Options_[position].Parse = parse;
  // Again after Parse is set, so Number reflects the value.
  SetValue(name, defaultValue);
  return position;
}

void TConfig::SetValue(const std::string& name, const std::string& value) {
  TOption* option = Lookup(name);
  if (option == nullptr) return;
  option->Value = value;
  auto position = [&choices = option->Choices](const std::string& text) {
    for (size_t i = 0; i < choices.size(); ++i)
      if (SameText(choices[i], text)) return static_cast<int32_t>(i);
    return int32_t{-1};
  };
  option->Index = position(value);
  // A value that is no choice keeps its text but takes the Default's index: choices Low and High
  // with default High give Value medium and Index 1.
  if (option->Index < 0) option->Index = position(option->Default);
  if (option->Parse != nullptr) option->Number = option->Parse(value);
  // Modified is set even when the value did not change.
  Modified = true;
}

void TConfig::SetIndex(const std::string& name, int32_t position) {
  TOption* option = Lookup(name);
  if (option == nullptr) return;
  // An index outside the choices resets the option to its Default.
  if (position < 0 || position >= static_cast<int32_t>(option->Choices.size())) {
    SetValue(name, option->Default);
    return;
  }
  option->Value = option->Choices[position];
  option->Index = position;
  Modified = true;
}

bool TConfig::Load(const std::string& fileName) {
  IOError.clear();
  std::error_code ec;
  fs::file_status status = fs::status(fileName, ec);
  // The type is checked before the error code, since a missing file also reports an error; false
  // with IOError empty tells absence from failure.
  if (status.type() == fs::file_type::not_found) return false;
  if (ec) {
    IOError = ec.message();
    return false;
  }
  if (!fs::is_regular_file(status)) {
    IOError = fs::is_directory(status) ? "it is a folder" : "it is not a regular file";
    return false;
  }
  std::string content;
  if (!ReadSmallFile(fileName, kMaxFileSize, content, IOError)) return false;
  std::vector<std::pair<std::string, std::string>> lines;
  if (!ReadSettingLines(content, lines, IOError)) return false;
  // Options are merged: known names take the file's value, unknown keys become options whose
  // default is that value.
  for (const auto& [key, value] : lines) AddOption(key, value);
  Modified = true;
  return true;
}

bool TConfig::Save(const std::string& fileName) {
  IOError.clear();
  std::string content;
  // Written in insertion order, each line Name = Value ending in CR LF, which the reader accepts.
  for (const TOption& option : Options_) content += option.Name + " = " + option.Value + "\r\n";
  // errno is cleared so a failure that sets none reports "write failed" instead of an older error.
  errno = 0;
  int status = WriteFileAtomically(fileName, [&content](TDStream& stream) {
    return stream.Write(content.data(), static_cast<int32_t>(content.size()));
  });
  if (status == kStatusOk) return true;
  IOError = errno != 0 ? ErrnoText() : "write failed";
  return false;
}
