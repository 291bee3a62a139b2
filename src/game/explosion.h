// TExplosion, the game's explosion: the staged effect tilted to the slope it
// lands on, with a sound and debris thrown out of it. Its direct child
// "Debris" is the template of the debris shells; it is never processed itself.
#pragma once

#include <string>
#include <string_view>

#include "engine/fx/fx_explosion.h"

namespace explosion_property {
inline constexpr std::string_view DebrisCount = "Debris count";
inline constexpr std::string_view DebrisJitter = "Debris jitter";
inline constexpr std::string_view SoundName = "Sound name";
}  // namespace explosion_property

class TExplosion : public TFXExplosion {
 public:
  static const TItemClass Class;
  using TFXExplosion::TFXExplosion;
  const TItemClass& GetClass() const override { return Class; }

  // The effect's start; with Go, the effect turns so that its up axis
  // follows the ground's normal, unless it is 2000 units or more off the ground.
  void StartEffect(bool Go) override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // At Age "Smoke delay": the sound and the debris; then the effect's tick.
  bool Process() override;

  int32_t DebrisCount = 0;
  float DebrisJitter = 0;
  std::string SoundName;

 private:
  void ThrowDebris();
};
