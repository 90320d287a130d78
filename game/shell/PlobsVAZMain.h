// The game's process entry pieces: the user folder and the game path, the
// game thread that runs the whole game, the units' start-up and ZymMain,
// which creates, runs and cleans up the application object. The process's
// main only prepares the paths and waits for the game thread.
#pragma once

#include <cstdint>

class PlobsVAZApp;

// Makes the application object that the game thread runs, on the heap; the
// game's own is a plain PlobsVAZApp. Development launchers pass a maker of
// an application of their own.
typedef PlobsVAZApp* (*PlobsVAZAppMaker)();

// Size of g_GamePath, terminator included.
constexpr uint32_t kGamePathSize = 256;
// The folder of the game's program followed by one "/".
extern char g_GamePath[kGamePathSize];

// Fills g_UserDocPath (the user's data folder followed by
// "Tarnik Software/Puttlewick/") and g_GamePath, and creates the user folder
// and an empty "local.cfg" in it when the file is missing.
void ProcessPaths();
// The game thread's body, with the application maker (null: the game's
// own) as its argument; returns 0.
void* GameThreadEntry(void* pMaker);
// The game thread's start-up, run and shut-down sequence; returns 0.
int mainLeapard(int argc, char** argv, PlobsVAZAppMaker pMake = nullptr);
// Calls every unit's start-up function, the game's last.
void ZymStartup();
// Builds the fixed command line, then creates (through the maker, null: the
// game's own), initialises, runs and cleans up the application object.
void ZymMain(PlobsVAZAppMaker pMake = nullptr);
// The process entry: a test run's stepped clock (SteppedClock), ProcessPaths,
// then the game thread, waited for.
int PlobsVAZProcessMain(PlobsVAZAppMaker pMake = nullptr);
