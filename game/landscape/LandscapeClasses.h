// The landscape area's classes handed to the class manager, so that each can be
// made by name.
#pragma once

// Registers the landscape area's classes (the game's start-up calls it, area by
// area from the bottom up). Creates no objects.
void RegisterLandscapeClasses();

// Registers the classes of every area from the bottom of the layers up to
// the landscape, with the landscape's own last, in the start-up's order: the
// start-up begins with it, and the tests of the landscape and the areas
// right above it, which link nothing higher, register with it too.
void RegisterLandscapeAndBelowClasses();
