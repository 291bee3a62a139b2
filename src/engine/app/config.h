// The settings store: an ordered list of named options with a text value, a
// default and an optional list of allowed values, read from and written to an
// initialisation file of "Name = Value" lines. Names compare without regard to
// letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Reads a whole-number option's text as the number to use, whatever the text.
using TSettingParser = int32_t (*)(std::string_view text);

struct TOption {
  std::string Name;
  std::string Value;
  std::string Default;
  std::vector<std::string> Choices;
  int32_t Index = 0;  // position of the value in Choices, or -1
  TSettingParser Parse = nullptr;  // whole-number options only
  int32_t Number = 0;              // Parse(Value), kept with every change of the value
};

class TConfig {
 public:
  // Settings files larger than this are treated as unreadable.
  static constexpr uintmax_t kMaxFileSize = 1 << 20;

  virtual ~TConfig() = default;

  // Reads "Name = Value" lines into the store. A missing file returns false and
  // changes nothing; so does one that cannot be read or is no settings text
  // (control characters, or lines without a single "="), which also sets IOError.
  virtual bool Load(const std::string& fileName);
  // Replaces the file atomically with one line per option; false (and IOError) on failure.
  virtual bool Save(const std::string& fileName);

  int32_t Count() const { return static_cast<int32_t>(Options_.size()); }
  int32_t Find(const std::string& name) const;
  // Copy the option into option when it exists; otherwise leave option untouched.
  void GetOption(const std::string& name, TOption& option) const;
  void GetOptionAt(int32_t position, TOption& option) const;
  // The option's Index (its choice's position, or -1); 0 for an unknown name.
  int32_t OptionIndex(const std::string& name) const;
  // Appends the option when it is new, then sets its value to defaultValue in every
  // case; returns its position, or -1 for an empty name.
  int32_t AddOption(const std::string& name, const std::string& defaultValue);
  int32_t AddChoiceOption(const std::string& name, const std::string& defaultValue,
                          const std::vector<std::string>& choices);
  int32_t AddNumberOption(const std::string& name, const std::string& defaultValue, TSettingParser parse);
  // Sets the value and recomputes the index: the choice equal to the text, else the
  // choice equal to the default, else -1; and the number of a whole-number option.
  // The value keeps the given text.
  void SetValue(const std::string& name, const std::string& value);
  // Selects a choice by position; a position outside the choices restores the default.
  void SetIndex(const std::string& name, int32_t position);

  // Registration order, then first appearance in a file; options are never removed.
  const std::vector<TOption>& Options() const { return Options_; }

  // Set by every change of a value or index and by a successful Load.
  bool Modified = false;
  // Why the last Load or Save failed; empty after success or a missing file.
  std::string IOError;

 private:
  TOption* Lookup(const std::string& name);

  std::vector<TOption> Options_;
  std::unordered_map<std::string, int32_t> Positions_;  // upper-cased name -> position
};
