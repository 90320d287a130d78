/*
 * Keeps a weighted list of weapons for the computer player to draw from. Reset fills it from the
 * team's ammunition, cutting each base weight by the low-ammunition penalty; PickNextWeapon then
 * draws entries and removes them, and ForbidWeapon can zero an entry in between. Reset works for
 * the creature AIMan holds at that moment, so it has to run before the draws meant for that
 * creature. WriteState and ReadState carry the list through a snapshot of fixed size.
 */
#include "ai/WeaponPriorityList.h"

#include "XBase/XTextStream.h"
#include "ai/AIMan.h"
#include "ai/NodeMan.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

namespace {

constexpr float kPriorityBaseWeight = 10.0f;
// Weights are truncated after this much is added: the single-precision
// products of a scarce weapon's weight fall a hair short of the whole
// number they stand for (10 x (1 - 0.8) is 1.9999999), which would weigh
// two rounds left like one.
constexpr float kPriorityWeightTolerance = 1e-4f;

}  // namespace

WeaponPriorityList* WeaponPriorityList::GetInstance() {
  static WeaponPriorityList* s_pInstance = new WeaponPriorityList();
  return s_pInstance;
}

uint32_t WeaponPriorityList::GetBaseWeight(uint32_t weapon) {
  const bool bChosen =
      weapon <= 11 || (weapon >= 14 && weapon <= 26) || (weapon >= 30 && weapon <= 41) || weapon == 44 || weapon == 46;
  return bChosen ? (uint32_t)kPriorityBaseWeight : 0u;
}

uint32_t WeaponPriorityList::GetWeight(uint32_t weapon, float penalty) {
  const float weight = (float)GetBaseWeight(weapon) * (1.0f - penalty);
  // The negated test also sends a NaN weight to 0, which could not be converted to an integer.
  if (!(weight > 0.0f)) return 0;
  return (uint32_t)(weight + kPriorityWeightTolerance);
}

bool WeaponPriorityList::Add(uint32_t weapon, uint32_t weight) {
  if (m_uCount >= kMaxEntries) return false;
  m_Entries[m_uCount++] = Entry{weapon, weight};
  return true;
}

void WeaponPriorityList::Reset() {
  m_uCount = 0;
  const Plob* pPlob = AIMan::c_pTheInstance ? AIMan::c_pTheInstance->GetAIPlob() : nullptr;
  TurnsService* pTeams = TurnsService::Teams();
  // The count is already 0 here, so without a creature or teams the list stays empty.
  if (!pPlob || !pTeams) return;
  const uint32_t team = pPlob->m_uTeam;
  const uint32_t own = pTeams->GetTeamStrength(team);
  const uint32_t enemy = pTeams->GetTotalEnemyStrength(team);
  const float risk = NodeMan::GetInstance()->CalcSuddenDeathRisk(pPlob->GetPosition().y);
  WeaponsService* pWeapons = WeaponsService::Running();
  for (uint32_t id = 0; id < kNumWeaponIds; ++id) {
    const uint32_t ammo = pTeams->GetTeamAmmo(team, id);
    if (ammo == 0) continue;
    if (pWeapons && !pWeapons->CurrentPlobCanFire(id)) continue;
    if (!gf_IsValidWeapon(id)) continue;
    const uint32_t weight = GetWeight(id, GetLowAmmoPenalty(ammo, risk, own, enemy));
    if (weight > 0) Add(id, weight);
  }
}

bool WeaponPriorityList::PickNextWeapon(uint32_t& weapon) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < m_uCount; ++i) sum += m_Entries[i].m_uWeight;
  if (m_uCount == 0 || sum == 0) return true;
  AIMan* pMan = AIMan::c_pTheInstance;
  // With weights 10, 2 and 10 the sum is 22; a draw of 0.5 gives r = 11, and the running sums 10
  // and 12 pick the second entry. Without AIMan r is 0, which picks the first entry of non-zero
  // weight.
  const uint32_t r = pMan ? (uint32_t)(pMan->Draw() * (float)sum) : 0u;
  uint32_t running = 0;
  for (uint32_t i = 0; i < m_uCount; ++i) {
    running += m_Entries[i].m_uWeight;
    if (running > r) {
      weapon = m_Entries[i].m_uWeapon;
      // The last entry fills the gap, which changes the order that later draws walk through.
      m_Entries[i] = m_Entries[m_uCount - 1];
      --m_uCount;
      return false;
    }
  }
  return true;
}

void WeaponPriorityList::ForbidWeapon(uint32_t weapon) {
  for (uint32_t i = 0; i < m_uCount; ++i)
    if (m_Entries[i].m_uWeapon == weapon) m_Entries[i].m_uWeight = 0;
}

float WeaponPriorityList::GetLowAmmoPenalty(uint32_t ammo, float risk, uint32_t ownStrength,
                                            uint32_t enemyStrength) const {
  if (ammo > 2) return 0.0f;
  // At risk 0, one round left gives 0.9 (weight 1) and two give 0.8 (weight 2). A team at half its
  // initial strength halves the latter to 0.4, so the weight becomes 6.
  float p = (float)(10 - (int32_t)ammo) / 10.0f * (1.0f - risk);
  const Plob* pPlob = AIMan::c_pTheInstance ? AIMan::c_pTheInstance->GetAIPlob() : nullptr;
  if (TurnsService* pTeams = TurnsService::Teams(); pTeams && pPlob) {
    const uint32_t initial = pTeams->GetInitialTeamStrength(pPlob->m_uTeam);
    if (initial > 0) {
      const float s = (float)pTeams->GetTeamStrength(pPlob->m_uTeam) / (float)initial;
      if (s < 1.0f) p *= s;
    }
  }
  if (ownStrength > enemyStrength) p *= (float)enemyStrength / (float)ownStrength;
  return p;
}

uint32_t WeaponPriorityList::WriteState(SnapshotWriter& out) const {
  uint32_t n = out.PutU32(m_uCount);
  // All slots are written, even those past the count, so the size never varies.
  for (const Entry& e : m_Entries) n += out.PutU32(e.m_uWeapon) + out.PutU32(e.m_uWeight);
  return n;
}

uint32_t WeaponPriorityList::ReadState(SnapshotReader& in) {
  uint32_t count = 0;
  uint32_t n = in.GetU32(count);
  // Values are read into a local copy first, so a refused snapshot leaves the current list
  // untouched.
  Entry entries[kMaxEntries] = {};
  bool bEntries = count <= kMaxEntries;
  for (uint32_t i = 0; i < kMaxEntries; ++i) {
    n += in.GetU32(entries[i].m_uWeapon) + in.GetU32(entries[i].m_uWeight);
    // A weight never grows past its base weight.
    if (i < count && (entries[i].m_uWeapon >= kNumWeaponIds || entries[i].m_uWeight > kMaxWeight)) bEntries = false;
  }
  if (!in.IsFailed() && !bEntries) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "WeaponPriorityList: snapshot refused (%u entries, or a weapon or weight out of range)\n", (unsigned)count);
    in.Fail();
  }
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uCount = count;
  for (uint32_t i = 0; i < kMaxEntries; ++i) m_Entries[i] = entries[i];
  return n;
}
