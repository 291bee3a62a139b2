// Generated resources into the database.
#include "resource_set.h"

#include <cstring>
#include <memory>

#include "basics/name_field.h"
#include "build_error.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/pixel_image.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"

void TResourceSet::CheckName(const std::string& Name) const {
  // Names must fit the database's fixed name field.
  if (Name.empty() || Name.size() > size_t(kNameFieldMaxLength))
    throw EBuildError("resource \"" + Name + "\": a name needs 1 to 31 characters");
  // The name must be free across every kind of resource in the database, not only the kind being
  // added.
  if (Database_.FindByName(Name) >= 0) throw EBuildError("resource \"" + Name + "\" is made twice");
}

void TResourceSet::Add(const std::string& Name, std::shared_ptr<TResource> Resource) {
  // The content is already in memory, so the entry is marked as loaded. The fixed time stamp keeps
  // repeated builds byte for byte equal.
  Resource->SetLoadState(kResourceLoaded);
  const int32_t index = Database_.AddResource(Name, std::move(Resource));
  Database_.SetTimestamp(index, kBuildTimestamp);
}

void TResourceSet::AddImage(const std::string& Name, const TPixelImage& Image, int32_t Format, bool Texture) {
  CheckName(Name);
  // A zero size per pixel marks a format this builder cannot pack.
  const int32_t bytes = BytesPerPixel(Format);
  if (bytes == 0) throw EBuildError("image \"" + Name + "\": unknown pixel format");
  // For example, 256 x 256 pixels at 4 bytes each gives 262144 bytes, computed in 32 bits.
  const int32_t size = Image.Width * Image.Height * bytes;
  std::shared_ptr<TImageResource> image =
      Texture ? std::make_shared<TTextureResource>(&Database_, Format, size, -1)
              : std::make_shared<TImageResource>(&Database_, Format, size, -1);
  image->SetSize(size);
  image->Width = Image.Width;
  image->Height = Image.Height;
  // Converts the image's 32-bit words into the target format, one pixel after another.
  PackPixels(Format, Image.Width * Image.Height, Image.Pixels.data(), image->Data());
  Add(Name, std::move(image));
}

void TResourceSet::AddArray(const std::string& Name, int32_t Format, int32_t Count, std::span<const uint8_t> Bytes) {
  CheckName(Name);
  // The name prefix alone decides between an index array and a plain array, so UV tables and
  // vertex arrays get the plain kind.
  const bool indices = Name.size() >= 4 && (Name.compare(0, 4, "IND_") == 0);
  auto array = std::make_shared<TArrayResource>(
      &Database_, Format, int32_t(Bytes.size()), indices ? Database_.Kinds().IndexArray : Database_.Kinds().Array);
  array->SetSize(int32_t(Bytes.size()));
  // An empty span is not copied, since its data pointer may be null.
  if (!Bytes.empty()) std::memcpy(array->Data(), Bytes.data(), Bytes.size());
  // Count is in elements, separate from the byte size: a vertex array of 100 records has Count 100
  // and 3200 bytes.
  array->Count = Count;
  Add(Name, std::move(array));
}

void TResourceSet::AddUVTable(const std::string& Name, const TUVArray& Frames) {
  // A UV table is a plain array with format 0 and one element per rectangle.
  AddArray(Name, 0, int32_t(Frames.size()),
           {reinterpret_cast<const uint8_t*>(Frames.data()), Frames.size() * sizeof(TUVRect)});
}

void TResourceSet::AddAudio(const std::string& Name, TAudioFormat Format, std::span<const int16_t> Samples) {
  CheckName(Name);
  const int32_t size = int32_t(Samples.size() * sizeof(int16_t));
  auto audio = std::make_shared<TAudioResource>(&Database_, int32_t(Format), size, -1);
  audio->SetSize(size);
  std::memcpy(audio->Data(), Samples.data(), size_t(size));
  // Count is in frames. For example, 2000 samples in two channels give 1000.
  audio->Count = int32_t(Samples.size() / UnpackAudioFormat(Format).Channels);
  Add(Name, std::move(audio));
}

void TResourceSet::AddFont(const std::string& Name, const std::string& TextureName, const TUVArray& Glyphs) {
  CheckName(Name);
  // The texture must have been added before its font, which stores the texture's database index
  // rather than its name.
  const int32_t texture = Database_.FindByName(TextureName);
  if (texture < 0) throw EBuildError("font \"" + Name + "\": no texture \"" + TextureName + "\"");
  const int32_t size = int32_t(Glyphs.size() * sizeof(TUVRect));
  auto font = std::make_shared<TFontResource>(&Database_, 0, size, -1);
  font->SetSize(size);
  std::memcpy(font->Data(), Glyphs.data(), size_t(size));
  font->Count = int32_t(Glyphs.size());
  font->TextureIndex = texture;
  Add(Name, std::move(font));
}

void TResourceSet::AddCharMap(const std::string& Name, const TCharMap& Map) {
  CheckName(Name);
  const int32_t size = int32_t(Map.size() * sizeof(int32_t));
  auto map = std::make_shared<TCharMapResource>(&Database_, 0, size, -1);
  map->SetSize(size);
  std::memcpy(map->Data(), Map.data(), size_t(size));
  // Count is the number of map entries, 4 bytes each.
  map->Count = int32_t(Map.size());
  Add(Name, std::move(map));
}
