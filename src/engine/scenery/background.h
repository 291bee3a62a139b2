// TBackground, a full-screen picture drawn before everything else, faded in
// and out by the alpha of its colour.
#pragma once

#include "engine/scenery/fader.h"

class TBackgroundTesselator;

class TBackground : public TFader {
 public:
  static const TItemClass Class;
  using TFader::TFader;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;
  // The fade level becomes the alpha of the picture's colour.
  bool Process() override;

 private:
  TBackgroundTesselator* Mesh() const;
};
