/*
 * Defines the game's unit as global objects and the start-up function that fills the class manager
 * for it. The GUID and the log context come first because the unit record is built from their
 * addresses. The start-up function then passes the registration record of each data class, and
 * after them those of the parser and script managers, to ZymClassManager. It keeps no state of its
 * own.
 */
#include "shell/PlobsVAZUnit.h"

#include "XBase/ZymClassManager.h"
#include "core/ParserMan.h"
#include "core/ScriptMan.h"
#include "data/FlagData.h"
#include "data/GameScoreData.h"
#include "data/GamerData.h"
#include "data/HoleScoreData.h"
#include "data/LandRefData.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "data/PlayerScoreData.h"
#include "data/RankData.h"
#include "data/RuvaCourseProgressionDataContainer.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "data/UserProfileDataSet.h"
#include "data/WeaponSchemeData.h"

ZYM_DEFINE_GUID(GUID_PlobsVAZ, 0x9C40FD34, 0x818E, 0x4424, 0x854D, 0xFB79858E9157);

// constinit makes the compiler reject an initialiser that would have to run at start-up, so the
// context is ready before any static constructor, in this file or another, can reach it through
// the unit record.
constinit XUnitContext g_PlobsVAZ_LogContext;
// Not a system unit: its log streams hang off the application's.
XUnit g_PlobsVAZUnit("PlobsVAZ", &GUID_PlobsVAZ, &g_PlobsVAZ_LogContext, false);
bool g_bPlobsVAZInit = false;

// Each call fetches one class's registration record and hands it straight on, with no result
// checked. A new data class needs both its include above and a line here, or this function never
// tells the class manager about it.
void PlobsVAZStartup() {
  // The data records, grouped as the game's class list groups them: the
  // small records, the profile and its progress records, the team, the
  // scheme, the landscape reference and the score records.
  ZymClassManager::RegisterClass(FlagData_GetRegistrationClass());
  ZymClassManager::RegisterClass(GamerData_GetRegistrationClass());
  ZymClassManager::RegisterClass(RankData_GetRegistrationClass());
  ZymClassManager::RegisterClass(StringName_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaCourseProgressionDataContainer_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupDataCon_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupDataCource_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupDataHole_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupDataPick_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileData_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileDataSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeamData_GetRegistrationClass());
  ZymClassManager::RegisterClass(SchemeData_GetRegistrationClass());
  ZymClassManager::RegisterClass(WeaponSchemeData_GetRegistrationClass());
  ZymClassManager::RegisterClass(LandRefData_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameScoreData_GetRegistrationClass());
  ZymClassManager::RegisterClass(HoleScoreData_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlayerScoreData_GetRegistrationClass());
  // The core services.
  ZymClassManager::RegisterClass(ParserMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(ScriptMan_GetRegistrationClass());
}
