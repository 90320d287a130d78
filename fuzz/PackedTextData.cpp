// Fuzz target of the packed text data reader: any bytes as the contents of
// "AllTxtFiles.bin", then a parse of every loaded text.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 0xFFFFFFFFu) return 0;
  ZymPtr<ParserMan> pParser(ZymCreate<ParserMan>());
  pParser->LoadConcatBuffer(data, uint32_t(size));
  uint32_t value = 0;
  for (int32_t id = 0; id < int32_t(kNumTxtFiles); ++id) {
    pParser->SetTokenUint("PoisonDamage", &value, 1);
    pParser->ParseFile(id);
  }
  return 0;
}
