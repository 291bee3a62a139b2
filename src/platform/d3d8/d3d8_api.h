// Direct3D 8 as the device uses it: the library loaded at run time, and the
// conversions between its records and the platform's, which share their
// numbering and layouts.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <d3d8.h>

#include <memory>

#include "platform/graphics_device.h"

// d3d8.dll with its one Direct3D object; the library stays loaded while any
// system or device holds it.
class TD3D8Library {
 public:
  // Null when the library or its entry point is missing or makes no object.
  static std::shared_ptr<TD3D8Library> Load();
  ~TD3D8Library();
  TD3D8Library(const TD3D8Library&) = delete;
  TD3D8Library& operator=(const TD3D8Library&) = delete;

  IDirect3D8* Direct3D() const { return Direct3D_; }

 private:
  TD3D8Library() = default;

  HMODULE Module_ = nullptr;
  IDirect3D8* Direct3D_ = nullptr;
};

// The device result of a Direct3D call's result: the codes the platform names
// pass through, other failures are invalid calls.
TDeviceResult DeviceResult(HRESULT result);

D3DPRESENT_PARAMETERS NativePresentParameters(const TPresentParameters& parameters, HWND window);

// Releases a COM object when it goes.
struct TComRelease {
  void operator()(IUnknown* object) const {
    if (object != nullptr) object->Release();
  }
};
template <class T>
using TComPtr = std::unique_ptr<T, TComRelease>;
