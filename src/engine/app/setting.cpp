// Typed handles of settings.
#include "engine/app/setting.h"

#include <charconv>
#include <utility>

#include "basics/text.h"

void TSetting::Bind(TConfig& config, int32_t position) {
  // A negative position from the store leaves the handle unbound, so reads fall back to the
  // default and writes are dropped.
  Config_ = position >= 0 ? &config : nullptr;
  Position_ = position;
}

const TOption* TSetting::Option() const {
  // The pointer is taken from the store's option list on each read, so it follows the store's
  // current storage.
  return Config_ != nullptr ? &Config_->Options()[size_t(Position_)] : nullptr;
}

void TSetting::SetText(const std::string& value) {
  // Writes go through the store by name, not by the bound position.
  if (Config_ != nullptr) Config_->SetValue(Name_, value);
}

void TSetting::SetChoice(int32_t position) {
  if (Config_ != nullptr) Config_->SetIndex(Name_, position);
}

void RegisterSettings(TConfig& config, std::initializer_list<TSetting*> settings) {
  for (TSetting* setting : settings) setting->Register(config);
}

TTextSetting::TTextSetting(std::string name, std::string defaultValue)
    : TSetting(std::move(name)), Default_(std::move(defaultValue)) {}

void TTextSetting::Register(TConfig& config) { Bind(config, config.AddOption(Name(), Default_)); }

const std::string& TTextSetting::Value() const {
  const TOption* option = Option();
  return option != nullptr ? option->Value : Default_;
}

void TTextSetting::Set(const std::string& value) { SetText(value); }

TChoiceSetting::TChoiceSetting(std::string name, std::string defaultValue, std::vector<std::string> choices,
                               int32_t first)
    : TSetting(std::move(name)), Default_(std::move(defaultValue)), Choices_(std::move(choices)), First_(first) {}

void TChoiceSetting::Register(TConfig& config) {
  Bind(config, config.AddChoiceOption(Name(), Default_, Choices_));
  // The store first takes the default; a First_ position is then selected over it.
  if (First_ >= 0) Select(First_);
}

int32_t TChoiceSetting::Index() const {
  const TOption* option = Option();
  // An unbound handle reports where the default stands among the choices, or -1.
  return option != nullptr ? option->Index : ChoiceOrDefault(-1);
}

void TChoiceSetting::Select(int32_t position) { SetChoice(position); }

int32_t TChoiceSetting::ChoiceOrDefault(int32_t position) const {
  // With choices {"16","32"} and default "32", position 0 gives 0, while position 5 or -1 gives 1.
  if (position >= 0 && position < int32_t(Choices_.size())) return position;
  for (size_t i = 0; i < Choices_.size(); ++i)
    if (SameText(Choices_[i], Default_)) return int32_t(i);
  return -1;
}

TNumberSetting::TNumberSetting(std::string name, std::string defaultValue, TSettingParser parse)
    : TSetting(std::move(name)), Default_(std::move(defaultValue)), Parse_(parse) {}

void TNumberSetting::Register(TConfig& config) { Bind(config, config.AddNumberOption(Name(), Default_, Parse_)); }

int32_t TNumberSetting::Value() const {
  const TOption* option = Option();
  // An unbound handle parses the default text again on every read.
  return option != nullptr ? option->Number : Parse_(Default_);
}

int32_t WholeNumberOr(std::string_view text, int32_t fallback) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12" gives 12, while "12a" or "x" gives fallback.
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}
