// Opening DirectSound 8 and making its buffers.
#include "platform/dsound/dsound_sound_system.h"

#include "platform/dsound/dsound_api.h"
#include "platform/dsound/dsound_sound_buffer.h"

namespace {

// Adapts the shared DirectSound device to the platform sound device. Each buffer it creates
// receives its own copy of Device_.
class TDirectSoundOutput : public TSoundDevice {
 public:
  explicit TDirectSoundOutput(std::shared_ptr<TDirectSoundDevice> device) : Device_(std::move(device)) {}

  TSoundResult CreateBuffer(const TPcmFormat& format, int32_t size, std::unique_ptr<TSoundBuffer>& buffer) override {
    // The format is checked before the size, so a call with both wrong reports the format error.
    const TSoundResult formatOk = CheckPcmFormat(format);
    if (!Succeeded(formatOk)) return formatOk;
    const TSoundResult sizeOk = CheckBufferSize(format, size);
    if (!Succeeded(sizeOk)) return sizeOk;
    return TDirectSoundBuffer::Create(Device_, format, size, buffer);
  }

 private:
  std::shared_ptr<TDirectSoundDevice> Device_;
};

}  // namespace

std::shared_ptr<TDirectSoundDevice> TDirectSoundDevice::Open() {
  using TCreate = HRESULT(WINAPI*)(const GUID*, IDirectSound8**, IUnknown*);
  // Owned by a shared_ptr from the start, so each early null return lets the destructor release
  // whatever was already loaded or created.
  std::shared_ptr<TDirectSoundDevice> device(new TDirectSoundDevice);
  device->Module_ = LoadLibraryA("dsound.dll");
  if (device->Module_ == nullptr) return nullptr;
  // Goes through a plain function pointer to turn GetProcAddress's result into the typed creation
  // function.
  const auto create = reinterpret_cast<TCreate>(
      reinterpret_cast<void (*)()>(GetProcAddress(device->Module_, "DirectSoundCreate8")));
  // A null GUID asks for the default device.
  if (create == nullptr || FAILED(create(nullptr, &device->Sound_, nullptr)) || device->Sound_ == nullptr)
    return nullptr;
  // The desktop window stands for the program: the device is opened before the
  // program's window exists, and the sounds play whichever window has the focus.
  if (FAILED(device->Sound_->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY))) return nullptr;
  return device;
}

TDirectSoundDevice::~TDirectSoundDevice() {
  // The interface is released before the library is freed, since its code lives in that library.
  if (Sound_ != nullptr) Sound_->Release();
  if (Module_ != nullptr) FreeLibrary(Module_);
}

TSoundResult TDirectSoundSystem::OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) {
  std::shared_ptr<TDirectSoundDevice> opened = TDirectSoundDevice::Open();
  // Every failure inside Open, whether the library, the creation function or the cooperative
  // level, is reported as NoDevice.
  if (opened == nullptr) return TSoundResult::NoDevice;
  device = std::make_unique<TDirectSoundOutput>(std::move(opened));
  return TSoundResult::Ok;
}
