// The sound system on DirectSound 8: the default device, one static secondary
// buffer per sound with frequency, pan and volume control.
#pragma once

#include <memory>

#include "platform/sound_device.h"

class TDirectSoundSystem : public TSoundSystem {
 public:
  TSoundResult OpenDefaultDevice(std::unique_ptr<TSoundDevice>& device) override;
};
