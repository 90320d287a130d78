/*
 * Hands the registration class of each entity-visuals class to ZymClassManager, one call per
 * class. RegisterVisualsClasses keeps no state of its own. A visuals class added later needs its
 * header included here and its own call in the list.
 */
#include "visuals/VisualsClasses.h"

#include "XBase/ZymClassManager.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"
#include "visuals/CustomDraw.h"
#include "visuals/FadeMan.h"
#include "visuals/ParticleMan.h"
#include "visuals/ParticleViewer.h"
#include "visuals/SpriteGeneric.h"

void RegisterVisualsClasses() {
  // The entity visuals.
  ZymClassManager::RegisterClass(BaseMesh_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomDraw_GetRegistrationClass());
  ZymClassManager::RegisterClass(ParticleMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseParticleEffect_GetRegistrationClass());
  ZymClassManager::RegisterClass(SpriteGeneric_GetRegistrationClass());
  ZymClassManager::RegisterClass(ParticleViewer_GetRegistrationClass());
  ZymClassManager::RegisterClass(FadeMan_GetRegistrationClass());
}
