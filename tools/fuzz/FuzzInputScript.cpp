// libFuzzer entry for the input-script reader: any bytes are read as a script of JSON lines.
// A bad line must be refused with its number, never crash the reader.
#include "game/dev/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::InputScript script;
  std::string error;
  script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl", error);
  return 0;
}
