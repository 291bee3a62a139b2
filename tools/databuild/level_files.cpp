// The level description writer.
#include "level_files.h"

#include "basics/data_stream.h"

// The seven fields are joined into one string in the order the header lists, each ending in a line
// feed, so the stream gets a single write whose status is returned.
int WriteLevelDescription(TDStream& Stream, const TLevelDescription& Level) {
  const std::string text = std::to_string(Level.Number) + "\n" + Level.Id + "\n" + Level.Title + "\n" +
                           Level.Description + "\n" + std::to_string(Level.MaxPlayers) + "\n" + Level.SceneBase +
                           "\n" + Level.TerrainBase + "\n";
  return Stream.Write(text.data(), int32_t(text.size()));
}
