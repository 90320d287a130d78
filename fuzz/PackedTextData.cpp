// Fuzz target of the packed text data reader: any bytes as the contents of
// "AllTxtFiles.bin", then a parse of every loaded text.
#include <cstddef>
#include <cstdint>

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "core/ParserMan.h"
#include "shell/PlobsVAZUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_started = [] {
    XBaseStartup();
    XCtrStartup();
    XNetStartup();
    XAppStartup();
    PlobsVAZStartup();
    ZymInitialize(0);
    return true;
  }();
  (void)s_started;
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
