// TFollowsCamera, the part of the sky and of cloud layers that keeps them
// beside the camera: before each drawing the item moves to the camera plus
// its Offset (at Offset's height alone when FixedY), and outside drawing a
// position given to it is that offset.
#pragma once

#include "engine/world/item.h"

// Where an item following the camera stands this frame; false without a renderer.
bool CameraFollowPosition(const TWorld* World, const TVector3& Offset, bool FixedY, TVector3& Position);

template <typename TBase>
class TFollowsCamera : public TBase {
 public:
  using TBase::TBase;

  void Render() override {
    TVector3 position;
    if (AttachedToCamera && CameraFollowPosition(this->World, Offset, FixedY, position)) {
      Rendering_ = true;
      this->SetPosition(position);
      Rendering_ = false;
    }
    TBase::Render();
  }
  void SetPosition(const TVector3& V) override {
    TBase::SetPosition(V);
    if (!Rendering_) Offset = V;
  }
  TVector3 GetPosition() const override { return Offset; }

  bool AttachedToCamera = true;
  bool FixedY = true;
  TVector3 Offset{};

 private:
  bool Rendering_ = false;
};
