/*
 * Binds two BaseLandscape callbacks to fixed resource names in the graphical resource manager, one
 * for creating and one for instancing custom resources.
 */
#include "landscape/LandscapeResources.h"

#include "XBase/XString.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "landscape/BaseLandscape.h"

void RegisterLandscapeResourceCallbacks(XGraphicalResourceManager* pGrm) {
  if (!pGrm) return;
  pGrm->RegisterCustomInitCallback(XString("LandscapeCreate"), &BaseLandscape::CreateCustomResources);
  pGrm->RegisterCustomInitInstanceCallback(XString("LandscapeInstance"), &BaseLandscape::InstanceCustomResources);
}
