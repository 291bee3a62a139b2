// TRenderer::LoadTexture: an image resource becomes a device texture with a
// full mip chain prepared on the CPU, cut to the device's size limits and
// converted into a format the device takes.
#include <algorithm>

#include "engine/pixels/mip_chain.h"
#include "engine/pixels/pixel_format.h"
#include "engine/render/renderer.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"

namespace {

// The image's pixels as intermediate words, or empty when the resource has
// no usable payload.
std::vector<uint32_t> UnpackImage(TImageResource& image) {
  const int32_t bytes = BytesPerPixel(image.Format());
  const int64_t pixels = int64_t(image.Width) * image.Height;
  if (bytes == 0 || !image.Data() || int64_t(image.Size()) < pixels * bytes) return {};
  std::vector<uint32_t> words(static_cast<size_t>(pixels));
  UnpackPixels(image.Format(), int32_t(pixels), image.Data(), nullptr, words.data());
  return words;
}

// Point-samples a width x height image into size x size, for devices that
// take square textures only.
std::vector<uint32_t> StretchToSquare(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                                      int32_t size) {
  std::vector<uint32_t> square(size_t(size) * size_t(size));
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      square[size_t(y) * size_t(size) + size_t(x)] =
          pixels[size_t(y * height / size) * size_t(width) + size_t(x * width / size)];
  return square;
}

}  // namespace

int32_t TRenderer::LoadTexture(int32_t resource, int32_t slot) {
  if (!ResourceManager || resource < 0 || resource >= ResourceManager->Count()) return -1;
  auto* image = dynamic_cast<TImageResource*>(ResourceManager->GetResource(resource));
  if (!image || image->Width <= 0 || image->Height <= 0) return -1;
  if (slot < -1 || slot >= TextureCount()) return -1;

  for (int32_t index = 0; index < TextureCount(); ++index)
    if (Textures[size_t(index)].Resource == resource && Textures[size_t(index)].Texture != 0) return index;

  std::vector<uint32_t> level0 = UnpackImage(*image);
  if (level0.empty()) return -1;
  int32_t width = image->Width, height = image->Height;
  if (SquareOnly && width != height) {
    const int32_t side = std::max(width, height);
    level0 = StretchToSquare(level0, width, height, side);
    width = height = side;
  }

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

  const std::vector<TMipLevel> levels = MipChain(width, height);
  std::vector<uint32_t> chain(MipChainPixels(levels));
  std::copy(level0.begin(), level0.end(), chain.begin());
  BuildMipLevels(chain.data(), levels, MipBuilder, MipBuilderParameter);

  // The upload starts at the first level inside the device's limits.
  size_t first = 0;
  while (first + 1 < levels.size() &&
         (levels[first].Width > MaxTextureWidth || levels[first].Height > MaxTextureHeight))
    ++first;

  int32_t format = image->Format();
  if (!IsFormatSupported(format, format_usage::Texture)) format = FindSupportedFormat(format, format_usage::Texture);
  const int32_t bytes = BytesPerPixel(format);
  if (bytes == 0) return fail();

  const size_t uploadPixels = chain.size() - levels[first].Offset;
  std::vector<uint8_t> upload(uploadPixels * size_t(bytes));
  PackPixels(format, int32_t(uploadPixels), chain.data() + levels[first].Offset, upload.data());

  TTextureSlot& target = Textures[size_t(slot)];
  target.Width = levels[first].Width;
  target.Height = levels[first].Height;
  target.Resource = resource;
  target.Format = format;
  target.Levels = int32_t(levels.size() - first);
  ResourceManager->SetState(resource, kResourceInTexture);
  if (!CreateTexture(slot, upload.data())) return fail();
  return slot;
}
