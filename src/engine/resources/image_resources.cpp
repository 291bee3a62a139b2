/*
 * Stream code for image and texture resources. An image header is format, width and height (12
 * bytes), and a texture header adds Reserved (16 bytes); both are followed by the payload. Link is
 * kept in step by IndexChanged but never reaches the stream.
 */
#include "engine/resources/image_resources.h"

#include "basics/data_stream.h"

const TResourceClass TImageResource::Class{"TImageResource", 12, &CreateResourceOf<TImageResource>};
const TResourceClass TTextureResource::Class{"TTextureResource", 16,
                                             &CreateResourceOf<TTextureResource>};

int TImageResource::LoadFromStream(TDStream& stream) {
  if (ReadFields(stream, {&Format_, &Width, &Height}) != kStatusOk) return kStatusReadFailed;
  return ReadData(stream);
}

int TImageResource::SaveToStream(TDStream& stream) {
  if (WriteFields(stream, {Format_, Width, Height}) != kStatusOk) return kStatusWriteFailed;
  return WriteData(stream);
}

// Link is the only database index an image holds, so it is the only field that follows removals
// and moves.
void TImageResource::IndexChanged(int32_t event, int32_t index, int32_t oldIndex) {
  FollowIndexChange(Link, event, index, oldIndex);
}

int TTextureResource::LoadFromStream(TDStream& stream) {
  if (ReadFields(stream, {&Format_, &Width, &Height, &Reserved}) != kStatusOk)
    return kStatusReadFailed;
  return ReadData(stream);
}

int TTextureResource::SaveToStream(TDStream& stream) {
  if (WriteFields(stream, {Format_, Width, Height, Reserved}) != kStatusOk)
    return kStatusWriteFailed;
  return WriteData(stream);
}
