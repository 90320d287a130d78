// ShotMan: the singleton, the character weights, the target list and the
// aiming functions.

#include "ai/ShotMan.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "ai/AIMan.h"
#include "ai/NodeMan.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "course/CourseObjectsService.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/PCLandscape.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "turns/GameLogic.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
// Character c reads parser file 5 + c, so characters 0, 1 and 2 use files 5, 6 and 7.
constexpr int32_t kShotFirstCharacterFile = 5;
// A relocation target must lie at least this far from the creature.
constexpr float kMinRelocation = 80.0f;

// One weight slot: the token that sets it in a character file, and the value it holds until a file
// does. The table is indexed by slot number, so its order must match the slots of ShotScore.
struct ShotWeightToken {
  const char* m_pName;
  float m_fDefault;
};
// Slots without a token keep their default (nullptr name).
constexpr ShotWeightToken kShotWeights[ShotScore::kNumSlots] = {
    {"PlobDamageScore", 1.0f},
    {"NearMissScore", 0.01f},
    {"PlobDiedScore", 150.0f},
    {"BarrelHitBonus", 20.0f},
    {"CrateHitBonus", 10.0f},
    {"FlameBonus", 10.0f},
    {"SentryGunHitBonus", 20.0f},
    {"HumanPlobBonus", 1.0f},
    {"StrongestTeamBonus", 0.5f},
    {"FriendlyPlobPenalty", -3.0f},
    {"RevengeBonus", 0.5f},
    {"BullyBonus", 0.0f},
    {"ClosePlobBonus", 0.5f},
    {"NextPlobBonus", 0.2f},
    {"LastPlobBonus", 0.5f},
    {nullptr, 0.0f},
    {"LowAmmoPenalty", -12.0f},
    {"LongshotPenalty", -0.5f},
    {"CheekyBastardPenalty", -0.5f},
    {"BendyPenalty", -0.1f},
    {"RangePenalty", -0.1f},
    {"VisibilityPenalty", -1.0f},
    {"LandVolumePenalty", 0.01f},
    {"CrateCollectScore", 20.0f},
    {nullptr, 0.0f},
    {nullptr, 0.0f},
    {"PlobDrownedScore", 150.0f},
    {"MinefieldScore", 40.0f},
    {nullptr, 0.0f},
    {"SentryGunScore", 10.0f},
    {"ElectromagnetScore", 0.0f},
    {nullptr, 40.0f},
    {"DangerPenalty", -40.0f},
    {nullptr, 0.0f},
    {"Skill", 0.2f},
    {"MaxAimError", 2.0f},
    {"MinAimError", 0.0f},
    {"GrenadeAimError", 0.0f},
    {"TimeOut", 8.0f},
};

}  // namespace

ShotMan* ShotMan::c_pTheInstance = nullptr;

// Without a computer player manager the draw is a constant 0, which makes GetRandomAimAngle return
// its lower bound.
float ShotMan::Draw() { return AIMan::c_pTheInstance ? AIMan::c_pTheInstance->Draw() : 0.0f; }

uint32_t ShotMan::DrawRaw() { return AIMan::c_pTheInstance ? AIMan::c_pTheInstance->GetRandom().GetRandU() : 0u; }

uint32_t ShotMan::GetCharacterId() { return AIMan::c_pTheInstance ? AIMan::c_pTheInstance->GetCPUCharacterId() : 0u; }

Plob* ShotMan::AIPlob() { return CreaturesService::Instance().GetRealPlob(); }

// The first call also runs the constructor's parse. If ParserMan does not exist by then, the
// default weights stay until ParseTweakFiles is called again.
ShotMan* ShotMan::GetInstance() {
  if (!c_pTheInstance) c_pTheInstance = new ShotMan();
  return c_pTheInstance;
}

ShotMan::ShotMan() { ParseTweakFiles(); }

void ShotMan::ParseTweakFiles() {
  for (uint32_t c = 0; c < kNumCharacters; ++c) {
    ShotScore& w = m_Weights[c];
    w.Reset();
    // Defaults go in before the parser is even looked for, so a missing parser, file or token
    // still leaves a usable weight.
    for (uint32_t i = 0; i < ShotScore::kNumSlots; ++i) w[i] = kShotWeights[i].m_fDefault;
    ParserMan* pParser = ParserMan::c_pTheInstance;
    if (!pParser) continue;
    // The tokens are bound again for each character, because the addresses must point into that
    // character's own row before its file is parsed.
    for (uint32_t i = 0; i < ShotScore::kNumSlots; ++i)
      if (kShotWeights[i].m_pName) pParser->SetTokenFloat(kShotWeights[i].m_pName, &w[i], 1);
    if (!pParser->ParseFile(kShotFirstCharacterFile + (int32_t)c))
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "ShotMan: \"CPUCharacter%u.txt\" is not loaded; character %u keeps the default shot weights\n",
          (unsigned)(c + 1), (unsigned)(c + 1));
  }
}

// An id outside the table falls back to character 0, so callers can index m_Weights with the
// result directly.
uint32_t ShotMan::CurrentCharacter() const {
  const uint32_t c = GetCharacterId();
  return c < kNumCharacters ? c : 0;
}

float ShotMan::GetTimeOut() const { return m_Weights[CurrentCharacter()][ShotScore::kTimeOut]; }

float ShotMan::GetBestShotProbability() const {
  if (m_BestShot.m_iWeapon < 0) return 0.0f;
  // The skill is that of the character stored in the shot, which need not be the one playing now.
  const float s = GetWeights(m_BestShot.m_uCharacter)[ShotScore::kSkill];
  if (s >= 1.0f) return 0.0f;
  // With a skill of 0.2 the divisor is 200: a score of 150 gives 0.75, while 300 gives 1.5 and is
  // capped at 0.9. A skill of 1 or more has already returned 0.
  const float p = m_BestShot.m_fScore / (s * 1000.0f);
  return p > 0.9f ? 0.9f : p;
}

// ---- Targets ------------------------------------------------------------------

bool ShotMan::FindTargets(Plob* pPlob) {
  // The count is cleared before the services are checked, so a failed call leaves an empty list
  // and not the previous turn's targets.
  m_uNumTargets = 0;
  CreaturesService* pMan = CreaturesService::Running();
  TurnsService* pTeams = TurnsService::Teams();
  if (!pMan || !pPlob || !pTeams) return false;
  for (uint32_t i = 0; i < pMan->GetNumPlobs() && m_uNumTargets < kMaxTargets; ++i) {
    Plob* p = pMan->GetPlob(i);
    if (!p || !p->IsActive() || p->m_iHitPoints <= 0 || p->m_eState == Plob::Drowning) continue;
    if (!pTeams->AreEnemies(pPlob, p)) continue;
    Target& t = m_Targets[m_uNumTargets++];
    t.m_pPlob = p;
    // The position is copied, not followed: once creatures have moved, the list must be built
    // again before aiming at it or testing visibility.
    t.m_fX = p->GetPosition().x;
    t.m_fY = p->GetPosition().y + kTargetRaise;
  }
  return m_uNumTargets != 0;
}

bool ShotMan::FindVisibleTarget(float x, float y, float& distance) const {
  distance = 0.0f;
  PCLandscape* pLand = LandscapeService::Instance().GetLandscape();
  if (!pLand) return false;
  for (uint32_t i = 0; i < m_uNumTargets; ++i) {
    const Target& t = m_Targets[i];
    XVector3 to{t.m_fX, t.m_fY, 0.0f};
    // A true RayCheck means land is in the way. The search takes the first clear target in list
    // order, not the nearest.
    if (pLand->RayCheck(XVector3{x, y, 0.0f}, to)) continue;
    const float dx = t.m_fX - x, dy = t.m_fY - y;
    distance = std::sqrt(dx * dx + dy * dy);
    return true;
  }
  return false;
}

// ---- Aiming ---------------------------------------------------------------------

float ShotMan::GetRandomAimAngle(float min, float max) {
  // A range reaching down to 10 degrees or less is split there: for -90 to 90, one time in ten the
  // aim falls in -90 to 10, otherwise in 10 to 90. The split costs an extra draw from the stream,
  // so changing it shifts every later draw.
  if (min <= 10.0f) {
    if (Draw() < 0.1f)
      max = 10.0f;
    else
      min = 10.0f;
  }
  return Draw() * (max - min) + min;
}

// Keeps the drawn angle and solves for the speed that reaches the target under constant gravity
// and wind. Facing and aim may already have been turned when a later check returns false; power
// and launch velocity are written only on success.
bool ShotMan::TargetProjectile(Shot& s) {
  WeaponsService* pWeapons = WeaponsService::Running();
  const WeaponData* pData = pWeapons ? pWeapons->GetWeaponData(s.m_iWeapon) : nullptr;
  if (!pData) return false;
  const float gravity = CollisionsService::Instance().GetGravity().y;
  const float g = pData->m_fGravityFactor * gravity;
  // Wind acts as a constant horizontal acceleration, scaled by how strongly this weapon feels it.
  const float w = GameLogic::GetWindSpeed() * 150.0f * pData->m_fWindFactor;
  const float dx = s.m_fTargetX - s.m_fOriginX;
  const float dy = s.m_fTargetY - s.m_fOriginY;
  const float theta = s.m_fAim * kDegToRad;
  float c = std::cos(theta);
  const float sn = std::sin(theta);
  // Facing 0 points left, so the horizontal part of the aim is mirrored.
  if (s.m_uFacing == 0) c = -c;
  float vx = 0.0f, vy = 0.0f;
  if (c != 0.0f) {
    const float k = sn / c;
    // Putting vy = k * vx into both motion equations removes the speed and leaves the squared
    // flight time. With no wind, g = -200, k = 1, dx = 100 and dy = 0, t2 is 2 * -100 / -200 = 1,
    // so vx and vy are both 100.
    const float t2 = 2.0f * (dy - k * dx) / (g - w * k);
    // Written as a negated test so that a NaN from 0 / 0 is rejected along with negative values.
    if (!(t2 >= 0.0f)) return false;
    const float t = std::sqrt(t2);
    if (t == 0.0f) return false;
    vx = (dx - w * t2 / 2.0f) / t;
    vy = k * vx;
    // The slope fixes only a line, so the solution may run along it backwards. Facing and aim sign
    // are then flipped to match the velocity: facing 1 at 45 degrees becomes facing 0 at -45.
    if ((vx < 0.0f) != (c < 0.0f) && vx != 0.0f) s.m_uFacing = s.m_uFacing == 1 ? 0 : 1;
    if ((vy < 0.0f) != (sn < 0.0f) && vy != 0.0f) s.m_fAim = -s.m_fAim;
  } else {
    if (w == 0.0f) return false;
    const float t2 = 2.0f * dx / w;
    if (!(t2 >= 0.0f)) return false;
    const float t = std::sqrt(t2);
    if (t == 0.0f) return false;
    vy = (dx - w * t2 / 2.0f) / t;
    vx = 0.0f;
  }
  const float speed = std::sqrt(vx * vx + vy * vy);
  const float min = pData->m_fMinShotPower, max = pData->m_fMaxShotPower;
  // The negated range test also rejects a NaN speed, and max <= min is refused because the
  // difference is the divisor below.
  if (!(speed >= min && speed <= max) || max <= min) return false;
  // Power is the speed's place between the weapon's limits: 300 between 100 and 500 gives 0.5.
  s.m_fPower = (speed - min) / (max - min);
  s.m_fLaunchVelocityX = vx;
  s.m_fLaunchVelocityY = vy;
  return true;
}

bool ShotMan::TargetGun(Shot& shot) const {
  shot.m_uFacing = 1;
  float angle = std::atan2(shot.m_fTargetY - shot.m_fOriginY, shot.m_fTargetX - shot.m_fOriginX) * kRadToDeg;
  // Aim is kept within -90 to 90 with the side held in the facing, so angles pointing left are
  // folded over: 135 becomes 45 and -135 becomes -45, both with facing 0. The shot keeps these
  // values even if the weapon's range then refuses them.
  if (angle > 90.0f) {
    angle = 180.0f - angle;
    shot.m_uFacing = 0;
  } else if (angle < -90.0f) {
    angle = -180.0f - angle;
    shot.m_uFacing = 0;
  }
  shot.m_fAim = angle;
  WeaponsService* pWeapons = WeaponsService::Running();
  const WeaponData* pData = pWeapons && shot.m_iWeapon >= 0 ? pWeapons->GetWeaponData(shot.m_iWeapon) : nullptr;
  return pData && pData->m_fMinAimAngle <= angle && angle <= pData->m_fMaxAimAngle;
}

void ShotMan::AddAimError(Shot& shot) {
  const int32_t weapon = shot.m_iWeapon;
  // These weapons keep their exact aim and return before any draw, leaving the random stream
  // untouched.
  if (weapon == 1 || weapon == 7 || weapon == 17 || weapon == 38) return;
  const ShotScore& w = m_Weights[CurrentCharacter()];
  float e = 0.0f;
  if (weapon == 2 || weapon == 3 || weapon == 4 || weapon == 20) {
    e = w[ShotScore::kGrenadeAimError];
  } else {
    // Drawn before the travel test, so near and far shots use up the same number of draws.
    const float r = Draw();
    const float minE = w[ShotScore::kMinAimError], maxE = w[ShotScore::kMaxAimError];
    if (shot.m_fTravel > 1000.0f) {
      e = minE;
    } else {
      // The error shrinks with travel and never drops below the minimum: with limits 0 and 2, r =
      // 0.5 and a travel of 250, it is 0.75 * 1 = 0.75 degrees.
      const float spread = (1.0f - shot.m_fTravel / 1000.0f) * (r * (maxE - minE) + minE);
      e = minE > spread ? minE : spread;
    }
  }
  if (Draw() >= 0.5f)
    shot.m_fAim += e;
  else
    shot.m_fAim -= e;
  WeaponsService* pWeapons = WeaponsService::Running();
  if (const WeaponData* pData = pWeapons && weapon >= 0 ? pWeapons->GetWeaponData(weapon) : nullptr) {
    // The error can push the aim past what the weapon allows, so it is pulled back to the nearer
    // limit.
    if (shot.m_fAim < pData->m_fMinAimAngle) shot.m_fAim = pData->m_fMinAimAngle;
    if (shot.m_fAim > pData->m_fMaxAimAngle) shot.m_fAim = pData->m_fMaxAimAngle;
  }
}

// ---- Relocation targets -------------------------------------------------------------

bool ShotMan::IsCrateValid(uint32_t kind, uint32_t slot) const {
  XVector3 crate = {0.0f, 0.0f, 0.0f};
  if (!CourseObjectsService::Instance().GetLiveCratePosition(kind, slot, crate)) return false;
  Plob* pSelf = CreaturesService::Instance().GetRealPlob();
  if (!pSelf) return false;
  const float dx = crate.x - pSelf->GetPosition().x;
  const float dy = crate.y - pSelf->GetPosition().y;
  // Squares are compared to spare a root. A crate exactly 80 away counts as far enough, whereas
  // GetRandomPosition asks for more than 80.
  return dx * dx + dy * dy >= kMinRelocation * kMinRelocation;
}

bool ShotMan::GetRandomPosition(float& x, float& y) const {
  LandscapeService* pLand = LandscapeService::Running();
  Plob* pSelf = CreaturesService::Instance().GetRealPlob();
  if (!pLand || !pSelf) return false;
  for (uint32_t attempt = 0; attempt < 4; ++attempt) {
    XVector3 at{0.0f, 0.0f, 0.0f};
    // A failed placement ends the search at once; the four attempts are spent only on places too
    // close to the creature. x and y are left untouched unless a place is accepted.
    if (!pLand->GetRandomPlacement(4.0f, true, at, 0, 0, 25)) return false;
    const float dx = at.x - pSelf->GetPosition().x, dy = at.y - pSelf->GetPosition().y;
    if (dx * dx + dy * dy > kMinRelocation * kMinRelocation) {
      x = at.x;
      y = at.y;
      return true;
    }
  }
  return false;
}
