/*
 * Hands the registration classes of ScriptMan and of the data containers to ZymClassManager, one
 * call apiece. The functions that supply those classes belong to the containers' own files, so
 * this list is the one place that ties them together. A new container needs both its include and
 * its own call here. The enum sub-types, such as DataSource, are not in the list because they are
 * defined without a registration class.
 */
#include "data/DataClasses.h"

#include "XBase/ZymClassManager.h"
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
#include "data/ScriptMan.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "data/UserProfileDataSet.h"
#include "data/WeaponSchemeData.h"
#include "data/XCustomDraw.h"
#include "data/XWaterBack.h"
#include "data/XWaterFront.h"

// Runs straight through with no condition and returns nothing, so a caller cannot learn from it
// whether a registration failed.
void RegisterDataClasses() {
  ZymClassManager::RegisterClass(ScriptMan_GetRegistrationClass());
  // The data records: the small records, the profile and its progress
  // records, the team, the scheme, the landscape reference, the scores and
  // the presentation containers.
  ZymClassManager::RegisterClass(FlagData_GetRegistrationClass());
  ZymClassManager::RegisterClass(GamerData_GetRegistrationClass());
  ZymClassManager::RegisterClass(RankData_GetRegistrationClass());
  ZymClassManager::RegisterClass(StringName_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaCourseProgressionDataContainer_GetRegistrationClass());
  // The four pickup records go in from the root down, so each container is registered before the
  // class its array field names.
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
  // GameScoreData comes before PlayerScoreData, whose records it holds, while HoleScoreData comes
  // before PlayerScoreData, which holds it. The list therefore follows no single parent-first or
  // child-first order.
  ZymClassManager::RegisterClass(GameScoreData_GetRegistrationClass());
  ZymClassManager::RegisterClass(HoleScoreData_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlayerScoreData_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCustomDraw_GetRegistrationClass());
  ZymClassManager::RegisterClass(XWaterBack_GetRegistrationClass());
  ZymClassManager::RegisterClass(XWaterFront_GetRegistrationClass());
}
