// TPlasmaShell, the energy gun's shell: it flies as a shell, bounces off the
// ground up to "Max bounces" times, and explodes at the next contact, on an
// item, or once a bounce leaves it too slow to fly on.
#pragma once

#include <string_view>

#include "game/shells.h"

namespace plasma_property {
inline constexpr std::string_view MaxBounces = "Max bounces";
inline constexpr std::string_view BounceMassLoss = "Bounce mass loss";
inline constexpr std::string_view Elasticity = "Elasticity";
}  // namespace plasma_property

class TPlasmaShell : public TShell {
 public:
  static const TItemClass Class;
  using TShell::TShell;
  const TItemClass& GetClass() const override { return Class; }

  // It handles its own hits; no bounces yet.
  void Initialize() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // The shell's tick, then one bounce per ground contact while bounces last.
  bool Process() override;

  int32_t Bounces = 0;
  int32_t MaxBounces = 0;
  float BounceMassLoss = 0;  // kept for the scene format
  float Elasticity = 0;      // share of the speed a bounce keeps
};
