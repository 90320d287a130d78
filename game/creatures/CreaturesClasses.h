// The creatures area's classes handed to the class manager, so that each can be
// made by name.
#pragma once

// Registers the creatures area's classes (the game's start-up calls it, area by
// area from the bottom up). Creates no objects.
void RegisterCreaturesClasses();
