// TResourceSet: how the builder puts generated content into the resource
// database: textures and images, vertex, index and UV arrays, sounds, fonts
// with their character maps. Every entry gets the same fixed time stamp, so
// the same sources always give the same database bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "math/audio_format.h"
#include "math/uv_array.h"

class TResource;
class TResourceManager;
struct TPixelImage;

// The time stamp of every generated entry: 1 January 2026, noon.
inline constexpr double kBuildTimestamp = 46023.5;

class TResourceSet {
 public:
  explicit TResourceSet(TResourceManager& Database) : Database_(Database) {}

  // A texture (or, with Texture false, an image such as a sky's colour table)
  // in the given pixel format, converted from the image's words.
  void AddImage(const std::string& Name, const TPixelImage& Image, int32_t Format, bool Texture = true);
  // A vertex array (Format a vertex format), an index array (its name starts
  // with "IND_") or a UV table: Count elements in Bytes.
  void AddArray(const std::string& Name, int32_t Format, int32_t Count, std::span<const uint8_t> Bytes);
  void AddUVTable(const std::string& Name, const TUVArray& Frames);
  // 16-bit samples, one channel after the other in each frame.
  void AddAudio(const std::string& Name, TAudioFormat Format, std::span<const int16_t> Samples);
  // A font's glyph rectangles on the texture of that name, which must exist.
  void AddFont(const std::string& Name, const std::string& TextureName, const TUVArray& Glyphs);
  void AddCharMap(const std::string& Name, const TCharMap& Map);

  TResourceManager& Database() { return Database_; }

 private:
  void CheckName(const std::string& Name) const;
  void Add(const std::string& Name, std::shared_ptr<TResource> Resource);

  TResourceManager& Database_;
};
