// ScriptGameStart: the steps every single-player screen of the artillery
// front end takes to start a scripted game: find the team to play with
// (the one given, else the one last used, looked for in every profile), then
// set up the script, the return screen, the single-player mode and the rule
// set, copy the team's look and ask the game flow to load the game.
#pragma once

#include <cstdint>

class TeamData;

namespace ScriptGameStart {

// The game flow's request that loads a game.
constexpr uint32_t kLoadRequest = 2;

// The team to use: the given one (its identifier becomes the last one),
// else the first team of every profile with the last identifier; null when
// neither exists.
const TeamData* ResolveTeam(const TeamData* pTeam, uint32_t& lastIdent);
// The script number of the position in a mapping table (the position + 1
// when the table does not hold it).
uint32_t Mapped(const uint8_t* pTable, uint32_t count, uint32_t index);
// Sets the game up and requests the load; false (nothing set up) without a
// team or without the common game data.
bool Start(const char* pScript, uint32_t returnScreen, uint32_t mode, uint32_t logicType, const TeamData* pTeam);

}  // namespace ScriptGameStart
