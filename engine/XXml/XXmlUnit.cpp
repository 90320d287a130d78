/*
 * Defines the unit's global records, reads the tagging switch through an auto-init module and
 * registers the archive classes with the class manager.
 */
#include "XXml/XXmlUnit.h"

#include "XBase/XAutoInit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymConfig.h"
#include "XXml/XXmlObjectIn.h"
#include "XXml/XXmlObjectOut.h"

ZYM_DEFINE_GUID(GUID_XXml, 0x6F0B3D92, 0x1C4E, 0x4A7B, 0x9E35, 0xB80D27C4F1A6);

constinit XUnitContext g_XXml_LogContext;
XUnit g_XXmlUnit("XXml", &GUID_XXml, &g_XXml_LogContext, false);

namespace {

bool l_bTaggingEnabled = false;

ZRESULT TaggingInit() {
  // Starting from 0 keeps tagging off if the lookup stores nothing.
  uint32_t value = 0;
  ZymGetInternalConfigVar("XXml.TaggingEnabled", &value);
  l_bTaggingEnabled = value != 0;
  return ZYM_OK;
}

ZRESULT TaggingCleanup() {
  // Restores the state from before initialisation, so a later TaggingInit starts afresh.
  l_bTaggingEnabled = false;
  return ZYM_OK;
}

ZYM_AUTO_INIT(l_taggingModule, XXml, "XXml_tagging", TaggingInit, TaggingCleanup, 0);

}  // namespace

bool XXmlIsTaggingEnabled() { return l_bTaggingEnabled; }

void XXmlStartup() {
  ZymClassManager::RegisterClass(XXmlObjectOut_GetRegistrationClass());
  ZymClassManager::RegisterClass(XXmlObjectIn_GetRegistrationClass());
}
