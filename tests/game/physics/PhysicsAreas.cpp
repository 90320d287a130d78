// The physics tests' areas: the physics and the areas it links.
#include "game/landscape/LandscapeTestSupport.h"
#include "landscape/LandscapeClasses.h"
#include "physics/PhysicsClasses.h"

void landtest::RegisterAreas() {
  RegisterLandscapeAndBelowClasses();
  RegisterPhysicsClasses();
}
