// rctool vsl: lists the sounds of a sound list, and with the resource database
// beside it, the wave each one plays.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "basics/memory_stream.h"
#include "engine/audio/sound_list_file.h"
#include "engine/audio/wave_format.h"
#include "engine/resources/array_resources.h"
#include "engine/resources/resource_manager.h"
#include "tool_group.h"

namespace {

// Unlike vml, this group searches for no database; wave details appear only when --rdb is given.
const char kUsage[] =
    "usage:\n"
    "  rctool vsl list FILE.vsl [--rdb FILE.rdb]\n"
    "      one line per sound: index, name, the wave resource it plays, once or\n"
    "      loop, its volume factor and playback frequency; with --rdb also the\n"
    "      wave's format and size, or why the game cannot play it\n";

[[noreturn]] void BadUsage(const std::string& message) {
  throw EToolError(message + " (see rctool vsl --help)", kToolBadUsage);
}

// Reads the stated record count and the number of whole records first, then each record. A list
// that claims 10 records but holds 9 whole ones fails with "count 10, 9 whole records".
std::vector<TSoundRecord> ReadList(const std::string& fileName) {
  TMemoryDStream stream(ReadToolFile(fileName));
  int32_t count = 0, whole = 0;
  if (ReadSoundListCount(stream, count, whole) != kStatusOk)
    throw EToolError(fileName + ": damaged sound list (no record count)");
  if (whole != count)
    throw EToolError(fileName + ": damaged sound list (count " + std::to_string(count) + ", " +
                     std::to_string(whole) + " whole records)");
  // The vector is sized only after the two counts agree, so each index below whole has a slot.
  std::vector<TSoundRecord> records(size_t(whole), TSoundRecord{});
  for (int32_t index = 0; index < whole; ++index)
    if (ReadSoundRecord(stream, records[size_t(index)]) != kStatusOk)
      throw EToolError(fileName + ": damaged sound list (record " + std::to_string(index) +
                       " has a bad name field)");
  return records;
}

// Looks up the sound's wave by name. If the name is not found, or the resource is not audio, a
// reason string is returned instead of a format.
std::string WaveText(TResourceManager& db, const std::string& name) {
  const int32_t index = db.FindByName(name);
  if (index < 0) return "missing from the database";
  TResource& resource = *db.GetResource(index);
  if (!dynamic_cast<const TAudioResource*>(&resource))
    return std::string("not a wave (") + resource.GetClass().Name + ")";
  // The format is decoded from the resource's stored format value. For example, 22050 Hz 16-bit
  // mono with 44100 bytes prints as "22050 Hz 16-bit mono, 44100 bytes".
  const TPcmFormat format = PcmFormatOf(TAudioFormat(resource.Format()));
  std::string text = std::to_string(format.SampleRate) + " Hz " +
                     std::to_string(format.BitsPerSample) + "-bit " +
                     (format.Channels == 1   ? "mono"
                      : format.Channels == 2 ? "stereo"
                                             : std::to_string(format.Channels) + " channels") +
                     ", " + std::to_string(resource.Size()) + " bytes";
  // Even an unplayable wave still shows its format and size first, with the reason appended after
  // them.
  if (!IsPlayableWave(resource)) text += ", unplayable (bad format, damaged or partial frames)";
  return text;
}

int List(const TToolArguments& arguments) {
  const TToolOptions options = ParseToolOptions(arguments, {"--rdb"}, {});
  if (options.Positional.size() != 1) BadUsage("list takes FILE.vsl");
  const std::vector<TSoundRecord> records = ReadList(options.Positional[0]);
  // The manager stays empty unless --rdb is given. WaveText is called only in that case.
  TResourceManager db(nullptr);
  std::unique_ptr<TMemoryDStream> dbStream;  // the database reads its waves from it on demand
  const std::string* dbName = options.Value("--rdb");
  if (dbName) {
    dbStream = std::make_unique<TMemoryDStream>(ReadToolFile(*dbName));
    if (db.Load(dbStream.get()) != kStatusOk) throw EToolError(*dbName + ": not a readable resource database");
  }
  for (size_t index = 0; index < records.size(); ++index) {
    const TSoundRecord& sound = records[index];
    // A frequency of 0 means the wave plays at its own rate.
    const std::string frequency =
        sound.Frequency == 0 ? std::string("original") : std::to_string(sound.Frequency) + " Hz";
    // Only a Looping value of exactly 1 prints "loop"; every other value prints "once".
    std::printf("%4zu  %-31s  %-31s  %-4s  volume %.2f  %s", index, sound.Name.c_str(),
                sound.ResourceName.c_str(), sound.Looping == 1 ? "loop" : "once",
                double(sound.Volume), frequency.c_str());
    if (dbName) std::printf("  %s", WaveText(db, sound.ResourceName).c_str());
    std::printf("\n");
  }
  return kToolOk;
}

int RunVsl(const TToolArguments& arguments) {
  if (arguments.empty() || arguments[0] == "--help") {
    std::fputs(kUsage, arguments.empty() ? stderr : stdout);
    return arguments.empty() ? kToolBadUsage : kToolOk;
  }
  // Every subcommand other than "list" reaches BadUsage and exits with kToolBadUsage.
  if (arguments[0] == "list") return List(TToolArguments(arguments.begin() + 1, arguments.end()));
  BadUsage("unknown command " + arguments[0]);
}

}  // namespace

RC_TOOL_GROUP(vsl, "sound lists: list", RunVsl);
