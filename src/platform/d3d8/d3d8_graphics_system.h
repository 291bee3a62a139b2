// The graphics system on Direct3D 8 for one window of the program.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics_device.h"

class TD3D8Library;

class TD3D8GraphicsSystem : public TGraphicsSystem {
 public:
  // Null when Direct3D 8 is missing. window is the native window (an HWND).
  static std::unique_ptr<TGraphicsSystem> Open(uint64_t window);

  TDeviceResult GetAdapterDisplayMode(uint32_t adapter, TDisplayMode& mode) override;
  TDeviceResult CheckDeviceFormat(uint32_t adapter, TDeviceType deviceType, TDeviceFormat adapterFormat,
                                  uint32_t usage, TResourceKind kind, TDeviceFormat checkFormat) override;
  TDeviceResult CreateDevice(uint32_t adapter, TDeviceType deviceType, uint32_t behaviorFlags,
                             const TPresentParameters& parameters,
                             std::unique_ptr<TGraphicsDevice>& device) override;

 private:
  TD3D8GraphicsSystem(std::shared_ptr<TD3D8Library> library, uint64_t window)
      : Library_(std::move(library)), Window_(window) {}

  std::shared_ptr<TD3D8Library> Library_;
  uint64_t Window_;
};
