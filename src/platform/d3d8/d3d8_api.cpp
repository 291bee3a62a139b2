// Loading Direct3D 8 and converting its records.
#include "platform/d3d8/d3d8_api.h"

// The object is built before anything is loaded. Each early return of nullptr drops the only
// shared_ptr, and the destructor then frees whatever was already acquired.
std::shared_ptr<TD3D8Library> TD3D8Library::Load() {
  using TCreate = IDirect3D8*(WINAPI*)(UINT);
  // The constructor is private, so std::make_shared cannot reach it and a plain new is used.
  std::shared_ptr<TD3D8Library> library(new TD3D8Library);
  library->Module_ = LoadLibraryA("d3d8.dll");
  if (library->Module_ == nullptr) return nullptr;
  // GetProcAddress returns a generic FARPROC. The cast passes through void (*)() to reach the
  // entry point's real signature.
  const auto create = reinterpret_cast<TCreate>(
      reinterpret_cast<void (*)()>(GetProcAddress(library->Module_, "Direct3DCreate8")));
  if (create == nullptr) return nullptr;
  // D3D_SDK_VERSION lets the runtime check that it matches the headers the code was built with.
  library->Direct3D_ = create(D3D_SDK_VERSION);
  return library->Direct3D_ != nullptr ? library : nullptr;
}

// The Direct3D object is released before its DLL is unloaded, because its code lives in that
// module.
TD3D8Library::~TD3D8Library() {
  if (Direct3D_ != nullptr) Direct3D_->Release();
  if (Module_ != nullptr) FreeLibrary(Module_);
}

// Every success code becomes Ok. The named TDeviceResult enumerators carry the Direct3D HRESULT
// values themselves, which is why the cases compare against them.
TDeviceResult DeviceResult(HRESULT result) {
  if (SUCCEEDED(result)) return TDeviceResult::Ok;
  switch (static_cast<uint32_t>(result)) {
    case static_cast<uint32_t>(TDeviceResult::OutOfVideoMemory):
    // A system out-of-memory failure is reported the same as a video-memory one.
    case static_cast<uint32_t>(E_OUTOFMEMORY):
      return TDeviceResult::OutOfVideoMemory;
    case static_cast<uint32_t>(TDeviceResult::DeviceLost):
      return TDeviceResult::DeviceLost;
    case static_cast<uint32_t>(TDeviceResult::DeviceNotReset):
      return TDeviceResult::DeviceNotReset;
    case static_cast<uint32_t>(TDeviceResult::NotAvailable):
      return TDeviceResult::NotAvailable;
    default:
      return TDeviceResult::InvalidCall;
  }
}

// Enumerated fields are cast directly because the platform shares Direct3D's numbering; any field
// not copied stays zero.
D3DPRESENT_PARAMETERS NativePresentParameters(const TPresentParameters& parameters, HWND window) {
  D3DPRESENT_PARAMETERS native{};
  native.BackBufferWidth = parameters.BackBufferWidth;
  native.BackBufferHeight = parameters.BackBufferHeight;
  native.BackBufferFormat = static_cast<D3DFORMAT>(parameters.BackBufferFormat);
  native.BackBufferCount = parameters.BackBufferCount;
  native.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(parameters.MultiSampleType);
  native.SwapEffect = static_cast<D3DSWAPEFFECT>(parameters.SwapEffect);
  native.hDeviceWindow = window;
  native.Windowed = parameters.Windowed ? TRUE : FALSE;
  native.EnableAutoDepthStencil = parameters.EnableAutoDepthStencil ? TRUE : FALSE;
  native.AutoDepthStencilFormat = static_cast<D3DFORMAT>(parameters.AutoDepthStencilFormat);
  native.Flags = parameters.Flags;
  // A window shares the display: no refresh rate and no presentation interval of its own.
  native.FullScreen_RefreshRateInHz = parameters.Windowed ? 0 : parameters.FullScreenRefreshRate;
  native.FullScreen_PresentationInterval = parameters.Windowed ? 0 : parameters.PresentationInterval;
  return native;
}
