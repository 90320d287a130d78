// The landscape tests' areas: the landscape and the areas it links.
#include "LandscapeTestSupport.h"

void landtest::RegisterAreas() { RegisterLandscapeAndBelow(); }
