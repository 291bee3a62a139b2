// The Direct3D 8 graphics system.
#include "platform/d3d8/d3d8_graphics_system.h"

#include "platform/d3d8/d3d8_api.h"
#include "platform/d3d8/d3d8_graphics_device.h"

// Loads Direct3D 8 first, and returns null when that fails. The system then keeps the shared
// library, so every device it creates can share it too.
std::unique_ptr<TGraphicsSystem> TD3D8GraphicsSystem::Open(uint64_t window) {
  std::shared_ptr<TD3D8Library> library = TD3D8Library::Load();
  if (library == nullptr) return nullptr;
  return std::unique_ptr<TGraphicsSystem>(new TD3D8GraphicsSystem(std::move(library), window));
}

TDeviceResult TD3D8GraphicsSystem::GetAdapterDisplayMode(uint32_t adapter, TDisplayMode& mode) {
  D3DDISPLAYMODE native{};
  const HRESULT result = Library_->Direct3D()->GetAdapterDisplayMode(adapter, &native);
  // On failure the platform code comes from DeviceResult, and mode is left as the caller passed
  // it.
  if (FAILED(result)) return DeviceResult(result);
  mode.Width = native.Width;
  mode.Height = native.Height;
  mode.RefreshRate = native.RefreshRate;
  // This cast and the ones below need no translation table, because the platform's format, type
  // and resource codes use Direct3D's own values.
  mode.Format = static_cast<TDeviceFormat>(native.Format);
  return TDeviceResult::Ok;
}

TDeviceResult TD3D8GraphicsSystem::CheckDeviceFormat(uint32_t adapter, TDeviceType deviceType,
                                                     TDeviceFormat adapterFormat, uint32_t usage,
                                                     TResourceKind kind, TDeviceFormat checkFormat) {
  return DeviceResult(Library_->Direct3D()->CheckDeviceFormat(
      adapter, static_cast<D3DDEVTYPE>(deviceType), static_cast<D3DFORMAT>(adapterFormat), usage,
      static_cast<D3DRESOURCETYPE>(kind), static_cast<D3DFORMAT>(checkFormat)));
}

TDeviceResult TD3D8GraphicsSystem::CreateDevice(uint32_t adapter, TDeviceType deviceType, uint32_t behaviorFlags,
                                                const TPresentParameters& parameters,
                                                std::unique_ptr<TGraphicsDevice>& device) {
  // Emptied first, so any failure below leaves the caller with no device.
  device.reset();
  // The window handle is kept as a uint64_t; it goes back through uintptr_t to become an HWND.
  const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(Window_));
  D3DPRESENT_PARAMETERS native = NativePresentParameters(parameters, window);
  IDirect3DDevice8* created = nullptr;
  const HRESULT result = Library_->Direct3D()->CreateDevice(adapter, static_cast<D3DDEVTYPE>(deviceType), window,
                                                            behaviorFlags, &native, &created);
  // A success that still yields no device is reported as NotAvailable rather than Ok.
  if (FAILED(result) || created == nullptr) return FAILED(result) ? DeviceResult(result) : TDeviceResult::NotAvailable;
  // The device gets its own share of Library_, so the library stays loaded for as long as the
  // device lives.
  device = std::make_unique<TD3D8GraphicsDevice>(Library_, created);
  return TDeviceResult::Ok;
}
