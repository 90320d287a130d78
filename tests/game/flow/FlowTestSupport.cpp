#include "FlowTestSupport.h"

#include <cstdlib>

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "XSound/XSoundUnit.h"
#include "base/PlobsVAZUnit.h"
#include "shell/PlobsVAZStartup.h"

namespace flowtest {

ZYM_DEFINE_CLASS(CountingTask, TaskObject, PlobsVAZ, kCategory_Object, 0x7E3A0C51, 0x94D2, 0x4A6B, 0xB1F8,
                 0x2C5D7E90A163);
ZYM_INTERFACE_MAP(CountingTask, ZYM_INTERFACE(IXSerializable));

int FakeInstance::s_nLive = 0;

void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  setenv("ALSOFT_DRIVERS", "null", 0);
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  XSoundStartup();
  PlobsVAZStartup();
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

}  // namespace flowtest
