// The recording sound system: state changes as a device would make them, every
// call written to the shared record.
#include "platform/fake/fake_sound_device.h"

#include <algorithm>
#include <cstring>
#include <new>

// Members are built in declaration order, so Id reads the counter through the parameter record
// before it is moved into Record. The post-increment numbers buffers 1, 2, 3 and so on. Data is
// value-initialised, so a new buffer holds size zero bytes.
TFakeSoundBuffer::TFakeSoundBuffer(std::shared_ptr<TFakeSoundRecord> record,
                                   const TPcmFormat& format, int32_t size)
    : Id(record->NextBufferId++), Data(size), Record(std::move(record)), PcmFormat(format) {
  // Appending at the end keeps LiveBuffers in creation order.
  Record->LiveBuffers.push_back(this);
}

TFakeSoundBuffer::~TFakeSoundBuffer() {
  // Logged before the buffer leaves LiveBuffers. The buffer's own shared_ptr keeps the record
  // alive even if the system and device are already gone.
  Log("Release");
  std::erase(Record->LiveBuffers, this);
}

void TFakeSoundBuffer::Log(const std::string& call) const {
  // Prefixes each line with the buffer's number, e.g. "#2 SetVolume -500".
  Record->Calls.push_back("#" + std::to_string(Id) + " " + call);
}

TSoundResult TFakeSoundBuffer::Write(int32_t offset, const void* data, int32_t size) {
  // Logged before the range check, so rejected writes also appear in the record.
  Log("Write " + std::to_string(offset) + " " + std::to_string(size));
  const TSoundResult range = CheckWriteRange(Size(), offset, size);
  // Copies only after the range check passes, and never for size 0, so an empty write does not
  // touch the data pointer.
  if (Succeeded(range) && size > 0) std::memcpy(Data.data() + offset, data, size);
  return range;
}

TSoundResult TFakeSoundBuffer::SetFrequency(int32_t frequency) {
  Log("SetFrequency " + std::to_string(frequency));
  // An invalid value is logged but leaves the stored frequency as it was. SetVolume and SetPan
  // follow the same pattern.
  if (!IsValidSoundFrequency(frequency)) return TSoundResult::InvalidParam;
  Frequency = frequency;
  return TSoundResult::Ok;
}

TSoundResult TFakeSoundBuffer::SetVolume(int32_t volume) {
  Log("SetVolume " + std::to_string(volume));
  if (!IsValidSoundVolume(volume)) return TSoundResult::InvalidParam;
  Volume = volume;
  return TSoundResult::Ok;
}

TSoundResult TFakeSoundBuffer::SetPan(int32_t pan) {
  Log("SetPan " + std::to_string(pan));
  if (!IsValidSoundPan(pan)) return TSoundResult::InvalidParam;
  Pan = pan;
  return TSoundResult::Ok;
}

TSoundResult TFakeSoundBuffer::Play(bool looping) {
  Log(looping ? "Play looping" : "Play once");
  // Nothing plays: Playing stays true until Stop or a test clears it, and Position is not reset.
  Playing = true;
  Looping = looping;
  return TSoundResult::Ok;
}

TSoundResult TFakeSoundBuffer::Stop() {
  Log("Stop");
  Playing = false;
  return TSoundResult::Ok;
}

bool TFakeSoundBuffer::IsPlaying() const {
  // Queries log as well, through the shared record, even though the method is const. A test
  // comparing call lists therefore sees every poll.
  Log("IsPlaying");
  return Playing;
}

int32_t TFakeSoundBuffer::PlayPosition() const {
  Log("PlayPosition");
  return Position;
}

TSoundResult TFakeSoundBuffer::SetPlayPosition(int32_t position) {
  Log("SetPlayPosition " + std::to_string(position));
  // A negative answer means the position was rejected. Otherwise the aligned value is stored,
  // while the log shows the value that was requested.
  const int32_t aligned = AlignPlayPosition(PcmFormat, Size(), position);
  if (aligned < 0) return TSoundResult::InvalidParam;
  Position = aligned;
  return TSoundResult::Ok;
}

TFakeSoundDevice::TFakeSoundDevice(std::shared_ptr<TFakeSoundRecord> record)
    : Record(std::move(record)) {}

TFakeSoundDevice::~TFakeSoundDevice() { Record->Calls.push_back("CloseDevice"); }

TSoundResult TFakeSoundDevice::CreateBuffer(const TPcmFormat& format, int32_t size,
                                            std::unique_ptr<TSoundBuffer>& buffer) {
  // For 2 channels, 16 bits, 44100 Hz and 4096 bytes this logs "CreateBuffer 2ch 16bit 44100Hz
  // 4096".
  Record->Calls.push_back("CreateBuffer " + std::to_string(format.Channels) + "ch " +
                          std::to_string(format.BitsPerSample) + "bit " +
                          std::to_string(format.SampleRate) + "Hz " + std::to_string(size));
  // Format comes first, then size, then the scripted result, so a bad format or size reports its
  // own error even when a failure is scripted. A failure returns before any buffer is built, so no
  // Id is used up.
  TSoundResult result = CheckPcmFormat(format);
  if (Succeeded(result)) result = CheckBufferSize(format, size);
  if (Succeeded(result)) result = Record->CreateBufferResult;
  if (!Succeeded(result)) return result;
  try {
    buffer = std::make_unique<TFakeSoundBuffer>(Record, format, size);
  } catch (const std::bad_alloc&) {
    // An allocation failure from sizing Data becomes OutOfResources, and buffer is left untouched.
    return TSoundResult::OutOfResources;
  }
  return TSoundResult::Ok;
}

TFakeSoundSystem::TFakeSoundSystem() : Record(std::make_shared<TFakeSoundRecord>()) {}

TSoundResult TFakeSoundSystem::OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) {
  Record->Calls.push_back("OpenDefaultDevice");
  // device is assigned only on success; on failure the caller's pointer stays as it was.
  if (Succeeded(OpenResult)) device = std::make_unique<TFakeSoundDevice>(Record);
  return OpenResult;
}
