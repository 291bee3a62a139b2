/*
 * Exercises the resource classes on their own streams, outside a database file: header size per
 * class, a font's texture link saved by name, payload reuse on SetSize, typed payloads with
 * partial elements, and failure on short or full streams. Make builds a loaded resource of any
 * class with a filled payload; the database passed in supplies the kinds and the entries that a
 * font looks its texture up in.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "basics/memory_stream.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/font_resource.h"
#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"

namespace {

// Sizes the payload first, then fills it, then marks the resource loaded so that no stream is
// read.
template <typename TKind>
std::shared_ptr<TKind> Make(TResourceManager& db, int32_t size, uint8_t fill) {
  auto resource = std::make_shared<TKind>(&db, 3, size, -1);
  resource->SetSize(size);
  // A typed payload may hold fewer bytes than the size: only whole elements.
  if (size > 0) std::memset(resource->Data(), fill, resource->Payload().size());
  resource->SetLoadState(kResourceLoaded);
  return resource;
}

}  // namespace

// The image, texture and font headers are 12, 16 and 40 bytes, and each saved stream is that
// header plus the resource's Size.
TEST(ResourceKinds, HeadersAreWrittenWithTheirClassSize) {
  TResourceManager db(nullptr);
  auto image = Make<TImageResource>(db, 4, 1);
  image->Width = 2;
  image->Height = 1;
  auto texture = Make<TTextureResource>(db, 4, 1);
  auto font = Make<TFontResource>(db, 32, 1);
  // The texture is entry 0 named "Glyphs", which is what the font's TextureIndex 0 saves as its
  // texture name.
  db.AddResource("Glyphs", texture);
  font->TextureIndex = 0;
  EXPECT_EQ(texture->Kind(), db.Kinds().Texture);

  struct Case {
    TResource* resource;
    uint32_t headerBytes;
  };
  for (Case c : {Case{image.get(), 12}, Case{texture.get(), 16}, Case{font.get(), 40}}) {
    TMemoryDStream stream;
    ASSERT_EQ(c.resource->SaveToStream(stream), kStatusOk);
    EXPECT_EQ(c.resource->HeaderBytes(), int32_t(c.headerBytes));
    EXPECT_EQ(stream.Size, c.headerBytes + uint32_t(c.resource->Size())) << c.resource->GetClass().Name;
  }

  TMemoryDStream stream;
  font->SaveToStream(stream);
  // Byte 8 follows the font's two header words and is the length of the texture name field.
  EXPECT_EQ(stream.Bytes()[8], 6);  // name length, then "Glyphs"
  EXPECT_EQ(std::memcmp(stream.Bytes().data() + 9, "Glyphs", 6), 0);
}

TEST(ResourceKinds, FontFindsItsTextureByNameAndFallsBackToTheFirstEntry) {
  TResourceManager db(nullptr);
  db.AddResource("First", Make<TTextureResource>(db, 0, 0));
  db.AddResource("FontTex", Make<TTextureResource>(db, 0, 0));
  // A 16-byte font payload reads back as one glyph.
  auto font = Make<TFontResource>(db, 16, 0);
  font->TextureIndex = 1;
  TMemoryDStream stream;
  font->SaveToStream(stream);

  stream.Seek(0);
  TFontResource loaded(&db, 0, 16, -1);
  ASSERT_EQ(loaded.LoadFromStream(stream), kStatusOk);
  // The saved name "FontTex" is looked up again in the database, giving index 1.
  EXPECT_EQ(loaded.TextureIndex, 1);
  ASSERT_EQ(loaded.Glyphs().size(), 1u);

  // "FONTTEX" is found ignoring case; an unknown name gives -1 and saves as the first entry.
  std::vector<uint8_t> bytes = stream.Bytes();
  // Byte 13 is the fifth character of the saved name, so the name no longer matches any entry.
  bytes[9 + 4] = 'x';
  TMemoryDStream renamed(bytes);
  ASSERT_EQ(loaded.LoadFromStream(renamed), kStatusOk);
  EXPECT_EQ(loaded.TextureIndex, -1);
  TMemoryDStream saved;
  loaded.SaveToStream(saved);
  EXPECT_EQ(std::string(saved.Bytes().begin() + 9, saved.Bytes().begin() + 14), "First");
}

TEST(ResourceKinds, SetSizeKeepsAPayloadOfTheSameSize) {
  TResourceManager db(nullptr);
  auto array = Make<TArrayResource>(db, 8, 0x5A);
  const uint8_t* before = array->Data();
  array->SetSize(8);
  EXPECT_EQ(array->Data(), before);
  EXPECT_EQ(array->Data()[7], 0x5A);
  // Size 0 leaves a null data pointer yet still counts as having a payload.
  array->SetSize(0);
  EXPECT_EQ(array->Data(), nullptr);
  EXPECT_TRUE(array->HasPayload());
}

TEST(ResourceKinds, TypedPayloadsKeepPartialElementsOnTheStream) {
  TResourceManager db(nullptr);
  // Map entries are 4 bytes: 10 bytes hold two whole entries and two stray bytes, each entry
  // filled with 0x01.
  auto map = Make<TCharMapResource>(db, 10, 0x01);  // two entries and two stray bytes
  ASSERT_EQ(map->Map().size(), 2u);
  EXPECT_EQ(map->Map()[1], 0x01010101);
  TMemoryDStream stream;
  ASSERT_EQ(map->SaveToStream(stream), kStatusOk);
  // The 8-byte header and all 10 payload bytes are written, the stray bytes included.
  EXPECT_EQ(stream.Size, 8u + 10u);

  stream.Seek(0);
  TCharMapResource loaded(&db, 0, 10, -1);
  ASSERT_EQ(loaded.LoadFromStream(stream), kStatusOk);
  // Loading consumes all 18 bytes, so the stream stays in step with the next entry.
  EXPECT_EQ(stream.Position, 18);
  EXPECT_EQ(loaded.Map(), map->Map());
}

TEST(ResourceKinds, ShortStreamsLeaveThePayloadAlone) {
  TResourceManager db(nullptr);
  auto text = Make<TTextResource>(db, 4, 'a');
  TMemoryDStream empty;
  // A failed load leaves the earlier payload "aaaa" untouched.
  EXPECT_EQ(text->LoadFromStream(empty), kStatusReadFailed);
  EXPECT_EQ(text->GetText(), "aaaa");

  // A header that promises more payload than the stream holds allocates nothing.
  TMemoryDStream headerOnly(std::vector<uint8_t>(8, 0));
  // A size of 1 << 30 against an 8-byte stream must fail before any memory is taken.
  TTextResource unread(&db, 0, 1 << 30, -1);
  EXPECT_EQ(unread.LoadFromStream(headerOnly), kStatusReadFailed);
  EXPECT_EQ(unread.Data(), nullptr);
  EXPECT_FALSE(unread.HasPayload());

  // The stream made with 10 here cannot take the text's 8 header bytes plus 4 payload bytes, so
  // the save fails.
  TMemoryDStream full({}, 10);
  EXPECT_EQ(text->SaveToStream(full), kStatusWriteFailed);
}

TEST(ResourceKinds, GetTextOfAnEmptyTextIsEmptyAndSetsCount) {
  TResourceManager db(nullptr);
  TScriptResource script(&db, 0, 0, -1);
  script.Count = 5;
  // A script with no payload gives an empty text and resets the stale Count of 5 to 0.
  EXPECT_EQ(script.GetText(), "");
  EXPECT_EQ(script.Count, 0);
  EXPECT_EQ(script.Kind(), db.Kinds().Script);
}
