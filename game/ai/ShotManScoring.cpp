// ShotMan: scoring a simulated candidate with the playing character's
// weights, and keeping the best shot.

#include <cmath>

#include "XBase/XTextStream.h"
#include "ai/AIMan.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "ai/WeaponPriorityList.h"
#include "backdrop/BackdropService.h"
#include "backdrop/WaterMan.h"
#include "battle/TotemRound.h"
#include "course/SentryGun.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golf/Weapon.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeService.h"
#include "landscape/PCLandscape.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "turns/GameLogic.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

namespace {

constexpr float kScoreDegToRad = 0.017453292f;
constexpr uint32_t kScoreClassBarrel = 0x10;
constexpr uint32_t kScoreClassSentryGun = 0x200;
constexpr uint32_t kScoreClassTotem = 0x1000;
// The creature's surrender flag (Plob::Surrender).
constexpr uint32_t kPlobFlagSurrendered = 0x2000;
constexpr uint32_t kLogicTypeSurvival = 3;
constexpr uint32_t kMaxPlobs = 16;

enum : uint32_t {
  kThoughtDestroyLand = 6,
  kThoughtShowOff = 8,
  kThoughtRevenge = 9,
  kThoughtHitBarrel = 10,
  kThoughtKnockOnMine = 11,
  kThoughtKillEnemy = 12,
  kThoughtDrown = 13,
  kThoughtMultikill = 14,
};

bool Surrendered(const Plob* p) { return (p->m_uFlags & kPlobFlagSurrendered) != 0; }

bool IsEnemy(const Plob* pSelf, const Plob* p) { return pSelf && p && TurnsService::Instance().AreEnemies(pSelf, p); }

bool OneOf(int32_t weapon, std::initializer_list<int32_t> ids) {
  for (int32_t id : ids)
    if (weapon == id) return true;
  return false;
}

}  // namespace

void ShotMan::RaiseThought(uint32_t thought) {
  if (m_TestShot.m_uThought < thought) m_TestShot.m_uThought = thought;
}

float ShotMan::GetModifiedScore(float x, bool bFriendly, Plob* pPlob, Plob* pFirstEnemy) {
  Shot& T = m_TestShot;
  const ShotScore& W = m_Weights[T.m_uCharacter < kNumCharacters ? T.m_uCharacter : 0];
  TurnsService* pTeams = TurnsService::Teams();
  if (!pPlob || !pTeams) return bFriendly ? 0.0f : x;
  const uint32_t team = pPlob->m_uTeam;
  if (bFriendly) {
    const uint32_t strength = pTeams->GetTeamStrength(team);
    const float ratio = strength > 0 ? (float)pTeams->GetTotalEnemyStrength(team) / (float)strength : 0.0f;
    const float part =
        CommonGameData::GetLogicType() == kLogicTypeSurvival ? x * -3.0f : W[ShotScore::kFriendlyPlob] * x;
    const float r = ratio * part;
    T.m_ShotScore[ShotScore::kFriendlyPlob] += r;
    return r;
  }
  float r = x;
  auto grow = [&](uint32_t slot) {
    const float part = x * W[slot];
    r += part;
    T.m_ShotScore[slot] += part;
    return part;
  };
  if (!pTeams->IsAITeam(team)) grow(ShotScore::kHumanPlob);
  if (team == pTeams->GetStrongestTeam()) grow(ShotScore::kStrongestTeam);
  Plob* pSelf = AIPlob();
  // Revenge: the creature is the one that last hurt the computer's (both
  // indices valid).
  CreaturesService* pMan = CreaturesService::Running();
  const int32_t index = pMan ? pMan->GetPlobIndex(pPlob) : -1;
  if (pSelf && index >= 0 && pSelf->m_iLastHurtBy == index)
    if (grow(ShotScore::kRevenge) > 0.0f) RaiseThought(kThoughtRevenge);
  if (pPlob == pFirstEnemy) grow(ShotScore::kBully);
  if (pSelf && T.m_iWeapon != 33) {
    const XVector3& a = pPlob->GetPosition();
    const XVector3& b = pSelf->GetPosition();
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 60.0f) {
      grow(ShotScore::kClosePlob);
      if (pTeams->IsPlobNextToPlayForTeam(pPlob)) {
        grow(ShotScore::kNextPlob);
        if (pTeams->GetNumLivePlobs(pSelf->m_uTeam) == 1) grow(ShotScore::kLastPlob);
      }
    }
  }
  return r;
}

uint32_t ShotMan::CalculateLandVolume() const {
  const Shot& T = m_TestShot;
  PCLandscape* pLand = LandscapeService::Instance().GetLandscape();
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pLand || !pWeapons || T.m_iWeapon < 0) return 0;
  const WeaponData* pData = pWeapons->GetWeaponData(T.m_iWeapon);
  if (!pData) return 0;
  const float gravity = CollisionsService::Instance().GetGravity().y;
  XVector3 at{T.m_fOriginX, T.m_fOriginY, 0.0f};
  XVector3 dir{0.0f, 0.0f, 0.0f};
  XVector3 bend{0.0f, 0.0f, 0.0f};
  uint32_t limit = 100;
  switch (T.m_iWeapon) {
    case 0:
      dir = XVector3{T.m_fLaunchVelocityX, T.m_fLaunchVelocityY, 0.0f};
      bend =
          XVector3{GameLogic::GetWindSpeed() * 150.0f * pData->m_fWindFactor, pData->m_fGravityFactor * gravity, 0.0f};
      break;
    case 6:
    case 25: {
      XVector3 release, orientation;
      Weapon::CalculateAirStrikeReleasePosition(XVector3{T.m_fTargetX, T.m_fTargetY, 0.0f}, pData, release,
                                                T.m_uStrikeDirection);
      Weapon::GetAirstrikeRoundInitialProperties(0, T.m_uStrikeDirection, release, at, dir, orientation);
      bend =
          XVector3{GameLogic::GetWindSpeed() * 150.0f * pData->m_fWindFactor, pData->m_fGravityFactor * gravity, 0.0f};
      break;
    }
    case 7:
      dir = XVector3{T.m_fTargetX - at.x, T.m_fTargetY - at.y, 0.0f};
      limit = (uint32_t)(pData->m_fMaxRange / 5.0f);
      break;
    case 19:
    case 24:
      Weapon::CalculateSimpleStrikeReleasePosition(XVector3{T.m_fTargetX, T.m_fTargetY, 0.0f}, at);
      dir = XVector3{T.m_fTargetX - at.x, T.m_fTargetY - at.y, 0.0f};
      break;
    default:
      return 0;
  }
  // Each sample moves 5 units along the current direction, which bends by
  // the weapon's gravity and wind (a step of 5 units' flight time).
  uint32_t count = 0;
  for (uint32_t step = 0; step < 100; ++step) {
    if (count == 0 && step >= limit) break;
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (!(len > 0.0f)) break;
    const float dt = 5.0f / len;
    at.x += dir.x * dt;
    at.y += dir.y * dt;
    dir.x += bend.x * dt;
    dir.y += bend.y * dt;
    if (pLand->GetLandAt(at.x, at.y)) ++count;
    if (std::fabs(at.x - T.m_fTargetX) < 5.0f && std::fabs(at.y - T.m_fTargetY) < 5.0f) break;
  }
  return count;
}

void ShotMan::ScoreWeapon() {
  Shot& T = m_TestShot;
  const uint32_t c = CurrentCharacter();
  const ShotScore& W = m_Weights[c];
  T.m_uCharacter = c;
  T.m_uThought = 0;
  ShotScore& S = T.m_ShotScore;
  Plob* pSelf = AIPlob();
  CreaturesService* pMan = CreaturesService::Running();
  TurnsService* pTeams = TurnsService::Teams();
  const int32_t weapon = T.m_iWeapon;

  Plob* pFirstEnemy = nullptr;
  for (uint32_t i = 0; pMan && i < kMaxPlobs && !pFirstEnemy; ++i) {
    Plob* p = pMan->GetPlob(i);
    if (p && p->IsActive() && IsEnemy(pSelf, p)) pFirstEnemy = p;
  }

  // 2. Land crossed by the path.
  if (OneOf(weapon, {0, 6, 7, 19, 24, 25})) {
    const uint32_t v = CalculateLandVolume();
    if (v != 0) {
      S[ShotScore::kLandVolume] = 1.0f - (float)v * W[ShotScore::kLandVolume];
      S[ShotScore::kPenaltySum] += S[ShotScore::kLandVolume];
      RaiseThought(kThoughtDestroyLand);
    }
  }
  // 3. Long shots.
  float P17 = 0.0f;
  if (OneOf(weapon, {0, 1, 2, 3, 4, 20, 33}) && T.m_fTravel > 400.0f) {
    const float l = T.m_fTravel > 1000.0f ? 1.0f : (T.m_fTravel - 400.0f) / 600.0f;
    P17 = l * W[ShotScore::kLongshot];
    if (P17 > 0.0f && l > 0.5f) RaiseThought(kThoughtShowOff);
  }
  // 4. Ending behind the shooter.
  float P18 = 0.0f;
  if (OneOf(weapon, {0, 2, 3, 4, 16, 20, 33}) &&
      ((T.m_uFacing == 0 && T.m_fEndX > T.m_fOriginX) || (T.m_uFacing == 1 && T.m_fEndX < T.m_fOriginX))) {
    P18 = W[ShotScore::kCheekyBastard];
    if (P18 > 0.0f) RaiseThought(kThoughtShowOff);
  }
  // 5. A bazooka aimed away from the target line.
  float P19 = 0.0f;
  if (weapon == 0) {
    float ax = std::cos(T.m_fAim * kScoreDegToRad);
    const float ay = std::sin(T.m_fAim * kScoreDegToRad);
    if (T.m_uFacing == 0) ax = -ax;
    const float lx = T.m_fTargetX - T.m_fOriginX, ly = T.m_fTargetY - T.m_fOriginY;
    const float len = std::sqrt(lx * lx + ly * ly);
    const float h = len > 0.0f ? (ax * lx + ay * ly) / len : 1.0f;
    const float l = h < -1.0f ? 1.0f : (h > 1.0f ? 0.0f : (1.0f - h) / 2.0f);
    P19 = l * W[ShotScore::kBendy];
    if (P19 > 0.0f && l > 0.5f) RaiseThought(kThoughtShowOff);
  }
  // 6. Ending in a flak cloud.
  float P21 = 0.0f;
  if (!OneOf(weapon, {6, 18, 19, 24, 25, 35, 36}) &&
      BackdropService::Instance().IsInsideBackgroundFlakCloud(T.m_fEndX, T.m_fEndY, T.m_fEndZ))
    P21 = W[ShotScore::kVisibility];
  // 7. The weapon's own part.
  float P20 = 0.0f;
  WeaponsService* pWeapons = WeaponsService::Running();
  switch (weapon) {
    case 8: {
      const WeaponData* pData = pWeapons ? pWeapons->GetWeaponData(8) : nullptr;
      const float dx = T.m_fTargetX - T.m_fOriginX, dy = T.m_fTargetY - T.m_fOriginY;
      if (pData && pData->m_fMaxRange > 0.0f)
        P20 = (std::sqrt(dx * dx + dy * dy) / pData->m_fMaxRange) * W[ShotScore::kRange];
      break;
    }
    case 30:
      for (uint32_t i = 0; pMan && i < pMan->GetNumPlobs(); ++i) {
        Plob* p = pMan->GetPlob(i);
        if (!p || !IsEnemy(pSelf, p)) continue;
        if (!SentryGun::TestFireFromPosition(XVector3{T.m_fOriginX, T.m_fOriginY, 0.0f}, p)) continue;
        S[ShotScore::kSentryGun] += W[ShotScore::kSentryGun];
        S[ShotScore::kEffectSum] += W[ShotScore::kSentryGun];
        T.m_uFacing = p->GetPosition().x > T.m_fOriginX ? 1 : 0;
      }
      break;
    case 37: {
      float E = 0.0f, F = 0.0f;
      for (uint32_t i = 0; pMan && i < pMan->GetNumPlobs(); ++i) {
        Plob* p = pMan->GetPlob(i);
        if (!p) continue;
        const float dx = p->GetPosition().x - T.m_fOriginX, dy = p->GetPosition().y - T.m_fOriginY;
        const float d2 = dx * dx + dy * dy;
        const float w = d2 < 400.0f ? 1.0f - d2 / 400.0f : 0.0f;
        (IsEnemy(pSelf, p) ? E : F) += w;
      }
      float x = 0.0f;
      if (F > 0.0f && E == 0.0f) {
        T.m_uMagnetMode = 1;
        x = F;
      } else if (E > 0.0f && F == 0.0f) {
        T.m_uMagnetMode = 0;
        x = E;
      }
      S[ShotScore::kElectromagnet] += x * W[ShotScore::kElectromagnet];
      S[ShotScore::kPenaltySum] += x * W[ShotScore::kElectromagnet];
      break;
    }
    case 46: {
      float x = 0.0f;
      if (pSelf && pTeams) x = (float)pTeams->GetNumDeadPlobs(pSelf->m_uTeam) / 3.0f;
      x = x > 1.0f ? 1.0f : (x < 0.0f ? 0.0f : x);
      S[ShotScore::kLightningStrike] += x * W[ShotScore::kLightningStrike];
      S[ShotScore::kPenaltySum] += x * W[ShotScore::kLightningStrike];
      break;
    }
    default:
      break;
  }

  // 8. The hit list.
  uint32_t kills = 0, friendsHit = 0, enemiesHit = 0, barrels = 0, crates = 0, ownGuns = 0, otherGuns = 0;
  for (uint32_t i = 0; i < SimulationData::kMaxExplosionBodies; ++i) {
    CollidableEntity* pBody = m_Sim.m_pExplosionBodies[i];
    if (!pBody) continue;
    const float D = m_Sim.m_fExplosionDamages[i];
    const uint32_t cls = pBody->GetCollisionClass();
    if (cls == CollisionMan::kClassPlob || cls == CollisionMan::kClassPhantomPlob) {
      Plob* p = static_cast<Plob*>(pBody);
      const bool bPhantom = cls == CollisionMan::kClassPhantomPlob;
      if (p == pSelf || ((weapon == 5 || weapon == 15) && bPhantom) || Surrendered(p)) continue;
      const bool bFriendly = bPhantom || !IsEnemy(pSelf, p);
      if (D == 0.0f) {
        if (weapon == 9 || weapon == 11 || weapon == 31) continue;
        const float near = bFriendly ? -W[ShotScore::kNearMiss] : W[ShotScore::kNearMiss];
        S[ShotScore::kNearMiss] += near;
        S[ShotScore::kEffectSum] += near;
        continue;
      }
      float x = 0.0f;
      if (D >= (float)p->m_iHitPoints) {
        x = W[ShotScore::kPlobDied];
        S[ShotScore::kPlobDied] += x;
        if (!bFriendly) ++kills;
      } else {
        x = D;
        S[ShotScore::kPlobDamage] += x;
      }
      if (weapon == 33) {
        x += W[ShotScore::kFlame];
        S[ShotScore::kFlame] += W[ShotScore::kFlame];
      }
      if (bFriendly) {
        ++friendsHit;
      } else {
        ++enemiesHit;
        const float parts[5] = {P17, P18, P19, P20, P21};
        for (uint32_t k = 0; k < 5; ++k) {
          S[ShotScore::kLongshot + k] += parts[k] * x;
          S[ShotScore::kPenaltySum] += parts[k] * x;
        }
      }
      S[ShotScore::kEffectSum] += GetModifiedScore(x, bFriendly, p, pFirstEnemy);
    } else if (D > 0.0f) {
      if (cls == kScoreClassBarrel) ++barrels;
      if (cls == CollisionMan::kClassCrate) ++crates;
      if (cls == kScoreClassTotem && pBody->GetClass()->IsA(&TotemRound::c_class)) {
        // A totem of the computer's own team style is a friend's.
        const TotemRound* pTotem = static_cast<TotemRound*>(pBody);
        const TeamData* pTeam =
            pSelf && CommonGameData::c_pTheInstance && pSelf->m_uTeam < CommonGameData::GetGameSlotCount()
                ? CommonGameData::GetGameSlotTeam(pSelf->m_uTeam)
                : nullptr;
        const bool bOwn = pTeam && pTotem->m_uStyle == pTeam->GetAffiliation();
        (bOwn ? friendsHit : enemiesHit) += 1;
      }
      if (cls == kScoreClassSentryGun) {
        const SentryGun* pGun = static_cast<SentryGun*>(pBody);
        uint32_t group = 0;
        const bool bOwn = pSelf && pTeams && pTeams->GetTeamAlliedGroup(pSelf->m_uTeam, group) &&
                          pGun->m_iAlliedGroup == (int32_t)group;
        (bOwn ? ownGuns : otherGuns) += 1;
      }
    }
  }
  // 9. Kills.
  if (kills == 1) RaiseThought(kThoughtKillEnemy);
  if (kills >= 2) RaiseThought(kThoughtMultikill);
  // 10. Barrels, crates and sentry guns, weighed by who was hit.
  const float B = (float)enemiesHit - (float)friendsHit;
  S[ShotScore::kBarrelHit] = (float)barrels * W[ShotScore::kBarrelHit] * B;
  S[ShotScore::kCrateHit] = (float)crates * W[ShotScore::kCrateHit] * B;
  S[ShotScore::kSentryGunHit] = ((float)otherGuns - (float)ownGuns) * W[ShotScore::kSentryGunHit];
  S[ShotScore::kEffectSum] += S[ShotScore::kBarrelHit] + S[ShotScore::kCrateHit] + S[ShotScore::kSentryGunHit];
  if (barrels > 0) RaiseThought(kThoughtHitBarrel);

  // 11. The knock-on of the blasted creature.
  if (m_pBlastPlob && !Surrendered(m_pBlastPlob)) {
    Plob* K = m_pBlastPlob;
    const float y = m_vBlastEnd.y;
    float x = 0.0f;
    float water = 0.0f;
    if (WaterMan::GetRunningLevel(water) && water > y) {
      x = W[ShotScore::kPlobDrowned];
      S[ShotScore::kPlobDrowned] += x;
      RaiseThought(kThoughtDrown);
    } else if (y < K->GetPosition().y) {
      x = NodeMan::GetInstance()->CalcSuddenDeathRisk(y) * W[ShotScore::kSuddenDeathRisk];
      S[ShotScore::kSuddenDeathRisk] += x;
    }
    if (CollisionsService* pColl = CollisionsService::Running()) {
      uint32_t count = 0;
      CollidableEntity** ppBodies = pColl->SphereCheck(m_vBlastEnd, 10.0f, nullptr, count, 0);
      for (uint32_t i = 0; ppBodies && i < count; ++i) {
        if (!ppBodies[i] || ppBodies[i]->GetCollisionClass() != CollisionMan::kClassMine) continue;
        x += W[ShotScore::kMinefield];
        S[ShotScore::kMinefield] += W[ShotScore::kMinefield];
        RaiseThought(kThoughtKnockOnMine);
      }
    }
    const bool bFriendly = K->GetCollisionClass() == CollisionMan::kClassPhantomPlob || !IsEnemy(pSelf, K);
    S[ShotScore::kKnockOnSum] += GetModifiedScore(x, bFriendly, K, pFirstEnemy);
  }
  // 12. A standing position next to a barrel.
  if (const NodeMan::Node* pNode = NodeMan::GetInstance()->GetNode(T.m_uNode))
    if (pNode->m_uFlags & NodeMan::kFlagBarrel) {
      S[ShotScore::kDanger] += W[ShotScore::kDanger];
      S[ShotScore::kPositionSum] += W[ShotScore::kDanger];
    }
  // 13. Ammunition.
  if (pSelf && pTeams && weapon >= 0) {
    const uint32_t team = pSelf->m_uTeam;
    S[ShotScore::kLowAmmo] =
        W[ShotScore::kLowAmmo] * WeaponPriorityList::GetInstance()->GetLowAmmoPenalty(
                                     pTeams->GetTeamAmmo(team, (uint32_t)weapon),
                                     NodeMan::GetInstance()->CalcSuddenDeathRisk(T.m_fOriginY),
                                     pTeams->GetTeamStrength(team), pTeams->GetTotalEnemyStrength(team));
    S[ShotScore::kPenaltySum] += S[ShotScore::kLowAmmo];
  }
  // 14. Total, 15. the best shot.
  T.m_fScore =
      S[ShotScore::kEffectSum] + S[ShotScore::kPositionSum] + S[ShotScore::kKnockOnSum] + S[ShotScore::kPenaltySum];
  if (T.m_fScore > 0.0f && T.m_fScore > m_BestShot.m_fScore) {
    m_BestShot = T;
    if (T.m_uThought != 0 && pSelf) pSelf->HaveAThink(T.m_uThought);
  }
}

void ShotMan::ScoreUtility() {
  Shot& T = m_TestShot;
  NodeMan::GetInstance()->ScoreUtility(T);
  const bool bFirstSkip = m_BestShot.m_iWeapon < 0 && T.m_iWeapon == 42;
  if (T.m_fScore > m_BestShot.m_fScore || bFirstSkip) {
    m_BestShot = T;
    if (T.m_uThought != 0)
      if (Plob* pSelf = AIPlob()) pSelf->HaveAThink(T.m_uThought);
  }
}
