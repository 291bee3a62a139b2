// TDome, a dome of one colour with a polar texture; TFXDome turns its
// texture as the ticks go by.
#pragma once

#include <memory>

#include "engine/world/item.h"

class TDomeTesselator;

class TDome : public TItem {
 public:
  static const TItemClass Class;
  using TItem::TItem;
  const TItemClass& GetClass() const override { return Class; }

  void CreateDefaults() override;
  // A dome without segments (it draws nothing until its properties come).
  void CreateMeshes() override;
  int32_t SetProperties(const TProperties& List) override;
  void GetProperties(TProperties& List) const override;

 protected:
  virtual std::unique_ptr<TDomeTesselator> NewDomeMesh() const;
  TDomeTesselator* Mesh() const;
};

class TFXDome : public TDome {
 public:
  static const TItemClass Class;
  using TDome::TDome;
  const TItemClass& GetClass() const override { return Class; }

  // The texture turns on with the tick count.
  bool Process() override;

 protected:
  std::unique_ptr<TDomeTesselator> NewDomeMesh() const override;
};
