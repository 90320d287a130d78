/*
 * Carries out the shared last steps of starting a scripted single-player game. A caller gets its
 * team from ResolveTeam and its script number from Mapped, then Start writes the setup into the
 * common game data and requests the load. The last team identifier belongs to the caller and is
 * passed by reference.
 */
#include "screens/modes/ScriptGameStart.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlowService.h"
#include "screens/modes/TeamSelectScreen.h"

namespace ScriptGameStart {

const TeamData* ResolveTeam(const TeamData* pTeam, uint32_t& lastIdent) {
  if (pTeam) {
    lastIdent = pTeam->GetIdent();
    return pTeam;
  }
  return TeamSelectScreen::FindTeamByIdent(lastIdent);
}

// With a count of 25, index 3 gives pTable[3], while index 25 gives 26.
uint32_t Mapped(const uint8_t* pTable, uint32_t count, uint32_t index) {
  return index < count ? pTable[index] : index + 1;
}

bool Start(const char* pScript, uint32_t returnScreen, uint32_t mode, uint32_t logicType, const TeamData* pTeam) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pTeam || !pData) {
    // Nothing to play with: the game is not started.
    g_PlobsVAZ_LogContext.Warning().PrintF("%s: no team to play with; the game is not started\n",
                                           pScript ? pScript : "");
    return false;
  }
  g_PlobsVAZ_LogContext.Message().PrintF("Starting the single-player game \"%s\"\n", pScript);
  pData->SetupScriptGame(pScript);
  pData->SetReturnScreen(returnScreen);
  pData->SetSinglePlayerMode(mode);
  CommonGameData::SetLogicType(logicType);
  pData->CopyTeamAppearance(pTeam);
  // Requested last, when the script, modes and team look are already in place.
  GameFlowService::Instance().ChangeStateRequest(kLoadRequest);
  return true;
}

}  // namespace ScriptGameStart
