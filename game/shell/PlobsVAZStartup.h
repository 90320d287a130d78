// The game's start-up function, which registers every game class.
#pragma once

// Registers the game's classes; runs after the engine units' start-up
// functions and before ZymInitialize. Creates no objects.
void PlobsVAZStartup();
