// TFXExplosion, a timed effect made of named children: a rising fireball
// ("Core") and a smoke column ("Smoke"), both particle systems, a ground ring
// that grows and fades ("Shockwave", a TPlane) and a flash ("Flare", a
// TBillboard). Its properties schedule each part in ticks after the start; at
// a fixed moment it digs the crater, and at the end it removes itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/world/item.h"

class TBillboard;
class TParticleSystem;
class TPlane;

namespace fx_explosion_property {
inline constexpr std::string_view CoreEmitDelay = "Core emit delay";
inline constexpr std::string_view CoreEmitAmount = "Core emit amount";
inline constexpr std::string_view CoreEmitDuration = "Core emit duration";
inline constexpr std::string_view CoreElevation = "Core elevation";
inline constexpr std::string_view CoreStartY = "Core start Y";
inline constexpr std::string_view SmokeElevation = "Smoke elevation";
inline constexpr std::string_view SmokeStartY = "Smoke start Y";
inline constexpr std::string_view SmokeEmitAmount = "Smoke emit amount";
inline constexpr std::string_view SmokeEmitDuration = "Smoke emit duration";
inline constexpr std::string_view SmokeDelay = "Smoke delay";
inline constexpr std::string_view ExplosionSize = "Explosion size";
inline constexpr std::string_view LifeTime = "Life time";
inline constexpr std::string_view ShockwaveDelay = "Shockwave delay";
inline constexpr std::string_view ShockwaveDuration = "Shockwave duration";
inline constexpr std::string_view FlareDelay = "Flare delay";
inline constexpr std::string_view FlareDuration = "Flare duration";
inline constexpr std::string_view LightSourceColor = "Light source color";
}  // namespace fx_explosion_property

class TFXExplosion : public TItem {
 public:
  static const TItemClass Class;
  TFXExplosion(std::string_view Name, TWorld* World, TItem* Parent);
  const TItemClass& GetClass() const override { return Class; }

  // Binds the children and arms the effect (Go) or leaves it idle: the ring
  // and the flash hidden, the particle systems initialised, and with Go the
  // emitters at their start heights with the drift.
  virtual void StartEffect(bool Go);

  // Children added, replaced or taken away are bound anew; a running effect
  // keeps running, so it always reaches its end.
  TItem* SetChild(int32_t I, std::unique_ptr<TItem> C) override;
  std::unique_ptr<TItem> RemoveChild(TItem* C) override;
  // The timing; the core at its start height; the effect armed when its
  // children are there (or it has none); the countdown from Life time.
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // The children's tick, then the crater, the emitters, the ring, the flash
  // and the countdown; at the end the effect deletes itself.
  bool Process() override;

  // Ticks since the start: 0 on the first processed tick.
  int32_t Age() const { return LifeTime - TicksLeft; }

  float ExplosionSize = 1000;  // crater radius; camera shake
  TVector3 Drift{};            // handed to the particle systems
  int32_t TicksLeft = 6;
  int32_t LifeTime = 6;
  int32_t ShockwaveDuration = 0, ShockwaveDelay = 0;
  int32_t FlareDuration = 0, FlareDelay = 0;
  float SmokeElevation = 0, CoreElevation = 0;  // rise per tick of the emitters
  float SmokeStartY = 0, CoreStartY = 0;
  int32_t CoreEmitDelay = 0, CoreEmitAmount = 0, CoreEmitDuration = 0;
  int32_t SmokeDelay = 1, SmokeEmitAmount = 0, SmokeEmitDuration = 0;
  uint32_t LightSourceColor = 0xFF808080;  // stored only

  // Bound children (owned as children); null when missing.
  TPlane* Shockwave = nullptr;
  TBillboard* Flare = nullptr;
  TParticleSystem* Core = nullptr;
  TParticleSystem* Smoke = nullptr;
  // What the ring and the flash looked like when bound, restored at their end.
  uint32_t ShockwaveColor = 0, ShockwaveAlpha = 0;
  uint32_t FlareColor = 0, FlareAlpha = 0;
  int32_t FlareWidth = 0, FlareHeight = 0;

 protected:
  // Finds the children by name. The looks of the ring and the flash are
  // remembered only for a child bound for the first time, so re-binding a
  // running effect keeps what they are to return to.
  void BindChildren();

 private:
  void DigCrater();
  // Emits Amount particles from System and lifts its emitter while
  // Delay <= Age < Delay + Duration.
  void RunEmitter(TParticleSystem* System, int32_t Delay, int32_t Duration, int32_t Amount, float Elevation,
                  float StartY);
  void RunShockwave();
  void RunFlare();
};
