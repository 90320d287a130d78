// The course levels' tests load levels as the game does, so they take every
// area's classes, as the game's start-up hands them over.
#include "game/landscape/LandscapeTestSupport.h"
#include "shell/PlobsVAZStartup.h"

void landtest::RegisterAreas() { PlobsVAZStartup(); }
