// Sound buffers on OpenAL sources: frequency becomes pitch, volume and pan
// become gain and a place in front of the listener.
#include "platform/openal/openal_sound_buffer.h"

#include <cstring>
#include <new>

#include "platform/openal/openal_pan_law.h"

namespace {

// Above the largest gain the pan law asks for (1 / 0.596 at the centre).
constexpr ALfloat kMaxSourceGain = 2.0f;

// alGetError returns and clears the pending error, so each check reports only the calls made since
// the previous one.
bool AlFailed() { return alGetError() != AL_NO_ERROR; }

ALenum AlFormat(const TPcmFormat& format) {
  // Any channel count other than 1 maps to stereo, and any bit depth other than 8 maps to 16,
  // relying on the device's earlier checks.
  if (format.Channels == 1) return format.BitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return format.BitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

TOpenALSoundBuffer::TOpenALSoundBuffer(std::shared_ptr<TOpenALContext> context,
                                       const TPcmFormat& format, int32_t size)
    : Context(std::move(context)),
      PcmFormat(format),
      Samples(size, format.BitsPerSample == 8 ? 0x80 : 0) {}

TSoundResult TOpenALSoundBuffer::Create(std::shared_ptr<TOpenALContext> context,
                                        const TPcmFormat& format, int32_t size,
                                        std::unique_ptr<TSoundBuffer>& buffer) {
  // Steps run in a fixed order: bind, clear any stale error, allocate, generate the buffer,
  // generate the source, configure, upload. On any early return, the destructor of made deletes
  // whatever was generated.
  context->Bind();
  AlFailed();  // clears an error left by earlier calls
  std::unique_ptr<TOpenALSoundBuffer> made;
  try {
    made.reset(new TOpenALSoundBuffer(std::move(context), format, size));
  } catch (const std::bad_alloc&) {
    return TSoundResult::OutOfResources;
  }
  alGenBuffers(1, &made->Data);
  if (AlFailed()) {
    // The name is zeroed so the destructor does not delete a buffer that was never created.
    made->Data = 0;
    return TSoundResult::OutOfResources;
  }
  alGenSources(1, &made->Source);
  if (AlFailed()) {
    made->Source = 0;
    return TSoundResult::OutOfResources;
  }
  // The listener never moves: a relative source on the unit circle only pans.
  alSourcei(made->Source, AL_SOURCE_RELATIVE, AL_TRUE);
  // With a rolloff of 0, distance never attenuates, so only the direction from the pan law
  // matters.
  alSourcef(made->Source, AL_ROLLOFF_FACTOR, 0.0f);
  // OpenAL's default maximum gain of 1 would cap the gains above 1 that PlaceMonoSource returns.
  alSourcef(made->Source, AL_MAX_GAIN, kMaxSourceGain);
  // Stereo data plays straight to the left and right outputs instead of being virtualised.
  if (format.Channels == 2 && alIsExtensionPresent("AL_SOFT_direct_channels"))
    alSourcei(made->Source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  made->ApplyLevels();
  if (AlFailed()) return TSoundResult::OutOfResources;
  // The upload attaches the data to the source, even while it still holds only the initial
  // silence.
  const TSoundResult uploaded = made->Upload();
  if (!Succeeded(uploaded)) return uploaded;
  buffer = std::move(made);
  return TSoundResult::Ok;
}

TOpenALSoundBuffer::~TOpenALSoundBuffer() {
  Context->Bind();
  if (Source != 0) {
    alSourceStop(Source);
    alDeleteSources(1, &Source);
  }
  if (Data != 0) alDeleteBuffers(1, &Data);
}

bool TOpenALSoundBuffer::SourcePlaying() const {
  ALint state = AL_STOPPED;
  alGetSourcei(Source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// AL buffer data can only be replaced while no source holds it, so a playing
// source is detached and resumed at its offset.
TSoundResult TOpenALSoundBuffer::Upload() {
  Context->Bind();
  const bool playing = SourcePlaying();
  ALint offset = 0;
  if (playing) alGetSourcei(Source, AL_BYTE_OFFSET, &offset);
  alSourceStop(Source);
  alSourcei(Source, AL_BUFFER, 0);
  // A trailing partial block is dropped; for example, with a BlockSize of 4 and a Size of 10, 8
  // bytes are uploaded.
  const int32_t whole = Size() - Size() % PcmFormat.BlockSize();
  alBufferData(Data, AlFormat(PcmFormat), Samples.data(), whole, PcmFormat.SampleRate);
  const bool failed = AlFailed();
  // The buffer is reattached even if the upload failed, so the source is never left without one.
  alSourcei(Source, AL_BUFFER, static_cast<ALint>(Data));
  if (playing) {
    alSourcei(Source, AL_BYTE_OFFSET, offset);
    alSourcePlay(Source);
  }
  return failed ? TSoundResult::OutOfResources : TSoundResult::Ok;
}

void TOpenALSoundBuffer::ApplyLevels() {
  if (PcmFormat.Channels == 2) {
    // Stereo buffers ignore pan and take only the volume's gain.
    alSourcef(Source, AL_GAIN, AttenuationToGain(Volume));
    return;
  }
  const TMonoPlacement placement = PlaceMonoSource(Volume, Pan);
  // Mono sources are moved on the unit circle and rescaled so the louder channel keeps the gain of
  // the volume.
  alSource3f(Source, AL_POSITION, placement.X, 0.0f, placement.Z);
  alSourcef(Source, AL_GAIN, placement.Gain);
}

TSoundResult TOpenALSoundBuffer::Write(int32_t offset, const void* data, int32_t size) {
  const TSoundResult range = CheckWriteRange(Size(), offset, size);
  if (!Succeeded(range)) return range;
  // A write of zero bytes skips the upload, so a playing source is not restarted.
  if (size == 0) return TSoundResult::Ok;
  std::memcpy(Samples.data() + offset, data, size);
  return Upload();
}

TSoundResult TOpenALSoundBuffer::SetFrequency(int32_t frequency) {
  if (!IsValidSoundFrequency(frequency)) return TSoundResult::InvalidParam;
  const double pitch =
      frequency == kSoundFrequencyOriginal ? 1.0 : double(frequency) / PcmFormat.SampleRate;
  Context->Bind();
  alSourcef(Source, AL_PITCH, static_cast<ALfloat>(pitch));
  return TSoundResult::Ok;
}

TSoundResult TOpenALSoundBuffer::SetVolume(int32_t volume) {
  if (!IsValidSoundVolume(volume)) return TSoundResult::InvalidParam;
  Volume = volume;
  Context->Bind();
  ApplyLevels();
  return TSoundResult::Ok;
}

TSoundResult TOpenALSoundBuffer::SetPan(int32_t pan) {
  if (!IsValidSoundPan(pan)) return TSoundResult::InvalidParam;
  Pan = pan;
  Context->Bind();
  ApplyLevels();
  return TSoundResult::Ok;
}

TSoundResult TOpenALSoundBuffer::Play(bool looping) {
  Context->Bind();
  // The looping flag is updated even when the source is already playing.
  alSourcei(Source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  if (SourcePlaying()) return TSoundResult::Ok;  // alSourcePlay would rewind it
  // An offset set on a stopped source takes effect when it starts.
  if (StoppedPosition != 0) alSourcei(Source, AL_BYTE_OFFSET, StoppedPosition);
  alSourcePlay(Source);
  StoppedPosition = 0;  // a one-shot that runs out comes back to the start
  return AlFailed() ? TSoundResult::OutOfResources : TSoundResult::Ok;
}

TSoundResult TOpenALSoundBuffer::Stop() {
  Context->Bind();
  if (!SourcePlaying()) return TSoundResult::Ok;
  ALint offset = 0;
  // The offset is read before the stop, because stopping resets the source's position.
  alGetSourcei(Source, AL_BYTE_OFFSET, &offset);
  alSourceStop(Source);
  StoppedPosition = offset;
  return TSoundResult::Ok;
}

bool TOpenALSoundBuffer::IsPlaying() const {
  Context->Bind();
  return SourcePlaying();
}

int32_t TOpenALSoundBuffer::PlayPosition() const {
  Context->Bind();
  // While stopped, the saved position is returned. After a one-shot runs out, this is 0, because
  // Play cleared it.
  if (!SourcePlaying()) return StoppedPosition;
  ALint offset = 0;
  alGetSourcei(Source, AL_BYTE_OFFSET, &offset);
  return offset;
}

TSoundResult TOpenALSoundBuffer::SetPlayPosition(int32_t position) {
  const int32_t aligned = AlignPlayPosition(PcmFormat, Size(), position);
  // A negative result from AlignPlayPosition means the position is out of range.
  if (aligned < 0) return TSoundResult::InvalidParam;
  Context->Bind();
  // A playing source moves at once; a stopped one keeps the position for the next Play.
  if (SourcePlaying())
    alSourcei(Source, AL_BYTE_OFFSET, aligned);
  else
    StoppedPosition = aligned;
  return TSoundResult::Ok;
}
