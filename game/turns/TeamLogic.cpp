/*
 * Keeps the record of each team and allied group in a match and decides from it who plays next and
 * who has won. InitialiseTeams must run first: it fills the records from the game slots and places
 * the cursors. GetNextPlob then moves from group to member team to creature, each level with its
 * own cursor, and hands the chosen team to the common game data. UpdateTeams runs on every logic
 * update and works out strengths, beaten teams and the winner from the creatures' hit points.
 * SnapshotTo and RestoreFrom carry the whole state in one fixed field order.
 */
#include "turns/TeamLogic.h"

#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "data/WeaponSchemeData.h"
#include "input/GameInputService.h"
#include "online/api/INetwork.h"
#include "profile/UserProfileMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/GameLogic.h"
#include "turns/GameLogicService.h"
#include "turns/TurnLogic.h"

ZYM_DEFINE_CLASS_FULL(TeamLogic, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7E2A94C1, 0x3B58,
                      0x4D17, 0xA6E2, 0x5C08F19B37D4);
ZYM_INTERFACE_MAP(TeamLogic, ZYM_INTERFACE(IXSerializable));

TeamLogic* TeamLogic::c_pTheInstance = nullptr;

// Steps between four allied groups: the row is m_uOrderPattern, the column m_uOrderStep. Each row
// visits all four groups once and adds up to a multiple of 4, so a cycle ends where it began. Row
// 1 from group 0 goes 2, 1, 3, 0. The six rows are the six possible circular orders; an edited row
// must keep both properties or a group would be passed over.
const uint32_t TeamLogic::u4PlayerRoutines[6][4] = {{1, 1, 1, 1}, {2, 3, 2, 1}, {3, 2, 1, 2},
                                                    {1, 2, 3, 2}, {2, 1, 2, 3}, {3, 3, 3, 3}};

namespace {

constexpr uint32_t kLogicTypeSurvival = 3;
constexpr uint32_t kLogicTypeRuva = 4;
constexpr uint32_t kRuvaHotSeat = 2;
constexpr uint32_t kSchemeGameTypeExit = 2;
constexpr uint32_t kGolfMine = 12;
constexpr uint32_t kGolfBall = 13;
// The score card of a hot-seat game.
constexpr uint32_t kHotSeatScoreCard = 11;
// Hit points a creature has until the teams give it the scheme's.
constexpr int32_t kUnsetHitPoints = 254;
// Scheme health that stands for one hit point, but only in a game with a turn time and no round
// time; otherwise it is used as the plain number.
constexpr uint8_t kHealthOneHit = 255;
// Creature flag bits the teams read or set.
constexpr uint32_t kPlobFlagSurrendered = 0x2000;
// Above any strength a team can have.
constexpr uint32_t kStrengthBound = 10000;
constexpr uint32_t kBraveryTurns = 5;
constexpr uint32_t kAnnihilationMargin = 50;

CreaturesService* Plobs() { return CreaturesService::Running(); }

Plob* PlobById(int32_t id) {
  CreaturesService* pMan = Plobs();
  // The test for id >= 0 matters because -1 marks an unused creature entry and would turn into a
  // huge index when cast.
  return (pMan && id >= 0) ? pMan->GetPlob((uint32_t)id) : nullptr;
}

// The creature's id in the manager's table, or -1.
int32_t IdOfPlob(const Plob* pPlob) {
  CreaturesService* pMan = Plobs();
  // A null creature is turned away first, or it could match a table slot for which GetPlob returns
  // null.
  if (!pMan || !pPlob) return -1;
  for (uint32_t i = 0; i < PlobMan::kMaxPlobs; ++i)
    if (pMan->GetPlob(i) == pPlob) return (int32_t)i;
  return -1;
}

bool IsSinglePlayer() {
  return CommonGameData::c_pTheInstance && CommonGameData::c_pTheInstance->GetSinglePlayerMode() != 0;
}

bool IsSinglePlayerWon() {
  return CommonGameData::c_pTheInstance && CommonGameData::c_pTheInstance->GetSinglePlayerWon();
}

uint32_t SchemeGameType() { return CommonGameData::GetGameType(); }

}  // namespace

TeamLogic::TeamLogic() { c_pTheInstance = this; }

TeamLogic::~TeamLogic() {
  // Cleared only if it still points here, so destroying an older instance does not unhook a newer
  // one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void TeamLogic::Initialize() {
  BaseEntity::Initialize();
  m_uCurrentGroup = 0;
  m_uNumGroups = 0;
  // InitialiseTeams draws a new step only for three or four groups outside single player;
  // otherwise play goes on with the step already held, which starts as 1.
  m_uOrderStep = 1;
  m_uOrderPattern = 0;
  m_iWinner = -1;
}

int32_t TeamLogic::LogicUpdate(uint32_t) {
  UpdateTeams();
  return 16;
}

// ---- Set-up -----------------------------------------------------------------

void TeamLogic::InitialiseTeams() {
  // Runs in stages that depend on each other: team records, then groups built from them, then a
  // first UpdateTeams for the starting strengths, and last the order of play. Slots beyond
  // kMaxTeams are logged and left out.
  uint32_t numTeams = CommonGameData::GetGameSlotCount();
  if (numTeams > kMaxTeams) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeamLogic: %u game slots, only %u are played\n", (unsigned)numTeams,
                                         (unsigned)kMaxTeams);
    numTeams = kMaxTeams;
  }
  m_uNumTeams = numTeams;
  m_uNumSlots = numTeams;
  m_uChangeFlag = 1;
  m_uNumLiveGroups = 0;
  m_uNumLiveHumanTeams = 0;
  m_uStrongestTeam = 0;
  m_uHighestStrength = 0;
  m_iExitResult = -1;
  // Larger than a real team time, so the first team to reach the exit beats it in
  // ReachedExitPoint.
  m_fBestExitTime = 1.0e9f;

  const SchemeData* pScheme = CommonGameData::GetScheme();
  const bool bTurnsOnly = pScheme && pScheme->GetTurnTime() != 0 && pScheme->GetRoundTime() == 0;

  // Every team record starts from zero, so the entries the set-up below
  // leaves alone (the ammunition and delays of weapons a team is not
  // given, the ball-in-play flag and forfeits of a team with its own
  // weapons) are the same on every peer.
  std::memset(m_Teams, 0, sizeof(m_Teams));
  std::memset(m_Groups, 0, sizeof(m_Groups));

  // Creature ids run on across the teams: with 3 and 4 creatures, team 0 holds ids 0 to 2 and team
  // 1 holds 3 to 6. The id moves on even when the manager has no such creature, so the numbering
  // depends on the counts alone.
  uint32_t plobId = 0;
  for (uint32_t j = 0; j < numTeams; ++j) {
    Team& team = m_Teams[j];
    TeamData* pData = CommonGameData::GetGameSlotTeam(j);
    uint32_t numPlobs = pData ? pData->GetNumPlobs() : 0;
    if (numPlobs > kMaxTeamPlobs) {
      g_PlobsVAZ_LogContext.Error().PrintF("TeamLogic: team %u has %u creatures, only %u play\n", (unsigned)j,
                                           (unsigned)numPlobs, (unsigned)kMaxTeamPlobs);
      numPlobs = kMaxTeamPlobs;
    }
    const bool bDummy = pData && pData->GetDummyTeam() != 0;
    for (uint32_t k = 0; k < numPlobs; ++k) {
      team.m_PlobIds[k] = (int32_t)plobId;
      // pData needs no test inside this loop, because without it numPlobs is 0 and the loop does
      // not run.
      if (Plob* pPlob = PlobById((int32_t)plobId)) {
        pPlob->SetTeam(j);
        // A creature that already has a name keeps it, and one beyond the end of the team's name
        // list stays unnamed.
        if (pPlob->m_sPlobName.IsEmpty() && k < pData->m_PlobNames.GetCount())
          pPlob->SetPlobName(pData->m_PlobNames[k]);
        // The creature speaks from its team's bank from now on (a bank
        // it held before, from an earlier hole, is replaced).
        pPlob->SetSpeechBank(pData->GetSpeechBank());
        pPlob->ResetRuvaUtilityStatus();
        pPlob->SetupRuvaUtilityTimers();
        if (pScheme) {
          // One-hit schemes set 1 hit point whatever the creature had. In other schemes only a
          // creature still at the unset value of 254 is given the scheme's health, so hit points
          // it already carries are kept.
          if (bTurnsOnly && pScheme->GetPlobHealth() == kHealthOneHit)
            pPlob->SetHitPoints(1);
          else if (pPlob->m_iHitPoints == kUnsetHitPoints)
            pPlob->SetHitPoints(pScheme->GetPlobHealth());
        }
        pPlob->SetDummy(bDummy);
      }
      ++plobId;
    }
    // Unused entries get -1, which PlobById turns into null; the zero left by the memset would
    // name creature 0.
    for (uint32_t k = numPlobs; k < kMaxTeamPlobs; ++k) team.m_PlobIds[k] = -1;

    // One before the first creature, so that GetNextPlob's first advance lands on entry 0.
    team.m_iPlobCursor = -1;
    team.m_uState = bDummy ? kDummy : kInPlay;
    team.m_uPlayerId = pData ? (uint32_t)pData->GetGameSlot() : 0;
    team.m_uNumPlobs = numPlobs;
    uint32_t group = j;
    // Allied groups are numbered from 1 in the team data, with 0 for no alliance, and from 0 here:
    // allied group 3 becomes index 2. A team without an alliance, or with a number out of range,
    // takes its own index as its group.
    if (pData && pData->GetAlliedGroup() != 0) {
      group = pData->GetAlliedGroup() - 1u;
      if (group >= kMaxGroups) {
        g_PlobsVAZ_LogContext.Error().PrintF("TeamLogic: team %u names allied group %u, it plays alone\n", (unsigned)j,
                                             (unsigned)pData->GetAlliedGroup());
        group = j;
      }
    }
    team.m_uAlliedGroup = group;
    if (GameInputService* pInput = GameInputService::Players())
      team.m_bComputer = pInput->IsComputerPlayer(team.m_uPlayerId) ? 1 : 0;

    // A team with its own weapons takes ammunition and delays from that list, and null entries
    // stay at 0. Any other team gets just the golf ball and golf mine, both unlimited, and its
    // ball counts as in play, which GetNextPlob relies on to show and hide creatures.
    if (pData && pData->GetTeamWeaponOverride()) {
      const uint32_t count = pData->m_WeaponDataOverride.GetCount();
      for (uint32_t w = 0; w < kNumWeapons && w < count; ++w) {
        if (const WeaponSchemeData* pWeapon = pData->m_WeaponDataOverride[w]) {
          team.m_Ammo[w] = pWeapon->GetAmmo();
          team.m_TurnDelay[w] = pWeapon->GetTurnDelay();
        }
      }
    } else {
      team.m_Ammo[kGolfMine] = kUnlimitedAmmo;
      team.m_Ammo[kGolfBall] = kUnlimitedAmmo;
      team.m_bBallInPlay = 1;
    }

    // 255 means no dance was chosen; only then is one drawn at random.
    const uint8_t dance = pData ? pData->GetVictoryDance() : 255;
    team.m_uVictoryDance = dance != 255 ? dance : (uint8_t)XApp::SSRLogicalRandUInt(PlobMan::kNumVictoryDances);
    if (pData) {
      team.m_ClubBytes[0] = pData->GetDriver();
      for (uint32_t c = 1; c < 4; ++c) team.m_ClubBytes[c] = pData->GetIron();
    }
  }

  // Groups are filled in team order, so that is the order in which allies take their turns. A team
  // that finds its group full becomes a dummy: it is never picked to play and never reported as
  // beaten.
  uint32_t highestGroup = 0;
  for (uint32_t j = 0; j < numTeams; ++j) {
    Group& group = m_Groups[m_Teams[j].m_uAlliedGroup];
    if (group.m_uNumMembers >= kMaxGroupMembers) {
      g_PlobsVAZ_LogContext.Error().PrintF("TeamLogic: allied group %u is full, team %u sits out\n",
                                           (unsigned)m_Teams[j].m_uAlliedGroup, (unsigned)j);
      m_Teams[j].m_uState = kDummy;
      continue;
    }
    group.m_Members[group.m_uNumMembers++] = j;
    if (m_Teams[j].m_uAlliedGroup > highestGroup) highestGroup = m_Teams[j].m_uAlliedGroup;
  }
  // This is the highest index in use plus one, not a count of filled groups. Teams in groups 0 and
  // 2 give 3, with group 1 empty, so code that walks the groups must cope with one that has no
  // members.
  m_uNumGroups = numTeams ? highestGroup + 1 : 0;

  // Strengths are still zero up to here; this pass sums them from the creatures so that they can
  // be kept as the starting values. It must follow the hit points and group numbers set above.
  UpdateTeams();
  for (uint32_t j = 0; j < numTeams; ++j) {
    m_Teams[j].m_uInitialStrength = m_Teams[j].m_uStrength;
    m_Teams[j].m_uInitialNumPlobs = m_Teams[j].m_uNumPlobs;
  }
  // With no teams there is nothing to draw from or step through, and the modulo steps below need
  // at least one group.
  if (numTeams == 0) return;

  uint32_t firstTeam;
  if (IsSinglePlayer()) {
    // Single player hands play to the team after the current one, wrapping to 0, and leaves the
    // common data's current team alone. Other games draw the first team and store it.
    firstTeam = CommonGameData::GetCurrentTeam() + 1;
    if (firstTeam >= numTeams) firstTeam = 0;
  } else {
    firstTeam = XApp::SSRLogicalRandUInt(numTeams);
    CommonGameData::SetCurrentTeam(firstTeam);
    if (m_uNumGroups == 3) {
      // With three groups, steps of 1 and 2 both reach every group, in opposite directions: 0, 1,
      // 2 or 0, 2, 1.
      m_uOrderStep = XApp::SSRLogicalRandUInt(2) == 0 ? 2 : 1;
    } else if (m_uNumGroups == 4) {
      // With four groups m_uOrderStep changes meaning: it is no longer the step itself but the
      // column in the chosen row of u4PlayerRoutines.
      m_uOrderPattern = XApp::SSRLogicalRandUInt(6);
      m_uOrderStep = 0;
    }
  }

  for (uint32_t g = 0; g < m_uNumGroups; ++g) {
    const Group& group = m_Groups[g];
    bool bFound = false;
    for (uint32_t m = 0; m < group.m_uNumMembers; ++m) {
      if (group.m_Members[m] == firstTeam) {
        m_uCurrentGroup = g;
        m_Groups[g].m_uCursor = m;
        bFound = true;
        break;
      }
    }
    if (bFound) break;
  }

  // Step back one team and one group, so that the first move forward lands
  // on the first team.
  Group& current = m_Groups[m_uCurrentGroup];
  // The cursor wraps by hand because it is unsigned. With three members, cursor 0 goes back to 2,
  // and the advance in StepAlliedGroup brings it to 0 again.
  if (current.m_uNumMembers > 0)
    current.m_uCursor = current.m_uCursor == 0 ? current.m_uNumMembers - 1 : current.m_uCursor - 1;
  // Empty groups are passed over on the way back; IncrementAlliedGroup passes over them again on
  // the way forward. The number of tries is bounded so the search ends even if no group has
  // members.
  for (uint32_t tries = 0; tries < m_uNumGroups; ++tries) {
    m_uCurrentGroup = m_uCurrentGroup == 0 ? m_uNumGroups - 1 : m_uCurrentGroup - 1;
    if (m_Groups[m_uCurrentGroup].m_uNumMembers > 0) break;
  }

  m_uStartingTeam = 0;
  // In a hot-seat game the team with the fewest strokes on the previous hole starts the next one.
  // The strict comparison gives ties to the lower index: strokes of 4, 3 and 3 let team 1 start.
  // If any team shows 0 strokes, team 0 starts. The test for hole > 0 keeps hole - 1 from
  // wrapping.
  if (CommonGameData::GetRuvaGameType() == kRuvaHotSeat) {
    const uint32_t hole = CommonGameData::GetCurrentHole();
    if (GameLogicService::Instance().GetNumPlayersInScoreCard(kHotSeatScoreCard) == numTeams &&
        hole != CommonGameData::GetFirstHole() && hole > 0) {
      uint32_t best = 0;
      uint32_t bestStrokes = 0;
      bool bAnyZero = false;
      for (uint32_t j = 0; j < numTeams; ++j) {
        const uint32_t strokes = GameLogicService::Instance().GetStrokes(kHotSeatScoreCard, j, hole - 1);
        if (strokes == 0) bAnyZero = true;
        if (j == 0 || strokes < bestStrokes) {
          best = j;
          bestStrokes = strokes;
        }
      }
      m_uStartingTeam = bAnyZero ? 0 : best;
    }
  }
}

// ---- Order of play ------------------------------------------------------------

bool TeamLogic::StepAlliedGroup() {
  // Moves to another group and then to its next member in play; false means that group cannot play
  // now, though the cursors have moved all the same. m_uNumGroups must not be 0, which
  // IncrementAlliedGroup checks, because of the modulo.
  const uint32_t logicType = CommonGameData::GetLogicType();
  if (logicType != kLogicTypeRuva) {
    uint32_t step;
    if (IsSinglePlayer()) {
      step = 1;
    } else if (m_uNumGroups == 4) {
      step = u4PlayerRoutines[m_uOrderPattern][m_uOrderStep];
      // The column moves on with every step, even one that lands on a group unable to play, so
      // column and group stay in time with each other over the cycle.
      m_uOrderStep = (m_uOrderStep + 1) % 4;
    } else {
      step = m_uOrderStep;
    }
    m_uCurrentGroup = (m_uCurrentGroup + step) % m_uNumGroups;
  } else if (CommonGameData::GetRuvaGameType() == kRuvaHotSeat) {
    m_uCurrentGroup = (m_uCurrentGroup + 1) % m_uNumGroups;
  } else {
    // Outside hot-seat, golf stays with the group of the first team that is not run by the
    // computer. If all are computer teams, the current group is kept.
    for (uint32_t j = 0; j < m_uNumTeams; ++j) {
      if (!m_Teams[j].m_bComputer) {
        m_uCurrentGroup = m_Teams[j].m_uAlliedGroup;
        break;
      }
    }
  }

  Group& group = m_Groups[m_uCurrentGroup];
  if (group.m_uNumMembers == 0) return false;
  // The cursor moves before the test, so allies alternate: with two members in play, a group that
  // last used member 0 now uses member 1. One try more than there are members also reaches the
  // member that played last, when it is the only one left.
  for (uint32_t tries = 0; tries < group.m_uNumMembers + 1; ++tries) {
    group.m_uCursor = (group.m_uCursor + 1) % group.m_uNumMembers;
    if (m_Teams[group.m_Members[group.m_uCursor]].m_uState == kInPlay) return true;
  }
  return false;
}

// Steps until a group has a team in play, trying at most as many times as there are groups. On
// success it flips the change flag and counts a turn for the team it landed on.
bool TeamLogic::IncrementAlliedGroup() {
  if (m_uNumGroups == 0) return false;
  for (uint32_t tries = 0; tries < m_uNumGroups; ++tries) {
    if (StepAlliedGroup()) {
      m_uChangeFlag ^= 1u;
      ++m_Teams[CurrentGroupTeam()].m_uTurnsTaken;
      return true;
    }
  }
  // Reached when no group can play: the group and cursor still move once more, and the result is
  // ignored because the answer is already false.
  StepAlliedGroup();
  return false;
}

uint32_t TeamLogic::CurrentGroupTeam() const {
  const Group& group = m_Groups[m_uCurrentGroup];
  // An empty group gives 0, which is also a real team index, so call this only after a step that
  // succeeded or for a group known to have members.
  return group.m_uNumMembers ? group.m_Members[group.m_uCursor] : 0;
}

// Picks the creature for the next turn and returns its id, or -1 when nobody can play. It is not a
// query: it moves the cursors, sets the current team, counts a turn and changes which creatures
// are visible. The argument has no effect.
int32_t TeamLogic::GetNextPlob(bool) {
  int32_t chosen = -1;
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  // The first turn of a hot-seat hole goes to m_uStartingTeam, chosen in InitialiseTeams, instead
  // of stepping through the groups.
  if (CommonGameData::GetRuvaGameType() == kRuvaHotSeat && pTurn && pTurn->m_uTurnCounter == 1) {
    if (m_uStartingTeam >= m_uNumTeams) return -1;
    Team& team = m_Teams[m_uStartingTeam];
    if (team.m_uNumPlobs == 0) return -1;
    // A cursor before the first go stands on the first creature too.
    if (team.m_iPlobCursor < 0 || (uint32_t)team.m_iPlobCursor >= team.m_uNumPlobs) team.m_iPlobCursor = 0;
    chosen = team.m_PlobIds[team.m_iPlobCursor];
    m_uCurrentGroup = team.m_uAlliedGroup;
    // The group's cursor is put on the starting team, so the current team
    // is the one whose creature plays.
    Group& group = m_Groups[m_uCurrentGroup];
    for (uint32_t m = 0; m < group.m_uNumMembers; ++m)
      if (group.m_Members[m] == m_uStartingTeam) group.m_uCursor = m;
    const uint32_t current = CurrentGroupTeam();
    CommonGameData::SetCurrentTeam(current);
    // IncrementAlliedGroup is bypassed on this path, so the turn has to be counted here.
    ++m_Teams[current].m_uTurnsTaken;
  } else {
    // The group has moved and the turn is counted from here on, even if a later check returns -1.
    // The common data's current team changes only once a creature has been found.
    if (!IncrementAlliedGroup()) return -1;
    const uint32_t current = CurrentGroupTeam();
    Team& team = m_Teams[current];
    if (team.m_uNumPlobs == 0) return -1;
    const bool bSurvival = CommonGameData::GetLogicType() == kLogicTypeSurvival;
    uint32_t tries = 0;
    // Looks at each creature at most once, starting after the one that played last: with three
    // creatures and the cursor at 2, the order is 0, 1, 2. Creatures without hit points are
    // skipped, except computer-run ones in survival.
    for (;;) {
      if (++tries > team.m_uNumPlobs) return -1;
      team.m_iPlobCursor = (team.m_iPlobCursor + 1) % (int32_t)team.m_uNumPlobs;
      if (team.m_iPlobCursor < 0) team.m_iPlobCursor = 0;
      const Plob* pPlob = PlobById(team.m_PlobIds[team.m_iPlobCursor]);
      if (pPlob && (pPlob->m_iHitPoints != 0 || (bSurvival && pPlob->IsAI()))) break;
    }
    chosen = team.m_PlobIds[team.m_iPlobCursor];
    CommonGameData::SetCurrentTeam(current);
  }

  // Among teams with a ball in play, only the chosen creature is made visible; the others'
  // creatures at the cursor are hidden. Collisions are disabled for all of them, the chosen one
  // included.
  for (uint32_t j = 0; j < m_uNumTeams; ++j) {
    Team& team = m_Teams[j];
    if (!team.m_bBallInPlay || team.m_uNumPlobs == 0) continue;
    if (team.m_iPlobCursor >= (int32_t)team.m_uNumPlobs) team.m_iPlobCursor = 0;
    // A team that has not played yet has cursor -1. Its first creature stands in for it here, and
    // the cursor itself stays at -1 so its first turn still begins at entry 0.
    const int32_t id = team.m_PlobIds[team.m_iPlobCursor < 0 ? 0 : team.m_iPlobCursor];
    Plob* pPlob = PlobById(id);
    if (!pPlob) continue;
    if (id == chosen)
      pPlob->LoseInvisibility();
    else
      pPlob->TriggerInvisibility();
    pPlob->DisableCollisions(Plob::kMask);
  }
  return chosen;
}

// ---- Team update ----------------------------------------------------------------

void TeamLogic::UpdateTeams() {
  // Strengths and live counts are rebuilt from the creatures on each pass, so they must not be
  // adjusted elsewhere. What lasts from pass to pass is a team's kOut state, which is never taken
  // back here, the highest strength and the winner.
  const uint32_t logicType = CommonGameData::GetLogicType();
  m_uNumLiveGroups = 0;
  m_uNumLiveHumanTeams = 0;
  uint32_t groupAlive[kMaxGroups] = {};
  for (uint32_t j = 0; j < m_uNumTeams; ++j) {
    Team& team = m_Teams[j];
    team.m_uStrength = 0;
    if (team.m_uState != kOut) {
      bool bAlive = false;
      for (uint32_t k = 0; k < team.m_uNumPlobs; ++k) {
        const Plob* pPlob = PlobById(team.m_PlobIds[k]);
        // A creature counts only if it exists, has hit points, is active and has not surrendered.
        // This is stricter than GetNumLivePlobs, which looks at hit points alone.
        if (!pPlob || pPlob->m_iHitPoints == 0 || !pPlob->IsActive() || (pPlob->m_uFlags & kPlobFlagSurrendered))
          continue;
        team.m_uStrength += (uint32_t)pPlob->m_iHitPoints;
        bAlive = true;
      }
      // In survival a computer team stays in the game with no creature left; its strength is then
      // still 0.
      if (team.m_bComputer && logicType == kLogicTypeSurvival) bAlive = true;
      if (bAlive) {
        ++groupAlive[team.m_uAlliedGroup];
        if (!team.m_bComputer) ++m_uNumLiveHumanTeams;
      } else if (team.m_uState == kInPlay) {
        // Dummy teams never play, so they are never beaten either.
        team.m_uState = kOut;
        // Sent once for each beaten team, because the state is already kOut and the next pass
        // skips this branch.
        g_Network->ReportTeamDown(team.m_uPlayerId);
      }
    }
    if (team.m_uState == kOut)
      team.m_uStrength = 0;
    else if (team.m_uStrength > m_uHighestStrength)
      m_uHighestStrength = team.m_uStrength;
  }
  for (uint32_t g = 0; g < kMaxGroups; ++g)
    if (groupAlive[g]) ++m_uNumLiveGroups;

  if (SchemeGameType() != kSchemeGameTypeExit) {
    // The search starts at team 0 and needs a strictly greater strength, so of equal teams the
    // lowest index is kept.
    m_uStrongestTeam = 0;
    for (uint32_t i = 0; i < m_uNumTeams; ++i) {
      Team& team = m_Teams[i];
      team.m_uEnemyStrength = 0;
      // Sums every team outside this one's group. With allies at 100 and 50 against a team at 80,
      // the enemy strengths are 80, 80 and 150. All strengths must be final first, which is why
      // this is a separate loop.
      for (uint32_t e = 0; e < m_uNumTeams; ++e)
        if (m_Teams[e].m_uAlliedGroup != team.m_uAlliedGroup) team.m_uEnemyStrength += m_Teams[e].m_uStrength;
      if (team.m_uStrength > m_Teams[m_uStrongestTeam].m_uStrength) {
        m_uStrongestTeam = i;
        if (m_uNumLiveGroups == 1) m_iWinner = (int32_t)i;
      }
      // A team whose enemies have no strength left becomes the winner. The test is by group but
      // the result is one team: if allies 0 and 1 remain, both pass and the later index, 1, is
      // what stays.
      if (team.m_uEnemyStrength == 0) m_iWinner = (int32_t)i;
    }
  } else if (m_uNumLiveGroups == 1 && m_iWinner == -1) {
    // In an exit game the winner normally comes from ReachedExitPoint. The last group standing
    // supplies one only while none is set, and then it is the group's first team with strength
    // left.
    for (uint32_t i = 0; i < m_uNumTeams; ++i) {
      if (m_Teams[i].m_uStrength != 0) {
        m_iWinner = (int32_t)i;
        break;
      }
    }
  }
}

// ---- Queries ----------------------------------------------------------------------

uint32_t TeamLogic::GetNumPlobs(uint32_t team) const { return team < kMaxTeams ? m_Teams[team].m_uNumPlobs : 0; }

int32_t TeamLogic::GetPlobIndex(uint32_t team, uint32_t i) const {
  return (team < kMaxTeams && i < kMaxTeamPlobs) ? m_Teams[team].m_PlobIds[i] : -1;
}

uint32_t TeamLogic::GetNumLivePlobs(uint32_t team) const {
  if (team >= kMaxTeams) return 0;
  uint32_t n = 0;
  for (uint32_t k = 0; k < m_Teams[team].m_uNumPlobs; ++k) {
    const Plob* pPlob = PlobById(m_Teams[team].m_PlobIds[k]);
    // Surrendered and inactive creatures still count as live here.
    if (pPlob && pPlob->m_iHitPoints != 0) ++n;
  }
  return n;
}

uint32_t TeamLogic::GetNumDeadPlobs(uint32_t team) const {
  if (team >= kMaxTeams) return 0;
  uint32_t n = 0;
  for (uint32_t k = 0; k < m_Teams[team].m_uNumPlobs; ++k) {
    const Plob* pPlob = PlobById(m_Teams[team].m_PlobIds[k]);
    // A creature the manager does not have is neither live nor dead, so the two counts can add up
    // to less than GetNumPlobs.
    if (pPlob && pPlob->m_iHitPoints == 0) ++n;
  }
  return n;
}

uint32_t TeamLogic::GetNumDrownedPlobs(uint32_t team) const {
  if (team >= kMaxTeams) return 0;
  uint32_t n = 0;
  for (uint32_t k = 0; k < m_Teams[team].m_uNumPlobs; ++k) {
    const Plob* pPlob = PlobById(m_Teams[team].m_PlobIds[k]);
    if (pPlob && pPlob->m_iHitPoints == 0 && pPlob->m_uDrowned == Plob::kDeathDrowned) ++n;
  }
  return n;
}

// This is the figure from the last UpdateTeams, so damage done since then does not show yet.
uint32_t TeamLogic::GetTeamStrength(uint32_t team) const { return team < kMaxTeams ? m_Teams[team].m_uStrength : 0; }

uint32_t TeamLogic::GetInitialTeamStrength(uint32_t team) const {
  return team < kMaxTeams ? m_Teams[team].m_uInitialStrength : 0;
}

uint32_t TeamLogic::GetTotalEnemyStrength(uint32_t team) const {
  return team < kMaxTeams ? m_Teams[team].m_uEnemyStrength : 0;
}

uint32_t TeamLogic::GetNumTurns(uint32_t team) const { return team < kMaxTeams ? m_Teams[team].m_uTurnsTaken : 0; }

bool TeamLogic::IsAITeam(uint32_t team) const { return team < kMaxTeams && m_Teams[team].m_bComputer != 0; }

bool TeamLogic::IsTeamLocal(uint32_t team) const {
  // The bound is the number of teams in play, not kMaxTeams, because the team index is also used
  // as a game slot. Control 0 marks a slot played on this machine.
  return team < m_uNumTeams && CommonGameData::GetGameSlotControl(team) == 0;
}

bool TeamLogic::IsCurrentTeamLocal() const { return IsTeamLocal(CommonGameData::GetCurrentTeam()); }

int32_t TeamLogic::GetCurrentPlayerID() const {
  const uint32_t team = CommonGameData::GetCurrentTeam();
  if (team >= m_uNumTeams) return -1;
  return (int32_t)m_Teams[team].m_uPlayerId;
}

bool TeamLogic::AreEnemies(const Plob* pA, const Plob* pB) const {
  // A missing creature or one without a valid team is nobody's enemy.
  if (!pA || !pB || pA->m_uTeam >= kMaxTeams || pB->m_uTeam >= kMaxTeams) return false;
  const Team& a = m_Teams[pA->m_uTeam];
  const Team& b = m_Teams[pB->m_uTeam];
  // Single-player logic ignores the allied groups: the sides are the computer teams against the
  // others.
  if (CommonGameData::GetLogicType() == CommonGameData::kLogicType_SinglePlayer) return a.m_bComputer != b.m_bComputer;
  return a.m_uAlliedGroup != b.m_uAlliedGroup;
}

Plob* TeamLogic::GetAnEnemy(const Plob* pPlob) const {
  CreaturesService* pMan = Plobs();
  if (!pMan) return nullptr;
  // Returns the first match in table order, neither the nearest nor the weakest, and does not
  // check whether it still has hit points.
  for (uint32_t i = 0; i < pMan->GetNumPlobs() && i < PlobMan::kMaxPlobs; ++i) {
    Plob* pOther = pMan->GetPlob(i);
    if (pOther && AreEnemies(pPlob, pOther)) return pOther;
  }
  return nullptr;
}

bool TeamLogic::IsPlobNextToPlayForTeam(const Plob* pPlob) const {
  const int32_t id = IdOfPlob(pPlob);
  // A null creature also ends here, since IdOfPlob gives -1 for it, so pPlob is not read before it
  // is known to exist.
  if (id < 0 || pPlob->m_uTeam >= kMaxTeams) return false;
  const Team& team = m_Teams[pPlob->m_uTeam];
  if (team.m_uNumPlobs == 0) return false;
  // Looks exactly one entry past the cursor, wrapping at the end: cursor 2 of three creatures
  // gives entry 0. Unlike GetNextPlob it does not skip creatures without hit points.
  const int32_t next = (team.m_iPlobCursor + 1) % (int32_t)team.m_uNumPlobs;
  return next >= 0 && team.m_PlobIds[next] == id;
}

void TeamLogic::SurrenderTeam(uint32_t team) {
  // Only the creatures are told. The team's own state and strength change at the next UpdateTeams,
  // which no longer counts creatures whose surrendered flag is set.
  if (team >= kMaxTeams) return;
  for (uint32_t k = 0; k < m_Teams[team].m_uNumPlobs; ++k)
    if (Plob* pPlob = PlobById(m_Teams[team].m_PlobIds[k])) pPlob->Surrender();
}

// ---- Ammunition -------------------------------------------------------------------

uint8_t TeamLogic::GetAmmo(uint32_t team, uint32_t weapon) const {
  return (team < kMaxTeams && weapon < kNumWeapons) ? m_Teams[team].m_Ammo[weapon] : 0;
}

uint8_t TeamLogic::GetTurnDelay(uint32_t team, uint32_t weapon) const {
  return (team < kMaxTeams && weapon < kNumWeapons) ? m_Teams[team].m_TurnDelay[weapon] : 0;
}

void TeamLogic::ReduceAmmo(uint32_t team, uint32_t weapon) {
  if (team >= kMaxTeams || weapon >= kNumWeapons) return;
  // Only a shot by the current team, played on this machine, is reported to the network. The
  // report does not depend on the ammunition left, while the count below is reduced for any valid
  // team.
  if (team == CommonGameData::GetCurrentTeam() && team < m_uNumTeams && CommonGameData::GetGameSlotControl(team) == 0)
    g_Network->ReportWeaponFired(weapon);
  uint8_t& ammo = m_Teams[team].m_Ammo[weapon];
  // Spent ammunition stays spent: a step below 0 would read as unlimited.
  if (ammo != kUnlimitedAmmo && ammo != 0) --ammo;
}

void TeamLogic::IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t n) {
  if (team >= kMaxTeams || weapon >= kNumWeapons) return;
  uint8_t& ammo = m_Teams[team].m_Ammo[weapon];
  if (ammo == kUnlimitedAmmo) return;
  const uint8_t low = (uint8_t)((uint32_t)ammo + (uint32_t)n);
  // Additions stop at 9: 7 plus 5 gives 12 and is stored as 9. Unlimited ammunition has already
  // returned above and is never turned into a number.
  ammo = low < 10 ? low : 9;
}

uint8_t TeamLogic::GetTeamVictoryDanceIndex(uint32_t team) const {
  return team < kMaxTeams ? m_Teams[team].m_uVictoryDance : 0;
}

bool TeamLogic::GetBallInPlay(uint32_t team) const { return team < kMaxTeams && m_Teams[team].m_bBallInPlay != 0; }

void TeamLogic::SetBallInPlay(uint32_t team, bool bInPlay) {
  if (team < kMaxTeams) m_Teams[team].m_bBallInPlay = bInPlay ? 1 : 0;
}

uint8_t TeamLogic::GetNumShotsEndedAsForfeit(uint32_t team) const {
  return team < kMaxTeams ? m_Teams[team].m_uShotsEndedAsForfeit : 0;
}

void TeamLogic::IncNumShotsEndedAsForfeit(uint32_t team) {
  if (team < kMaxTeams) ++m_Teams[team].m_uShotsEndedAsForfeit;
}

// ---- Times and the exit race --------------------------------------------------------

float TeamLogic::GetTeamTime(uint32_t team) const { return team < kMaxTeams ? m_Teams[team].m_fTeamTime : 0.0f; }

float TeamLogic::GetCurrentTeamTime() const { return GetTeamTime(CommonGameData::GetCurrentTeam()); }

void TeamLogic::UpdateCurrentTeamTimer() {
  // The clock stops once a single-player game is won. Until then each call adds a fixed 16 to the
  // current team's time, so the total follows the number of calls.
  if (IsSinglePlayerWon()) return;
  const uint32_t team = CommonGameData::GetCurrentTeam();
  if (team < kMaxTeams) m_Teams[team].m_fTeamTime += 16.0f;
}

void TeamLogic::ResetTeamTimers() {
  for (Team& team : m_Teams) team.m_fTeamTime = 0.0f;
}

// The lowest team time wins. After a finish at 32000, one at 48000 changes nothing, one at 32000
// makes a tie and one at 31984 takes the lead, even from a tie. The exact float comparison works
// because times grow in whole steps of 16.
void TeamLogic::ReachedExitPoint(uint32_t team) {
  if (team >= kMaxTeams) return;
  const float time = m_Teams[team].m_fTeamTime;
  if (time < m_fBestExitTime) {
    m_fBestExitTime = time;
    m_iExitResult = (int32_t)team;
    m_iWinner = (int32_t)team;
  } else if (time == m_fBestExitTime) {
    // A tie changes only the exit result; m_iWinner keeps the team that set the time first, so a
    // tie has to be read from m_iExitResult.
    m_iExitResult = kExitTie;
  }
}

// Totals over the creatures whose own m_uTeam matches, whatever the team's id list says: s1 and s2
// are sums, m1 and m2 the best single value. All four are 0 if there is no creature manager or no
// match.
void TeamLogic::GetTeamStats(uint32_t team, uint32_t& s1, uint32_t& s2, uint32_t& m1, uint32_t& m2) const {
  s1 = s2 = m1 = m2 = 0;
  CreaturesService* pMan = Plobs();
  if (!pMan) return;
  for (uint32_t i = 0; i < pMan->GetNumPlobs() && i < PlobMan::kMaxPlobs; ++i) {
    const Plob* pPlob = pMan->GetPlob(i);
    if (!pPlob || pPlob->m_uTeam != team) continue;
    s1 += pPlob->m_Stats[1];
    s2 += pPlob->m_Stats[0];
    if (pPlob->m_Stats[11] > m1) m1 = pPlob->m_Stats[11];
    if (pPlob->m_Stats[10] > m2) m2 = pPlob->m_Stats[10];
  }
}

// ---- Medals -----------------------------------------------------------------------

void TeamLogic::UpdateMedalsPostTurn() {
  // Counts a turn for the team that is alone in being the weakest. Strengths of 80, 80 and 40
  // credit the third, since a new lowest clears the tie; 120, 80 and 80 credit nobody. A beaten
  // team counts as 0, so it can be the lowest as well.
  uint32_t lowest = kStrengthBound;
  uint32_t lowestTeam = 0;
  bool bTie = false;
  for (uint32_t j = 0; j < m_uNumTeams; ++j) {
    const uint32_t strength = m_Teams[j].m_uState == kOut ? 0 : m_Teams[j].m_uStrength;
    if (strength < lowest) {
      lowest = strength;
      lowestTeam = j;
      bTie = false;
    } else if (strength == lowest) {
      bTie = true;
    }
  }
  if (lowest < kStrengthBound && !bTie) ++m_Teams[lowestTeam].m_uLowestStrengthTurns;
}

void TeamLogic::UpdateMedalsPostRound() {
  // Profile results are recorded only for an active match for which IsInfra is true.
  if (!g_Network->IsMatchActive() || !g_Network->IsInfra()) return;
  // The first slot with control 0 is taken as the local team; if there is none, team 0 is used.
  uint32_t local = 0;
  for (uint32_t j = 0; j < m_uNumTeams; ++j) {
    if (CommonGameData::GetGameSlotControl(j) == 0) {
      local = j;
      break;
    }
  }
  const Team& team = m_Teams[local];
  UserProfileMan::SetKillsInRound(team.m_uKillsInRound);
  const bool bWinner = m_iWinner == (int32_t)local;
  // Needs a win in game type 0 with every starting creature alive and at most 50 strength lost:
  // from 400, at least 350 must remain. The margin is added on the left because subtracting it
  // from a small unsigned starting strength would wrap.
  if (bWinner && SchemeGameType() == 0 && GetNumLivePlobs(local) >= team.m_uInitialNumPlobs &&
      team.m_uStrength + kAnnihilationMargin >= team.m_uInitialStrength)
    UserProfileMan::SetAnnihilation();
  if (GameLogic::IsMatchWon()) {
    UserProfileMan::CompletedOnlineGame();
    if (!bWinner) {
      UserProfileMan::LostOnlineGame();
    } else {
      UserProfileMan::WonOnlineGame();
      // Strictly more than 5, so the team must have been the lone weakest after at least six
      // turns.
      if (team.m_uLowestStrengthTurns > kBraveryTurns) UserProfileMan::SetOutstandingBravery();
    }
  }
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t TeamLogic::SnapshotTo(SnapshotWriter& out) {
  // The order of the Put calls is the snapshot's format. RestoreFrom reads the same fields in the
  // same order and with the same widths, reserved and padding bytes included, so a field added or
  // moved here must be changed there too. The base entity's data comes last.
  uint32_t n = 0;
  for (const Team& team : m_Teams) {
    for (int32_t id : team.m_PlobIds) n += out.PutS32(id);
    n += out.PutU32(team.m_uNumPlobs);
    n += out.PutU32(team.m_uInitialNumPlobs);
    n += out.PutS32(team.m_iPlobCursor);
    n += out.PutU32(team.m_uState);
    n += out.PutU32(team.m_uPlayerId);
    n += out.PutU32(team.m_uAlliedGroup);
    n += out.PutU32(team.m_uStrength);
    n += out.PutU32(team.m_uInitialStrength);
    n += out.PutU32(team.m_uEnemyStrength);
    n += out.PutU32(team.m_uTurnsTaken);
    n += out.PutU8(team.m_bComputer);
    n += out.PutU8(team.m_uReserved);
    for (uint8_t a : team.m_Ammo) n += out.PutU8(a);
    for (uint8_t d : team.m_TurnDelay) n += out.PutU8(d);
    n += out.PutU8(team.m_uVictoryDance);
    for (uint8_t c : team.m_ClubBytes) n += out.PutU8(c);
    n += out.PutU8(team.m_uPadding);
    n += out.PutFloat(team.m_fTeamTime);
    n += out.PutU8(team.m_uLowestStrengthTurns);
    n += out.PutU8(team.m_uKillsInRound);
    n += out.PutU8(team.m_bBallInPlay);
    n += out.PutU8(team.m_uShotsEndedAsForfeit);
  }
  for (const Group& group : m_Groups) {
    n += out.PutU32(group.m_uNumMembers);
    for (uint32_t m : group.m_Members) n += out.PutU32(m);
    n += out.PutU32(group.m_uCursor);
  }
  n += out.PutU32(m_uNumTeams);
  n += out.PutU32(m_uNumLiveGroups);
  n += out.PutU32(m_uNumLiveHumanTeams);
  n += out.PutU32(m_uCurrentGroup);
  n += out.PutU32(m_uNumGroups);
  n += out.PutU32(m_uNumSlots);
  n += out.PutU32(m_uChangeFlag);
  n += out.PutU32(m_uStrongestTeam);
  n += out.PutS32(m_iWinner);
  n += out.PutU32(m_uHighestStrength);
  n += out.PutS32(m_iExitResult);
  n += out.PutFloat(m_fBestExitTime);
  n += out.PutU32(m_uOrderStep);
  n += out.PutU32(m_uOrderPattern);
  n += out.PutU32(m_uStartingTeam);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t TeamLogic::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals and checked before any member changes, so a refused snapshot
  // leaves the running match as it was. A failed check does not stop the reading; pBad keeps the
  // last reason found for the log.
  Team teams[kMaxTeams];
  Group groups[kMaxGroups];
  uint32_t n = 0;
  const char* pBad = nullptr;
  for (Team& team : teams) {
    for (int32_t& id : team.m_PlobIds) n += in.GetS32(id);
    n += in.GetU32(team.m_uNumPlobs);
    n += in.GetU32(team.m_uInitialNumPlobs);
    n += in.GetS32(team.m_iPlobCursor);
    n += in.GetU32(team.m_uState);
    n += in.GetU32(team.m_uPlayerId);
    n += in.GetU32(team.m_uAlliedGroup);
    n += in.GetU32(team.m_uStrength);
    n += in.GetU32(team.m_uInitialStrength);
    n += in.GetU32(team.m_uEnemyStrength);
    n += in.GetU32(team.m_uTurnsTaken);
    n += in.GetU8(team.m_bComputer);
    n += in.GetU8(team.m_uReserved);
    for (uint8_t& a : team.m_Ammo) n += in.GetU8(a);
    for (uint8_t& d : team.m_TurnDelay) n += in.GetU8(d);
    n += in.GetU8(team.m_uVictoryDance);
    for (uint8_t& c : team.m_ClubBytes) n += in.GetU8(c);
    n += in.GetU8(team.m_uPadding);
    n += in.GetFloat(team.m_fTeamTime);
    n += in.GetU8(team.m_uLowestStrengthTurns);
    n += in.GetU8(team.m_uKillsInRound);
    n += in.GetU8(team.m_bBallInPlay);
    n += in.GetU8(team.m_uShotsEndedAsForfeit);
    // These limits guard later array use: counts may equal the array size, cursors must stay below
    // it, and -1 is valid for a team that has not played.
    if (team.m_uNumPlobs > kMaxTeamPlobs || team.m_uInitialNumPlobs > kMaxTeamPlobs)
      pBad = "creature count";
    else if (team.m_iPlobCursor < -1 || team.m_iPlobCursor >= (int32_t)kMaxTeamPlobs)
      pBad = "creature cursor";
    else if (team.m_uState > kOut)
      pBad = "team state";
    else if (team.m_uAlliedGroup >= kMaxGroups)
      pBad = "allied group";
    // -1 is accepted as an unused entry; any other id must fit the creature manager's table.
    for (int32_t id : team.m_PlobIds)
      if (id < -1 || id >= (int32_t)PlobMan::kMaxPlobs) pBad = "creature id";
  }
  for (Group& group : groups) {
    n += in.GetU32(group.m_uNumMembers);
    for (uint32_t& m : group.m_Members) n += in.GetU32(m);
    n += in.GetU32(group.m_uCursor);
    if (group.m_uNumMembers > kMaxGroupMembers)
      pBad = "group size";
    else if (group.m_uCursor >= (group.m_uNumMembers ? group.m_uNumMembers : 1))
      pBad = "group cursor";
    for (uint32_t m : group.m_Members)
      if (m >= kMaxTeams) pBad = "group member";
  }
  // The match fields are read as plain 32-bit words in SnapshotTo's order, from u[0] for the
  // number of teams to u[14] for the starting team. Signed values are cast back below, so a stored
  // 0xFFFFFFFF becomes -1.
  uint32_t u[kNumMatchFields];
  for (uint32_t& v : u) n += in.GetU32(v);
  const int32_t winner = (int32_t)u[8];
  const int32_t exitResult = (int32_t)u[10];
  if (u[0] > kMaxTeams || u[5] > kMaxTeams)
    pBad = "team count";
  else if (u[3] >= kMaxGroups || u[4] > kMaxGroups)
    pBad = "current group";
  else if (u[7] >= kMaxTeams || u[14] >= kMaxTeams)
    pBad = "team index";
  else if (winner < -1 || winner >= (int32_t)kMaxTeams)
    pBad = "winner";
  else if (exitResult < -1 || (exitResult >= (int32_t)kMaxTeams && exitResult != kExitTie))
    pBad = "exit result";
  else if (u[12] >= 4 || u[13] >= 6)
    pBad = "order of play";
  if (pBad) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeamLogic: snapshot refused (%s)\n", pBad);
    in.Fail();
  }
  n += BaseEntity::RestoreFrom(in);
  // Nothing is stored when the reader is not applying, so a snapshot can be read through and
  // checked without touching the match; a failure in the base entity's data also stops here.
  if (!in.IsApplying() || in.IsFailed()) return n;
  std::memcpy(m_Teams, teams, sizeof(m_Teams));
  std::memcpy(m_Groups, groups, sizeof(m_Groups));
  m_uNumTeams = u[0];
  m_uNumLiveGroups = u[1];
  m_uNumLiveHumanTeams = u[2];
  m_uCurrentGroup = u[3];
  m_uNumGroups = u[4];
  m_uNumSlots = u[5];
  m_uChangeFlag = u[6];
  m_uStrongestTeam = u[7];
  m_iWinner = winner;
  m_uHighestStrength = u[9];
  m_iExitResult = exitResult;
  // This word holds the bits of a float written by PutFloat; they are copied as they are, because
  // a cast would convert the integer's value instead.
  std::memcpy(&m_fBestExitTime, &u[11], sizeof(float));
  m_uOrderStep = u[12];
  m_uOrderPattern = u[13];
  m_uStartingTeam = u[14];
  return n;
}
