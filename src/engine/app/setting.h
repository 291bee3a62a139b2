// Typed handles of settings. An owner declares its settings as handles, each
// with its name, its default and its kind, registers them into the settings
// store in the order of the file, and reads each one through its handle in its
// own type. The store turns a whole-number setting's text into its number
// whenever the text changes (read from the file, given by a widget), never
// when the value is read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/config.h"

class TSetting {
 public:
  explicit TSetting(std::string name) : Name_(std::move(name)) {}
  virtual ~TSetting() = default;
  TSetting(const TSetting&) = default;
  TSetting& operator=(const TSetting&) = default;

  const std::string& Name() const { return Name_; }
  // Appends the setting to the store when it is new, else keeps its place; in
  // both cases its value becomes its first value. From then on the handle reads
  // that store, which must outlive it or be registered again.
  virtual void Register(TConfig& config) = 0;
  bool Registered() const { return Config_ != nullptr; }

 protected:
  void Bind(TConfig& config, int32_t position);
  // The store's option; null until registered.
  const TOption* Option() const;
  void SetText(const std::string& value);
  void SetChoice(int32_t position);

 private:
  std::string Name_;
  TConfig* Config_ = nullptr;
  int32_t Position_ = -1;
};

// Registers the settings in the order given.
void RegisterSettings(TConfig& config, std::initializer_list<TSetting*> settings);

// A setting of free text.
class TTextSetting : public TSetting {
 public:
  TTextSetting(std::string name, std::string defaultValue);
  void Register(TConfig& config) override;
  // The text; the default until registered.
  const std::string& Value() const;
  void Set(const std::string& value);

 private:
  std::string Default_;
};

// A setting that is one of a list of choices, read as the choice's position.
class TChoiceSetting : public TSetting {
 public:
  // first: the position chosen at registration, when that is not the default's.
  TChoiceSetting(std::string name, std::string defaultValue, std::vector<std::string> choices, int32_t first = -1);
  void Register(TConfig& config) override;
  // The position of the value among the choices; a value that is none of them reads
  // as the default's position, and as -1 when the default is none of them either.
  int32_t Index() const;
  // Chooses by position; a position outside the choices restores the default.
  void Select(int32_t position);
  // position when it is one of the choices, else the default's position (or -1).
  int32_t ChoiceOrDefault(int32_t position) const;

 private:
  std::string Default_;
  std::vector<std::string> Choices_;
  int32_t First_;
};

// A whole-number setting: its text is read by a parser that gives the number to
// use for any text (the range kept, a fall-back for no number).
class TNumberSetting : public TSetting {
 public:
  TNumberSetting(std::string name, std::string defaultValue, TSettingParser parse);
  void Register(TConfig& config) override;
  // The number of the text; that of the default until registered.
  int32_t Value() const;

 private:
  std::string Default_;
  TSettingParser Parse_;
};

// The whole number that is all of text, or fallback.
int32_t WholeNumberOr(std::string_view text, int32_t fallback);
