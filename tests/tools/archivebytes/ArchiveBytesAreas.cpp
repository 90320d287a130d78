// The archive tests' areas: the landscape, whose level records they write,
// and the areas it links.
#include "game/landscape/LandscapeTestSupport.h"
#include "landscape/LandscapeClasses.h"

void landtest::RegisterAreas() { RegisterLandscapeAndBelowClasses(); }
