// TRenderer::LoadTexture: an image resource becomes a device texture with a
// full mip chain prepared on the CPU, cut to the device's size limits and
// converted into a format the device takes.
#include <algorithm>
#include <memory>

#include "engine/pixels/mip_chain.h"
#include "engine/pixels/pixel_format.h"
#include "engine/render/renderer.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"

namespace {

bool HoldsPixels(TImageResource& image) {
  const int64_t bytes = BytesPerPixel(image.Format());
  const int64_t pixels = int64_t(image.Width) * image.Height;
  return bytes != 0 && image.Data() && int64_t(image.Size()) >= pixels * bytes;
}

// Point-samples a width x height image into side x side, for devices that
// take square textures only.
void StretchToSquare(const uint32_t* pixels, int32_t width, int32_t height, int32_t side, uint32_t* square) {
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x)
      square[size_t(y) * size_t(side) + size_t(x)] =
          pixels[size_t(y * height / side) * size_t(width) + size_t(x * width / side)];
}

// Formats whose packing keeps the intermediate word unchanged.
bool IsIntermediateLayout(int32_t format) {
  return format == pixel_format::A8R8G8B8 || format == pixel_format::X8R8G8B8;
}

}  // namespace

int32_t TRenderer::LoadTexture(int32_t resource, int32_t slot) {
  if (!ResourceManager || resource < 0 || resource >= ResourceManager->Count()) return -1;
  auto* image = dynamic_cast<TImageResource*>(ResourceManager->GetResource(resource));
  if (!image || image->Width <= 0 || image->Height <= 0 || !HoldsPixels(*image)) return -1;
  if (slot < -1 || slot >= TextureCount()) return -1;

  for (int32_t index = 0; index < TextureCount(); ++index)
    if (Textures[size_t(index)].Resource == resource && Textures[size_t(index)].Texture != 0) return index;

  const bool appended = slot == -1;
  if (appended) {
    Textures.emplace_back();
    slot = TextureCount() - 1;
  } else if (Textures[size_t(slot)].Texture != 0) {
    ReleaseTexture(slot);
  }
  auto fail = [&] {
    if (appended) Textures.pop_back();
    return -1;
  };

  // Level 0 in intermediate words, then the smaller levels from it, all in one buffer.
  const int32_t width = image->Width, height = image->Height;
  const bool stretch = SquareOnly && width != height;
  const int32_t side = std::max(width, height);
  const std::vector<TMipLevel> levels = stretch ? MipChain(side, side) : MipChain(width, height);
  auto chain = std::make_unique_for_overwrite<uint32_t[]>(MipChainPixels(levels));
  if (stretch) {
    auto source = std::make_unique_for_overwrite<uint32_t[]>(size_t(width) * size_t(height));
    UnpackPixels(image->Format(), width * height, image->Data(), nullptr, source.get());
    StretchToSquare(source.get(), width, height, side, chain.get());
  } else {
    UnpackPixels(image->Format(), width * height, image->Data(), nullptr, chain.get());
  }
  BuildMipLevels(chain.get(), levels, MipBuilder, MipBuilderParameter);

  // The upload starts at the first level inside the device's limits.
  size_t first = 0;
  while (first + 1 < levels.size() &&
         (levels[first].Width > MaxTextureWidth || levels[first].Height > MaxTextureHeight))
    ++first;

  int32_t format = image->Format();
  if (!IsFormatSupported(format, format_usage::Texture)) format = FindSupportedFormat(format, format_usage::Texture);
  const int32_t bytes = BytesPerPixel(format);
  if (bytes == 0) return fail();

  const uint32_t* start = chain.get() + levels[first].Offset;
  const size_t uploadPixels = MipChainPixels(levels) - levels[first].Offset;
  std::unique_ptr<uint8_t[]> packed;
  if (!IsIntermediateLayout(format)) {
    packed = std::make_unique_for_overwrite<uint8_t[]>(uploadPixels * size_t(bytes));
    PackPixels(format, int32_t(uploadPixels), start, packed.get());
  }

  TTextureSlot& target = Textures[size_t(slot)];
  target.Width = levels[first].Width;
  target.Height = levels[first].Height;
  target.Resource = resource;
  target.Format = format;
  target.Levels = int32_t(levels.size() - first);
  ResourceManager->SetState(resource, kResourceInTexture);
  const auto* pixels = packed ? packed.get() : reinterpret_cast<const uint8_t*>(start);
  if (!CreateTexture(slot, pixels)) return fail();
  return slot;
}
