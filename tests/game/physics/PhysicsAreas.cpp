// The physics tests' areas: the physics and the areas it links.
#include "game/landscape/LandscapeTestSupport.h"
#include "physics/PhysicsClasses.h"

void landtest::RegisterAreas() {
  landtest::RegisterLandscapeAndBelow();
  RegisterPhysicsClasses();
}
