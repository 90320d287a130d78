// Starts the engine and shuts it down again, printing the engine's log: the
// units and modules in their order, and the classes they register.
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XEventLogContext.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XInput/XInputUnit.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "XSound/XSoundUnit.h"
#include "XXml/XXmlUnit.h"
#include "XZip/XZipUnit.h"
#include "ZymHelp/ZymHelpUnit.h"

int main() {
  // The units' start-up functions, in the engine's start-up order.
  XAppStartup();
  XBaseStartup();
  XCtrStartup();
  XInputStartup();
  XMathStartup();
  ZymHelpStartup();
  XSStartup();
  XSAnimStartup();
  XSoundStartup();
  XNetStartup();
  XXmlStartup();
  XZipStartup();
  XEventLogContext eventLog;
  ZRESULT r = ZymInitialize(0);
  if (r >= 0) ZymClassManager::InitAllClasses();
  ZymCleanup();
  return r < 0 ? 1 : 0;
}
