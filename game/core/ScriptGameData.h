// ScriptGameData: the part of the next game's set-up that a mission script
// fills: the number of teams and the four game slots with their teams, the
// scheme and landscape reference, the theme and rules, the texts and the
// objects placed on the landscape. The script reader writes into it; the
// set-ups of a game read it afterwards.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"

// One object placed on the landscape by an object script.
struct ObjectPlacement {
  static constexpr uint32_t kNameSize = 16;
  // 0 creature, 1 weapon crate, 2 health crate, 3 mine, 4 barrel, 5 fire,
  // 6 electromagnet, 7 sentry gun, 8 target, 9 exit point, 10 trigger.
  uint32_t m_nKind = 0;
  float m_fX = -1.0f;
  float m_fY = -1.0f;
  int32_t m_nParam[4] = {-1, -1, -1, -1};
  // NUL-terminated; creatures only.
  char m_Name[kNameSize] = {};
};

struct ScriptGameData {
  static constexpr uint32_t kNumGameSlots = 4;
  static constexpr uint32_t kMaxObjectPlacements = 52;

  struct GameSlot {
    XString m_Title;
    ZymPtr<TeamData> m_pTeam;
    // 0 a local player, 2 the computer.
    uint32_t m_nControl = 0;
  };

  uint32_t m_nNumTeams = 0;
  GameSlot m_Slots[kNumGameSlots];
  ZymPtr<SchemeData> m_pScheme;
  uint32_t m_nTheme = 0;
  uint32_t m_nRoundTimeType = 0;
  uint32_t m_nConvertLandscape = 0;
  uint32_t m_nHumanTeamDeathType = 0;
  ZymPtr<LandRefData> m_pLandRef;
  ObjectPlacement m_Placements[kMaxObjectPlacements];
  uint32_t m_nNumPlacements = 0;
  XString m_IntroText;
  XString m_BriefingText;
  XString m_RetryTips[3];
};
