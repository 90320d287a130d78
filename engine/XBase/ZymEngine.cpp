/*
 * Runs the engine's start and stop sequences and keeps the flag that tells whether the engine is
 * running. ZymCleanup does nothing but return 1 while that flag is clear.
 */
#include "XBase/ZymEngine.h"

#include "XBase/Vezed.h"
#include "XBase/XAutoInit.h"
#include "XBase/XComponentRegistry.h"
#include "XBase/XString.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymLogging.h"

bool g_bIsUsingMFC = false;

namespace {
bool l_bZymInitialized = false;
}  // namespace

ZRESULT ZymInitialize(uint32_t flags) {
  if (flags & 1) g_bIsUsingMFC = true;
  ZymDebugInit();
  ZRESULT r = ZymClassManager::InitClasses();
  // Leaving here keeps the engine unmarked, so ZymCleanup will not run.
  if (r < 0) return r;
  Vezed::InitializeBrowsing();
  XComponentRegistry::InitComponentData();
  r = XAutoInitManager::Initialize();
  // Marked even when a module failed, so that ZymCleanup undoes what ran.
  l_bZymInitialized = true;
  return r;
}

ZRESULT ZymCleanup() {
  if (!l_bZymInitialized) return 1;
  ZymGetVezed()->FlushAllSingletons();
  XAutoInitManager::Cleanup(static_cast<XUnit*>(nullptr));
  ZymClassManager::CleanupClasses();
  ZymDebugCleanup();
  XString::LogInstanceResults();
  // Cleared last, because UnregisterClass checks it during CleanupClasses before reaching the
  // object manager.
  l_bZymInitialized = false;
  return ZYM_OK;
}

bool ZymIsInitialized() { return l_bZymInitialized; }
