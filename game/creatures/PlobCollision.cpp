// The creature's answer to its collisions: passing through the computer
// player's phantom and through crates it collects, landing from a long fall
// or a blasted flight (a recovery, a bounce or a slide), stopping on the
// ground, and the rope's and the parachute's reactions; and the crates
// collected by contact, by a walk or by a weapon.
#include <cmath>
#include <string>

#include "XApp/SSRandom.h"
#include "base/PlayEvents.h"
#include "course/api/ICourseObjects.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobSimData.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "landscape/BaseLandscape.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsMan.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "turns/api/ITurns.h"
#include "tutorials/api/ITutorials.h"

namespace plobcollision {

// m_uFlags bits the collisions set: the rope creature hit something, the
// rope fall hit something, the parachute closes.
constexpr uint32_t kFlagRopeHit = 0x8000;
constexpr uint32_t kFlagRopeFallHit = 0x10000;
constexpr uint32_t kFlagParachuteClosing = 0x4000000;
// A landing this close to the vertical (radians) on ground this flat is a
// hard landing.
constexpr float kHardLandingAngle = 0.5235988f;
constexpr float kCos30 = 0.8660254f;
// Ground at most 70 degrees steep stops the creature.
constexpr float kStopNormalY = 0.342f;
// The turn states in which contact collects a crate.
bool IsCrateTurnState(uint32_t state) { return state == 5 || state == 7 || state == 8 || state == 10; }

const PlobMan::Tweaks* Tweaks() { return PlobMan::c_pTheInstance ? &PlobMan::c_pTheInstance->GetTweaks() : nullptr; }

// The manager's record of a body's volume; null without one.
CollisionVolume* VolumeOf(const CollidableEntity* pBody) {
  CollisionsService* pCollisions = CollisionsService::Running();
  const int32_t id = pBody ? pBody->GetCollisionVolumeId() : -1;
  if (!pCollisions || id < 0 || (uint32_t)id >= pCollisions->GetNumVolumes()) return nullptr;
  return pCollisions->GetCollisionVolume((uint32_t)id);
}

// The text with every "%name%" replaced by the value.
XString Replace(const XString& text, const char* pName, const char* pValue) {
  const std::string key = std::string("%") + pName + "%";
  const std::string value = pValue;
  std::string s = text.c_str();
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
    s.replace(at, key.size(), value);
  return XString(s.c_str());
}

}  // namespace plobcollision

namespace pc = plobcollision;

void Plob::CollisionEvent(CollidableEntity* pOther, const XVector3& v, const XVector3& n,
                          const RuvaCourseCatalogue::CollisionTypes*) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const bool bCrate = pOther && pOther->GetCollisionClass() == CollisionMan::kClassCrate;
  if (pOther) {
    if (pMan && pMan->GetPhantom() && pOther == pMan->GetPhantom()) {
      // The phantom is passed through.
      SetVelocity(v, false);
    } else if (bCrate && pMan && pMan->IsCurrentPlob(this) &&
               (m_iPendingDamage <= 0 || g_Tutorials->IsBaseLessonRunning())) {
      uint32_t state = 0;
      if (!g_Turns->GetTurnLogicState(state) || pc::IsCrateTurnState(state)) {
        ICourseObjects::CrateInfo info;
        if (g_CourseObjects->GetCrateInfo(pOther, info) && info.m_uKind != ICourseObjects::kCrateSolid)
          SetVelocity(v, false);
        // A trial copy leaves the crate where it is, so nothing above it
        // may fall.
        if (!IsPhantom()) WakeBodiesAbove(pOther);
        CollectCrate(pOther, true);
      }
    }
  } else if (v.y < -0.00001f) {
    LandOnLandscape(v, n);
  }

  if (m_eState == OnNinjaRope && !bCrate) {
    m_uFlags |= pc::kFlagRopeHit;
    SetPosition(GetPrevPosition(), true);
  }
  if (m_eState == RopeFalling && !bCrate) m_uFlags |= pc::kFlagRopeFallHit;
  if (m_eState == OnParachute && !(m_uFlags & pc::kFlagParachuteClosing)) {
    const XVector3 u = GetVelocity();
    const float len2 = u.x * u.x + u.y * u.y + u.z * u.z;
    if (len2 > 1e-10f && len2 < 225.0f) {
      const float k = 15.0f / std::sqrt(len2);
      SetVelocity(XVector3{u.x * k, u.y * k, u.z * k}, false);
    }
  }
}

void Plob::LandOnLandscape(const XVector3& v, const XVector3& n) {
  const float v2 = v.x * v.x + v.y * v.y + v.z * v.z;
  if (m_eState == Blasted || ((m_eState == Falling || m_eState == RopeFalling) && (m_uFlags & kFlagLongFall))) {
    const float len = std::sqrt(v2);
    const float cosine = len > 0.0f ? -(v.x * n.x + v.y * n.y + v.z * n.z) / len : 1.0f;
    const float theta = std::acos(cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine));
    if (theta < pc::kHardLandingAngle && n.y > pc::kCos30 && v2 > 10000.0f) {
      SetVelocity(0.0f, 0.0f, false);
      EnableCollisions(CollisionMan::kClassConcreteDonkey);
      ChoosePlobRecovery(v);
      if (!IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Game, 33);
    } else if (v2 >= 10000.0f || std::fabs(v.x) >= 100.0f) {
      // It bounces on.
      SayPainSound();
    } else {
      float speed;
      if (v.x > 0.00001f)
        speed = v.x < 20.0f ? 20.0f : (v.x > 50.0f ? 50.0f : v.x);
      else
        speed = v.x < -50.0f ? -50.0f : (v.x > -20.0f ? -20.0f : v.x);
      ApplyFallDamage();
      StartSliding(speed);
    }
    return;
  }
  if (m_eState == OnNinjaRope || m_eState == RopeFalling || m_eState == OnParachute ||
      (m_eState == UsingDrill && m_uStateStep == 2))
    return;
  const BaseLandscape* pLand = CollisionMan::GetLand();
  if (!pLand) return;
  bool bFailed = false;
  const XVector3 at = GetPrevPosition();
  const XVector3 normal = pLand->GetLandNormalAt(at.x, at.y, v.x, v.y, &bFailed);
  bool bStop = normal.y > pc::kStopNormalY && !(m_eState == OnJetPack && std::fabs(v.x) >= 20.0f);
  if (m_eState == Teleporting) {
    const PlobMan::Tweaks* pTweaks = pc::Tweaks();
    const float slope = pTweaks ? pTweaks->m_fMaxWalkableSlope : 5.6712818f;
    if (std::cos(std::atan(slope)) > normal.y) bStop = true;
  }
  if (bStop && !bFailed && CheckForPlobOnGround(true, false, true, true, false)) SetVelocity(0.0f, 0.0f, false);
}

void Plob::WakeBodiesAbove(CollidableEntity* pCrate) {
  const CollisionVolume* pVolume = pc::VolumeOf(pCrate);
  if (!pVolume) return;
  const float y = pCrate->GetPosition().y;
  auto wake = [&](CollidableEntity* pOther) {
    if (!pOther || pOther == pCrate) return;
    const CollisionVolume* pOtherVolume = pc::VolumeOf(pOther);
    if (pOtherVolume && pOther->GetPosition().y > y &&
        CollisionMan::CheckVolumeBoundsForCollision(*pVolume, *pOtherVolume))
      pOther->SetAtRest(false);
  };
  for (uint32_t list = 0; list < ICourseObjects::kNumCrateLists; ++list)
    for (uint32_t i = 0; i < ICourseObjects::kCratesPerList; ++i) wake(g_CourseObjects->GetCrate(list, i));
  // The weapon manager's mines in use: every entry of the pool is looked
  // at, since the mines in use need not be its first entries.
  if (WeaponsService* pWeapons = WeaponsService::Running())
    for (uint32_t i = 0; i < WeaponMan::kMaxPoolSize; ++i)
      if (Round* pMine = pWeapons->GetMineRound(i); pMine && pMine->IsInFlight()) wake(pMine);
}

void Plob::CollectCrate(CollidableEntity* pCrate, bool bApplyNow) {
  ICourseObjects::CrateInfo info;
  if (!g_CourseObjects->GetCrateInfo(pCrate, info)) return;
  if (info.m_uStateFlags & (ICourseObjects::kCrateTaken | ICourseObjects::kCrateDestroyed)) return;
  // A trial copy only notes what it met: a trial never takes a crate from
  // the game, with or without a record to note it in.
  if (IsPhantom()) {
    if (m_pSimData) {
      if (info.m_uKind == ICourseObjects::kCrateUtility) m_pSimData->m_uCrateKinds |= PlobSimData::kCrateUtility;
      if (info.m_uKind == ICourseObjects::kCrateWeapon) m_pSimData->m_uCrateKinds |= PlobSimData::kCrateWeapon;
      if (info.m_uKind == ICourseObjects::kCrateHealth) m_pSimData->m_uCrateKinds |= PlobSimData::kCrateHealth;
    }
    DisableCollisions(CollisionMan::kClassCrate);
    return;
  }
  if (!g_CourseObjects->HasCrateManager()) return;
  const uint32_t id = info.m_uContents, amount = info.m_uAmount;
  g_CourseObjects->RemoveCrate(info.m_uKind, info.m_uSlot);
  const std::string quantity = std::to_string(amount);
  XString text;
  switch (info.m_uKind) {
    case ICourseObjects::kCrateWeapon:
    case ICourseObjects::kCrateUtility: {
      const bool bWeapon = info.m_uKind == ICourseObjects::kCrateWeapon;
      if (bWeapon) StatsService::Instance().AddTurnStat(StatsMan::kStatWeaponsCollected, amount);
      g_Turns->IncreaseAmmo(m_uTeam, id, (int32_t)amount);
      const char* pName = gf_GetWeaponName(id);
      const XString name = pName ? g_FrontEnd->GetText(pName) : XString();
      text = g_FrontEnd->GetText(bWeapon ? "Comm.Crate.Weapon" : "Comm.Crate.Utility");
      text = pc::Replace(text, "Quantity", quantity.c_str());
      text = pc::Replace(text, bWeapon ? "Weapon" : "Utility", name.c_str());
      SoundMan::PlaySound(SoundMan::kBank_Misc, 8);
      break;
    }
    case ICourseObjects::kCrateHealth: {
      if (!IsPhantom()) CurePoison();
      StatsService::Instance().AddTurnStat(StatsMan::kStatHealthCollected, amount);
      AddPendingDamage(-(int32_t)amount, false, false);
      text = g_FrontEnd->GetText("Comm.Crate.Health");
      if (bApplyNow) {
        const int32_t before = m_iHitPoints;
        ApplyPendingDamage();
        const int32_t change = m_iHitPoints - before;
        text = change == 0 ? XString() : pc::Replace(text, "Quantity", std::to_string(change).c_str());
      } else {
        text = pc::Replace(text, "Quantity", quantity.c_str());
      }
      SoundMan::PlaySound(SoundMan::kBank_Misc, 26);
      break;
    }
    default:
      break;
  }
  if (text.c_str()[0] != '\0' && !g_Tutorials->IsBaseLessonRunning() &&
      !(CommonGameData::c_pTheInstance && m_uTeam < CommonGameData::kNumGameSlots &&
        CommonGameData::GetGameSlotControl(m_uTeam) == 1))
    // A collected crate's line replaces whatever is queued and shows at once.
    PlayEvents::Commentary(text, true, true);
  if (!IsPhantom()) {
    // Drawn before the rules are tested: every peer draws the same.
    const uint32_t sound = XApp::SSRLogicalRandUInt(2) ? 27u : 5u;
    PlobMan* pMan = PlobMan::c_pTheInstance;
    const bool bPhantomActive = pMan && pMan->GetPhantom() && pMan->GetCurrentPlob() == pMan->GetPhantom();
    if (pMan && !bPhantomActive && m_uSpeechBank != 0xFFFFFFFFu) pMan->PlayPlobSpeech(m_uSpeechBank, sound, true);
  }
}

void Plob::CollectCratesInWay(const XVector3& move) {
  const CollisionVolume* pVolume = FindPlobVolume();
  if (!pVolume) return;
  for (uint32_t list = 0; list < ICourseObjects::kNumCrateLists; ++list)
    for (uint32_t i = 0; i < ICourseObjects::kCratesPerList; ++i) {
      CollidableEntity* pCrate = g_CourseObjects->GetCrate(list, i);
      ICourseObjects::CrateInfo info;
      if (!pCrate || !g_CourseObjects->GetCrateInfo(pCrate, info)) continue;
      if (!(info.m_uStateFlags & ICourseObjects::kCratePresent) ||
          (info.m_uStateFlags & (ICourseObjects::kCrateTaken | ICourseObjects::kCrateDestroyed)))
        continue;
      const CollisionVolume* pCrateVolume = pc::VolumeOf(pCrate);
      XVector3 normal = {0.0f, 0.0f, 0.0f};
      if (pCrateVolume && CollisionMan::CheckVolumesForCollision(*pVolume, *pCrateVolume, move, normal))
        CollisionEvent(pCrate, GetVelocity(), normal, nullptr);
    }
}
