/*
 * Defines the class references of the array-style kinds, each with an 8-byte header, and the
 * stream code they share. The header is the format code and then the element count as two 32-bit
 * fields, followed by the payload. Text resources also hand their payload back as a string.
 */
#include "engine/resources/array_resources.h"

#include "basics/data_stream.h"

const TResourceClass TArrayResource::Class{"TArrayResource", 8, &CreateResourceOf<TArrayResource>};
const TResourceClass TAudioResource::Class{"TAudioResource", 8, &CreateResourceOf<TAudioResource>};
const TResourceClass TPathResource::Class{"TPathResource", 8, &CreateResourceOf<TPathResource>};
const TResourceClass TTextResource::Class{"TTextResource", 8, &CreateResourceOf<TTextResource>};
const TResourceClass TScriptResource::Class{"TScriptResource", 8,
                                            &CreateResourceOf<TScriptResource>};
const TResourceClass TCharMapResource::Class{"TCharMapResource", 8,
                                             &CreateResourceOf<TCharMapResource>};

// Format_ and Count are read first; if either fails, the payload is never allocated or read.
int TArrayResource::LoadFromStream(TDStream& stream) {
  if (ReadFields(stream, {&Format_, &Count}) != kStatusOk) return kStatusReadFailed;
  return ReadData(stream);
}

int TArrayResource::SaveToStream(TDStream& stream) {
  if (WriteFields(stream, {Format_, Count}) != kStatusOk) return kStatusWriteFailed;
  return WriteData(stream);
}

// Count is overwritten with the byte size on every call, so the count read from the header does
// not survive GetText.
std::string TTextResource::GetText() {
  Count = Size();
  const uint8_t* bytes = Data();
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), size_t(Size())) : std::string();
}
