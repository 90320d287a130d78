/*
 * Collects counters during a turn, adds them to the current creature's totals when the turn ends,
 * and derives creature and team awards from those totals. EndCurrentTurn does not clear the turn
 * counters, so StartNewTurn has to run before the next turn is counted. ProcessStats finds a
 * holder for each award, drops contradictory ones, then scores and sorts the rest. GetStats turns
 * the sorted lists into coloured text lines and reports the listed awards to the network. The
 * totals are held behind g_Creatures; the snapshot written here carries only the turn counters,
 * and the awards are computed again after a restore.
 */
#include "scoring/StatsMan.h"

#include "base/PlobsVAZUnit.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "online/api/INetwork.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/ITurns.h"

ZYM_DEFINE_CLASS_FULL(StatsMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2C7D58A1, 0x6E03,
                      0x4B92, 0x8F15, 0x3A6C0D9E42B7);
ZYM_INTERFACE_MAP(StatsMan, ZYM_INTERFACE(IXSerializable));

StatsMan* StatsMan::c_pTheInstance = nullptr;

// Indexed by award id, as are the factor and board tables below, so the order of all three has to
// follow the award enum.
const char* const StatsMan::gsPlobStatNames[kNumPlobAwards] = {
    "Stat.Plob.Match",        "Stat.Plob.BestShot",  "Stat.Plob.Boring",   "Stat.Plob.Entertaining",
    "Stat.Plob.HappyShopper", "Stat.Plob.Strategic", "Stat.Plob.Useless",  "Stat.Plob.Accurate",
    "Stat.Plob.LeastPopular", "Stat.Plob.Survivor",  "Stat.Plob.Acrobat",  "Stat.Plob.Lemming",
    "Stat.Plob.HighFlyer",    "Stat.Plob.Coward",    "Stat.Plob.Darkside", "Stat.Plob.Liability",
    "Stat.Plob.Zezudeva"};
const char* const StatsMan::gsTeamStatNames[kNumTeamAwards] = {
    "Stat.Team.Boring", "Stat.Team.Exciting", "Stat.Team.Strategic", "Stat.Team.Useless", "Stat.Team.Accurate"};

namespace {

// A factor affects only the place of an award in the sorted list, not who holds it. A value of 5
// at index 12 scores 500 and so ranks above a value of 4000 at index 0, which scores 400.
constexpr float kPlobScoreFactors[StatsMan::kNumPlobAwards] = {
    0.1f, 1.0f, 1.0f, 1.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 30.0f, 10.0f, 100.0f, 1.0f, 1.0f, 200.0f, 4.0f};
// The online statistics boards; award 8 reports to none.
constexpr uint32_t kNoBoard = 0xFFFFFFFF;
constexpr uint32_t kPlobBoards[StatsMan::kNumPlobAwards] = {8,  9,  10, 11, 12, 13, 14, 15, kNoBoard,
                                                            16, 17, 18, 19, 20, 21, 22, 23};
// These boards are shared with the creature awards at indexes 2, 3, 5, 6 and 7.
constexpr uint32_t kTeamBoards[StatsMan::kNumTeamAwards] = {10, 11, 13, 14, 15};

// Just one creature award and one team award go to the smallest value; the others go to the
// largest.
bool IsLowestBest(uint32_t teamFlag, uint32_t award) {
  return teamFlag ? award == StatsMan::kTeam_Useless : award == StatsMan::kPlob_Useless;
}

// A slot exists only with the common game data.
bool HasGameSlot(uint32_t slot) { return CommonGameData::c_pTheInstance && slot < CommonGameData::GetGameSlotCount(); }

XColor4ub SlotColour(uint32_t slot) {
  // The slot is checked before its colour is read; a missing slot gives all zeros, including the
  // fourth component.
  if (!HasGameSlot(slot)) return XColor4ub{0, 0, 0, 0};
  const uint8_t* p = CommonGameData::GetGameSlotColour(slot);
  return XColor4ub{p[0], p[1], p[2], p[3]};
}

}  // namespace

StatsMan::StatsMan() { c_pTheInstance = this; }

StatsMan::~StatsMan() {
  // The constructor overwrites the pointer, so an older instance destroyed later must not clear
  // the pointer of a newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void StatsMan::Initialize() {
  ResetAwards();
  for (uint32_t& s : m_TurnStats) s = 0;
  m_uFlags = 0;
  m_iPreviousHighScore = 0;
}

void StatsMan::CleanUp() {}

void StatsMan::ClearAward(Award& award) {
  award.m_uTeamFlag = 0;
  award.m_uAwardId = kNoHolder;
  award.m_uIndex = kNoHolder;
  award.m_iValue = 0;
  award.m_uScore = 0;
}

void StatsMan::ResetAwards() {
  for (Award& award : m_Awards) ClearAward(award);
  // A lowest-is-best search starts from the largest value, so any holder
  // can beat it. (Starting the creature award from 0 would leave it to
  // nobody.)
  m_Awards[kPlob_Useless].m_iValue = (int32_t)kLowestStart;
  // Team awards follow the creature awards in m_Awards, so team award a sits at kNumPlobAwards +
  // a.
  m_Awards[kNumPlobAwards + kTeam_Useless].m_iValue = (int32_t)kLowestStart;
  m_uNumSortedPlob = m_uNumSortedTeam = 0;
}

void StatsMan::StartNewTurn() {
  for (uint32_t& s : m_TurnStats) s = 0;
}

void StatsMan::SetTurnStat(uint32_t counter, uint32_t value) {
  // An unknown counter is ignored, which keeps the write inside the array.
  if (counter < kNumStats) m_TurnStats[counter] = value;
}

void StatsMan::AddTurnStat(uint32_t counter, uint32_t amount) {
  if (counter < kNumStats) m_TurnStats[counter] += amount;
}

void StatsMan::EndCurrentTurn() {
  ICreatures& plobs = g_Creatures.Get();
  const int32_t current = plobs.GetCurrentPlobId();
  // Without a current creature, or without totals for it, the turn's counters are not added
  // anywhere.
  if (current < 0) return;
  uint32_t* pTotals = plobs.GetPlobStats((uint32_t)current);
  if (!pTotals) return;
  // Counter 16 rises by one for a turn with walking, and later serves as the divisor of the Coward
  // award.
  if (plobs.HasPlobWalked((uint32_t)current)) ++m_TurnStats[16];
  if (m_TurnStats[0] != 0) {
    if (!(m_uFlags & kFlagFirstResultSpoken)) {
      // The flag is set before the speech bank is checked, so a creature with the silent bank also
      // uses up the one chance. Initialize makes the sound possible again.
      m_uFlags |= kFlagFirstResultSpoken;
      if (plobs.GetPlobSpeechBank((uint32_t)current) != kSilentSpeechBank)
        plobs.PlayPlobSound((uint32_t)current, kFirstResultSound);
    }
    if (pTotals[10] < m_TurnStats[0]) m_TurnStats[10] = m_TurnStats[0];
  } else {
    // Counter 3 counts the turns that end with counter 0 still at zero.
    ++m_TurnStats[3];
  }
  if (m_TurnStats[1] > pTotals[11]) m_TurnStats[11] = m_TurnStats[1];
  for (uint32_t k = 0; k < kNumStats; ++k) pTotals[k] += m_TurnStats[k];
  const uint32_t count = plobs.GetNumPlobs();
  for (uint32_t id = 0; id < count && id < kMaxPlobs; ++id) {
    if (!plobs.IsPlobInPlay(id)) continue;
    if (uint32_t* pOther = plobs.GetPlobStats(id)) pOther[4] += m_TurnStats[4];
  }
}

// Derives one award's value from a creature's totals t. False means the creature takes no part in
// that award, which differs from taking part with 0 where the lowest value wins.
bool StatsMan::PlobAwardValue(uint32_t award, const uint32_t* t, uint32_t& value) {
  switch (award) {
    case kPlob_Match:
      value = (t[0] - t[7]) * (t[1] - t[12]) * t[4];
      return true;
    case kPlob_BestShot:
      value = t[11] * t[10];
      return true;
    case kPlob_Boring:
      value = t[6];
      return true;
    case kPlob_Entertaining:
      value = t[1] + t[2] + t[13] + t[9] + t[8];
      return true;
    case kPlob_HappyShopper:
      value = t[8] + t[13];
      return true;
    case kPlob_Strategic:
      value = t[5];
      return true;
    case kPlob_Useless:
    // Both awards read counter 4: Useless goes to its lowest value and Survivor to its highest.
    case kPlob_Survivor:
      value = t[4];
      return true;
    case kPlob_Accurate:
      // Guards the division below, which drops the fraction: totals of 50 and 3 give 16.
      if (t[2] == 0) return false;
      value = t[0] / t[2];
      return true;
    case kPlob_LeastPopular:
      value = t[7];
      return true;
    case kPlob_Acrobat:
      value = t[9];
      return true;
    case kPlob_Lemming:
      value = t[15];
      return true;
    case kPlob_HighFlyer:
      value = t[14];
      return true;
    case kPlob_Coward:
      if (t[16] == 0) return false;
      // The division runs first and loses its remainder: 7 / 2 * 3 gives 9, not 10.
      value = t[4] / t[16] * t[3];
      return true;
    case kPlob_Darkside:
      value = t[6] * t[5];
      return true;
    case kPlob_Liability:
      value = t[12];
      return true;
    case kPlob_Zezudeva:
      value = t[13];
      return true;
    default:
      return false;
  }
}

// Turns an award's value into the weight used for sorting. A value of 7 at index 10 scores 7 * 30
// = 210. Team awards, and ids beyond the factor table, use a factor of 1.
uint32_t StatsMan::AwardScore(uint32_t teamFlag, uint32_t award, int32_t value) {
  // The untouched start value of a lowest-is-best award is passed through without scaling.
  if ((uint32_t)value == kLowestStart) return kLowestStart;
  const float factor = teamFlag || award >= kNumPlobAwards ? 1.0f : kPlobScoreFactors[award];
  const float score = (float)value * factor;
  // Negative scores end here too, since converting a negative float to an unsigned integer is
  // undefined.
  if (!(score > 0.0f)) return 0;
  // A score beyond the unsigned range saturates rather than overflowing the
  // conversion.
  if (score >= 4294967296.0f) return 0xFFFFFFFF;
  return (uint32_t)score;
}

void StatsMan::Offer(Award& award, bool bLowest, uint32_t index, uint32_t value) {
  const uint32_t held = (uint32_t)award.m_iValue;
  // The comparison is strict, so the first of several equal candidates keeps the award: values 4,
  // 7 and 7 from indexes 0, 1 and 2 leave it with index 1. A highest-is-best award starts at 0, so
  // a value of 0 never gains it. Both sides are compared as unsigned although the award stores a
  // signed value.
  if (bLowest ? value < held : value > held) {
    award.m_uIndex = index;
    award.m_iValue = (int32_t)value;
  }
}

void StatsMan::ComputeTeamValues(uint32_t team, uint32_t values[kNumTeamAwards], bool bPart[kNumTeamAwards]) {
  ICreatures& plobs = g_Creatures.Get();
  for (uint32_t a = 0; a < kNumTeamAwards; ++a) {
    values[a] = 0;
    bPart[a] = true;
  }
  bool bAnyPlob = false;
  const uint32_t count = plobs.GetNumPlobs();
  for (uint32_t id = 0; id < count && id < kMaxPlobs; ++id) {
    const uint32_t* t = plobs.GetPlobStats(id);
    if (!t || plobs.GetPlobTeam(id) != team) continue;
    bAnyPlob = true;
    values[kTeam_Boring] += t[6] + t[3];
    values[kTeam_Exciting] += t[1] * t[0] * t[2];
    values[kTeam_Strategic] += t[5];
    values[kTeam_Useless] += t[4];
    // Each creature's ratio is rounded down before it is added: 10 / 3 and 7 / 2 give 3 + 3 = 6. A
    // creature with counter 2 at zero adds nothing.
    if (t[2] != 0) values[kTeam_Accurate] += t[0] / t[2];
  }
  bPart[kTeam_Accurate] = bAnyPlob;
}

void StatsMan::ProcessStats() {
  // Once the processed flag is set, another pass offers its values against the holders already
  // stored. Initialize and PostRestoreSnapshot clear the flag, so the next pass starts from empty
  // awards.
  if (!(m_uFlags & kFlagProcessed)) ResetAwards();
  ICreatures& plobs = g_Creatures.Get();
  // Leaves the processed flag as it was; if it was clear, the next call starts over.
  if (!g_Turns->HasTeamLogic()) return;

  const uint32_t count = plobs.GetNumPlobs();
  for (uint32_t a = 0; a < kNumPlobAwards; ++a) {
    Award& award = m_Awards[a];
    // Written again on each pass because ClearAward wipes the ids of a dropped award.
    award.m_uTeamFlag = 0;
    award.m_uAwardId = a;
    for (uint32_t id = 0; id < count && id < kMaxPlobs; ++id) {
      const uint32_t* t = plobs.GetPlobStats(id);
      uint32_t value = 0;
      if (t && PlobAwardValue(a, t, value)) Offer(award, IsLowestBest(0, a), id, value);
    }
  }
  const uint32_t teams = g_Turns->GetNumTeams();
  for (uint32_t team = 0; team < teams && team < kMaxTeams; ++team) {
    uint32_t values[kNumTeamAwards];
    bool bPart[kNumTeamAwards];
    ComputeTeamValues(team, values, bPart);
    for (uint32_t a = 0; a < kNumTeamAwards; ++a) {
      Award& award = m_Awards[kNumPlobAwards + a];
      award.m_uTeamFlag = 1;
      award.m_uAwardId = a;
      if (bPart[a]) Offer(award, IsLowestBest(1, a), team, values[a]);
    }
  }

  // Contradictions.
  auto holds = [](const Award& a, const Award& b) { return a.m_uIndex != kNoHolder && a.m_uIndex == b.m_uIndex; };
  Award* pPlob = m_Awards;
  Award* pTeam = m_Awards + kNumPlobAwards;
  // When one creature holds both awards, the second argument of ClearAward's test is the one given
  // up here: creature 3 with Accurate and Useless keeps only Accurate. Two awards without a holder
  // do not count as a match. Dropped awards are not offered to a runner-up in this pass.
  if (holds(pPlob[kPlob_Accurate], pPlob[kPlob_Useless])) ClearAward(pPlob[kPlob_Useless]);
  if (holds(pPlob[kPlob_Boring], pPlob[kPlob_Match]) || holds(pPlob[kPlob_Boring], pPlob[kPlob_Entertaining]))
    ClearAward(pPlob[kPlob_Boring]);
  if (holds(pTeam[kTeam_Useless], pTeam[kTeam_Accurate]) || holds(pTeam[kTeam_Useless], pTeam[kTeam_Exciting]))
    ClearAward(pTeam[kTeam_Useless]);
  if (holds(pTeam[kTeam_Exciting], pTeam[kTeam_Boring])) ClearAward(pTeam[kTeam_Boring]);

  // Scores and the sorted lists.
  m_uNumSortedPlob = m_uNumSortedTeam = 0;
  for (uint32_t r = 0; r < kNumAwards; ++r) {
    Award& award = m_Awards[r];
    award.m_uScore = AwardScore(award.m_uTeamFlag, award.m_uAwardId, award.m_iValue);
    // Awards without a holder stay out of the sorted lists, so GetStats can use the index of each
    // entry as a creature or team.
    if (award.m_uIndex == kNoHolder) continue;
    if (r < kNumPlobAwards)
      m_SortedPlob[m_uNumSortedPlob++] = award;
    else
      m_SortedTeam[m_uNumSortedTeam++] = award;
  }
  // Sorts by descending score although both loops cover the whole list. Scores 1, 3, 2 stay
  // unchanged for i = 0, become 3, 1, 2 for i = 1 and 3, 2, 1 for i = 2. Starting j at i + 1 with
  // the same comparison would reverse the order.
  auto sort = [](Award* pList, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t j = 0; j < n; ++j)
        if (pList[j].m_uScore < pList[i].m_uScore) {
          const Award swap = pList[i];
          pList[i] = pList[j];
          pList[j] = swap;
        }
  };
  sort(m_SortedPlob, m_uNumSortedPlob);
  sort(m_SortedTeam, m_uNumSortedTeam);
  m_uFlags |= kFlagProcessed;
}

// Rebuilds the lines on each call and returns a pointer into m_Results, so the next call
// overwrites what the caller was given. Each call also reports the listed awards to the network
// again.
void StatsMan::GetStats(uint32_t& count, const Stat*& pList) {
  ProcessStats();
  ICreatures& plobs = g_Creatures.Get();
  m_uNumResults = 0;
  // The list is in descending order, so the cap drops the awards with the lowest scores.
  for (uint32_t i = 0; i < m_uNumSortedPlob && i < kMaxListedPlobAwards; ++i) {
    const Award& award = m_SortedPlob[i];
    Stat& line = m_Results[m_uNumResults++];
    line.m_Text = g_FrontEnd->GetText(gsPlobStatNames[award.m_uAwardId]);
    line.m_Text.Replace("%PlobName%", plobs.GetPlobName(award.m_uIndex));
    const uint32_t team = plobs.GetPlobTeam(award.m_uIndex);
    line.m_Colour = SlotColour(team);
    if (kPlobBoards[award.m_uAwardId] != kNoBoard) g_Network->ApplyAward(team, kPlobBoards[award.m_uAwardId]);
  }
  // The blank line is added even when no award is listed, so count is at least 1. m_Results needs
  // room for both caps plus this line.
  Stat& separator = m_Results[m_uNumResults++];
  separator.m_Text = XString();
  separator.m_Colour = XColor4ub{0, 0, 0, 0};
  for (uint32_t i = 0; i < m_uNumSortedTeam && i < kMaxListedTeamAwards; ++i) {
    const Award& award = m_SortedTeam[i];
    Stat& line = m_Results[m_uNumResults++];
    line.m_Text = g_FrontEnd->GetText(gsTeamStatNames[award.m_uAwardId]);
    // The holder of a team award is a team number, used here directly as the game slot; without
    // such a slot the title is empty.
    const XString title = HasGameSlot(award.m_uIndex) ? CommonGameData::GetGameSlotTitle(award.m_uIndex) : XString();
    line.m_Text.Replace("%TeamName%", title);
    line.m_Colour = SlotColour(award.m_uIndex);
    g_Network->ApplyAward(award.m_uIndex, kTeamBoards[award.m_uAwardId]);
  }
  count = m_uNumResults;
  pList = m_Results;
}

// Four bytes for each counter, matching the PutU32 calls in SnapshotTo; the two have to change
// together.
uint32_t StatsMan::GetDataSize() { return kNumStats * 4 + TaskObject::GetDataSize(); }

uint32_t StatsMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  for (uint32_t s : m_TurnStats) n += out.PutU32(s);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t StatsMan::RestoreFrom(SnapshotReader& in) {
  // The counters are read into a local array first, so a failed read or a pass that does not apply
  // leaves m_TurnStats unchanged while the byte count is still returned.
  uint32_t stats[kNumStats];
  uint32_t n = 0;
  for (uint32_t& s : stats) n += in.GetU32(s);
  n += BaseManager::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  for (uint32_t k = 0; k < kNumStats; ++k) m_TurnStats[k] = stats[k];
  return n;
}

void StatsMan::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  BaseManager::CompareSnaps(pFirst, pSecond);
}

void StatsMan::PostRestoreSnapshot() {
  // Without this, the awards held before the restore would compete with the restored totals.
  // ProcessStats reads those totals through g_Creatures, so they have to be in place by now.
  m_uFlags &= ~kFlagProcessed;
  ProcessStats();
}

void StatsMan::CustomSnapshot() {}
void StatsMan::CustomRestore() {}
