// The landscape tests' areas: the landscape and the areas it links.
#include "LandscapeTestSupport.h"
#include "landscape/LandscapeClasses.h"

void landtest::RegisterAreas() { RegisterLandscapeAndBelowClasses(); }
