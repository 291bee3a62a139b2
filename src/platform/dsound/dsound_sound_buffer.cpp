// Static DirectSound buffers: the device's own frequency, volume and pan
// controls, whose units the platform shares.
#include "platform/dsound/dsound_sound_buffer.h"

#include <cstring>

namespace {

// Any success code becomes Ok. DSERR_CONTROLUNAVAIL and DSERR_UNSUPPORTED both become Unsupported.
// Every other failure, for example DSERR_BUFFERLOST, is reported as OutOfResources.
TSoundResult SoundResult(HRESULT result) {
  if (SUCCEEDED(result)) return TSoundResult::Ok;
  switch (result) {
    case DSERR_INVALIDPARAM:
      return TSoundResult::InvalidParam;
    case DSERR_BADFORMAT:
      return TSoundResult::BadFormat;
    case DSERR_CONTROLUNAVAIL:
    case DSERR_UNSUPPORTED:
      return TSoundResult::Unsupported;
    default:
      return TSoundResult::OutOfResources;
  }
}

}  // namespace

TSoundResult TDirectSoundBuffer::Create(std::shared_ptr<TDirectSoundDevice> device, const TPcmFormat& format,
                                        int32_t size, std::unique_ptr<TSoundBuffer>& buffer) {
  WAVEFORMATEX wave{};
  wave.wFormatTag = WAVE_FORMAT_PCM;
  wave.nChannels = static_cast<WORD>(format.Channels);
  wave.nSamplesPerSec = static_cast<DWORD>(format.SampleRate);
  wave.wBitsPerSample = static_cast<WORD>(format.BitsPerSample);
  wave.nBlockAlign = static_cast<WORD>(format.BlockSize());
  // Derived from the block size. For example, 4-byte blocks at 22050 samples a second give 88200
  // bytes a second.
  wave.nAvgBytesPerSec = wave.nSamplesPerSec * wave.nBlockAlign;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  // Sounds go on playing while another program has the focus, as a screen saver's should.
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                 DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
  // Size and format reach this point only after CheckPcmFormat and CheckBufferSize pass in
  // TDirectSoundOutput::CreateBuffer.
  desc.dwBufferBytes = static_cast<DWORD>(size);
  desc.lpwfxFormat = &wave;
  IDirectSoundBuffer* native = nullptr;
  const HRESULT result = device->Sound()->CreateSoundBuffer(&desc, &native, nullptr);
  if (FAILED(result) || native == nullptr) return FAILED(result) ? SoundResult(result) : TSoundResult::OutOfResources;
  // The wrapper is built before the silence fill. If the lock below fails, returning destroys
  // made, and its destructor stops and releases native.
  std::unique_ptr<TDirectSoundBuffer> made(new TDirectSoundBuffer(std::move(device), native, format, size));
  // A new buffer holds silence: the middle value for 8-bit samples.
  if (format.BitsPerSample == 8) {
    void* bits = nullptr;
    DWORD bytes = 0;
    // DSBLOCK_ENTIREBUFFER makes the zero offset and size irrelevant, and bytes comes back as the
    // whole buffer length.
    if (FAILED(native->Lock(0, 0, &bits, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)))
      return TSoundResult::OutOfResources;
    std::memset(bits, 0x80, bytes);
    native->Unlock(bits, bytes, nullptr, 0);
  }
  // The caller's pointer is set only once every step has succeeded.
  buffer = std::move(made);
  return TSoundResult::Ok;
}

TDirectSoundBuffer::~TDirectSoundBuffer() {
  // Stopped before the reference is released.
  Buffer_->Stop();
  Buffer_->Release();
}

TSoundResult TDirectSoundBuffer::Write(int32_t offset, const void* data, int32_t size) {
  const TSoundResult range = CheckWriteRange(Size_, offset, size);
  // Any rejected range is returned as is. A zero-byte write succeeds without locking.
  if (!Succeeded(range) || size == 0) return range;
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  // A lock can return two regions when the range wraps past the end of the buffer. The copy below
  // fills the first region, then continues from data plus firstBytes into the second.
  HRESULT result = Buffer_->Lock(static_cast<DWORD>(offset), static_cast<DWORD>(size), &first, &firstBytes, &second,
                                 &secondBytes, 0);
  // A lost buffer is restored and the lock retried once. If restore fails, or the second lock
  // fails, the error goes back through SoundResult.
  if (result == DSERR_BUFFERLOST && SUCCEEDED(Buffer_->Restore()))
    result = Buffer_->Lock(static_cast<DWORD>(offset), static_cast<DWORD>(size), &first, &firstBytes, &second,
                           &secondBytes, 0);
  if (FAILED(result)) return SoundResult(result);
  std::memcpy(first, data, firstBytes);
  if (second != nullptr) std::memcpy(second, static_cast<const uint8_t*>(data) + firstBytes, secondBytes);
  return SoundResult(Buffer_->Unlock(first, firstBytes, second, secondBytes));
}

TSoundResult TDirectSoundBuffer::SetFrequency(int32_t frequency) {
  if (!IsValidSoundFrequency(frequency)) return TSoundResult::InvalidParam;
  // The platform's original-frequency value is translated to DSBFREQUENCY_ORIGINAL; any other
  // valid value is passed as a plain DWORD.
  return SoundResult(Buffer_->SetFrequency(frequency == kSoundFrequencyOriginal ? DSBFREQUENCY_ORIGINAL
                                                                                   : static_cast<DWORD>(frequency)));
}

TSoundResult TDirectSoundBuffer::SetVolume(int32_t volume) {
  if (!IsValidSoundVolume(volume)) return TSoundResult::InvalidParam;
  // Passed unchanged, since the platform's volume and pan units are DirectSound's.
  return SoundResult(Buffer_->SetVolume(volume));
}

TSoundResult TDirectSoundBuffer::SetPan(int32_t pan) {
  if (!IsValidSoundPan(pan)) return TSoundResult::InvalidParam;
  return SoundResult(Buffer_->SetPan(pan));
}

TSoundResult TDirectSoundBuffer::Play(bool looping) {
  // Zero reserved and priority arguments; only the looping flag varies.
  return SoundResult(Buffer_->Play(0, 0, looping ? DSBPLAY_LOOPING : 0));
}

TSoundResult TDirectSoundBuffer::Stop() { return SoundResult(Buffer_->Stop()); }

bool TDirectSoundBuffer::IsPlaying() const {
  DWORD status = 0;
  // A failed status query counts as not playing.
  return SUCCEEDED(Buffer_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

int32_t TDirectSoundBuffer::PlayPosition() const {
  DWORD play = 0, write = 0;
  // Falls back to 0 on failure, which a caller cannot tell apart from the start of the buffer.
  if (FAILED(Buffer_->GetCurrentPosition(&play, &write))) return 0;
  return static_cast<int32_t>(play);
}

TSoundResult TDirectSoundBuffer::SetPlayPosition(int32_t position) {
  const int32_t aligned = AlignPlayPosition(Format_, Size_, position);
  // AlignPlayPosition signals an unusable position with a negative value.
  if (aligned < 0) return TSoundResult::InvalidParam;
  return SoundResult(Buffer_->SetCurrentPosition(static_cast<DWORD>(aligned)));
}
