// Shared set-up of the renderer tests: image resources built in memory.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/pixels/pixel_format.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"

// Adds an image of the pixel format whose payload is the given bytes; the
// database index.
inline int32_t AddImage(TResourceManager& resources, const std::string& name, int32_t width, int32_t height,
                        int32_t format, const std::vector<uint8_t>& bytes) {
  auto image = std::make_shared<TImageResource>(&resources, format, int32_t(bytes.size()), -1);
  image->SetSize(int32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(image->Data(), bytes.data(), bytes.size());
  image->Width = width;
  image->Height = height;
  image->SetLoadState(kResourceLoaded);
  return resources.AddResource(name, image);
}

// An A8R8G8B8 image from intermediate words (B in byte 0 ... A in byte 3).
inline int32_t AddImage(TResourceManager& resources, const std::string& name, int32_t width, int32_t height,
                        const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return AddImage(resources, name, width, height, pixel_format::A8R8G8B8, bytes);
}
