/*
 * Builds and owns the course objects of the hole being played, and keeps the pad and power-up
 * meter they share. Initialize empties the slots, sets up the meter, turns the catalogue's
 * placements into objects through BuildObject and lastly runs PairTeleports, which needs the
 * finished array. Created objects fill the slots from 0 without gaps, and m_uObjectCount bounds
 * the loops over them. A placement with bad data is logged and skipped, so the rest of the hole
 * still gets built. The play queries and SimulateObjects walk the same slots in creation order.
 */
#include "course/InteractiveObjMan.h"

#include <cstring>

#include "XBase/XTextStream.h"
#include "base/MissedNames.h"
#include "base/PlobsVAZUnit.h"
#include "course/InteractiveObjTeleport.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "tasks/ClassFactory.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(InteractiveObjMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6E1A4C37,
                      0x95B2, 0x4D60, 0xB1E8, 0x3F7C29A05D14);
ZYM_INTERFACE_MAP(InteractiveObjMan, ZYM_INTERFACE(IXSerializable));

InteractiveObjMan* InteractiveObjMan::c_pTheInstance = nullptr;

// LookUpSound compares these names exactly, case included. Different names may share a sound:
// Castle and Teleport both give bank 23, sound 19. A new row needs kNumSoundEffects raised with
// it; raising the constant alone would leave a null name for strcmp to read.
const InteractiveObjMan::SoundEffectLookup InteractiveObjMan::ms_SoundEffectLookup[kNumSoundEffects] = {
    {"fuse", 16, 38},
    {"explosion_1", 16, 51},
    {"teleport_in", 18, 25},
    {"teleport_out", 18, 26},
    {"girderimpact", 16, 39},
    {"grenadebounce_1", 18, 60},
    {"Impact_Metal", 19, 51},
    {"Impact_Stone", 19, 19},
    {"Impact_Concrete", 19, 20},
    {"crateHitMetal", 18, 41},
    {"Fire_Hiss", 18, 6},
    {"Swoosh_1", 18, 77},
    {"Invis_In", 18, 13},
    {"Critical_Strike", 18, 38},
    {"CableCarStart", 23, 0},
    {"CableCarEject", 23, 1},
    {"CannonStartup", 23, 17},
    {"CannonActivate", 23, 16},
    {"CannonBlast", 23, 15},
    {"Castle", 23, 19},
    {"Teleport", 23, 19},
    {"Funfair_CannonStartup", 24, 10},
    {"Funfair_CannonActivate", 24, 11},
    {"Funfair_CannonBlast", 24, 12},
    {"Funfair_CableCarStart", 24, 13},
    {"Funfair_CableCarEject", 24, 14},
    {"Funfair_Teleport", 24, 15},
    {"Graveyard_CannonStartup", 25, 16},
    {"Graveyard_CannonReset", 25, 18},
    {"Graveyard_CannonBlast", 25, 17},
    {"Graveyard_CableCarStart", 25, 19},
    {"Graveyard_CableCarEject", 25, 20},
    {"Graveyard_Teleport", 25, 21},
    {"PirateCave_CannonStartup", 22, 20},
    {"PirateCave_CannonActivate", 22, 19},
    {"PirateCave_CannonBlast", 22, 18},
    {"PirateCave_CableCarStart", 22, 21},
    {"PirateCave_CableCarEject", 22, 22},
    {"PirateCave_Teleport", 22, 23},
};

namespace {

// The class of each course object type.
constexpr const char* kObjClassNames[InteractiveObjMan::kObj_Last + 1] = {
    "InteractiveObjGeneral", "InteractiveObjTransport", "InteractiveObjTeleport", "InteractiveObjWarp",
    "InteractiveObjCannon"};

// The collision box table by definition resource name.
struct ObjCollisionBox {
  const char* m_pName;
  float m_fHalfWidth;
  float m_fHalfHeight;
  float m_fOffsetX;
  float m_fOffsetY;
};
constexpr ObjCollisionBox kObjCollisionBoxes[] = {
    {"CableCar", 10.0f, 13.0f, -3.0f, -35.0f}, {"Castle", 18.0f, 30.0f, 11.0f, 30.0f},
    {"Cannon", 25.0f, 20.0f, 5.0f, 20.0f},     {"Clown", 16.0f, 21.0f, 0.0f, 34.0f},
    {"Gargoyle", 31.0f, 28.0f, 21.0f, 25.0f},  {"Coffin", 24.0f, 6.0f, 6.0f, 5.0f},
};
// Used for a resource name the table lacks. With half height 2 and offset 1, the box reaches from
// 1 unit below the object's position to 3 above it.
constexpr ObjCollisionBox kObjDefaultBox = {"", 2.0f, 2.0f, 0.0f, 1.0f};

constexpr const char* kObjFlippedSuffix = "Flipped";
// The meter's name in its debug print.
constexpr const char* kObjMeterName = "InteractiveObject";

// A landscape pixel to world units; the row snapped to the ground below
// within the search when asked and the point is not (0, 0).
XVector3 ObjPixelToWorld(uint32_t x, uint32_t y, bool bSnap) {
  LandscapeService* pLandMan = LandscapeService::Running();
  if (!pLandMan) return XVector3{0.0f, 0.0f, 0.0f};
  const BaseLandscape& land = *pLandMan->GetLandscape();
  // Held in 64 bits so that the subtraction from the image height below can go negative instead of
  // wrapping round.
  int64_t row = y;
  // The ground search takes signed coordinates, so a value above INT32_MAX skips it rather than
  // being cast to a negative one.
  if (bSnap && (x != 0 || y != 0) && x <= (uint32_t)INT32_MAX && y <= (uint32_t)INT32_MAX) {
    const int32_t g = land.GetGroundLevel((int32_t)x, (int32_t)y, InteractiveObjMan::kGroundSearchRows);
    // A result of -1 means no ground was found within the search; the placed row then stands.
    if (g != -1) row = g;
  }
  // Landscape rows count down from the top while world y grows upward: in an image 1000 rows high,
  // row 300 lies 700 rows up, times the units per pixel.
  return XVector3{(float)x * land.GetWorldUnitsPerPixelAcross(),
                  (float)((int64_t)land.GetImageHeight() - row) * land.GetWorldUnitsPerPixelDown(), 0.0f};
}

}  // namespace

InteractiveObjMan::InteractiveObjMan() { c_pTheInstance = this; }

InteractiveObjMan::~InteractiveObjMan() {
  // Cleared only if it still points here, since a manager constructed later has already put itself
  // in its place.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  for (ZymPtr<InteractiveObj>& pObject : m_Objects) pObject = nullptr;
}

// ---- Tables -------------------------------------------------------------------

void InteractiveObjMan::LookUpSound(const XString& name, uint32_t& bank, uint32_t& sound) {
  // Both outputs start as kNone, so a null name and a failed search leave the caller with no sound
  // instead of stale values.
  bank = sound = InteractiveObj::kNone;
  const char* pName = name.c_str();
  if (!pName) return;
  for (const SoundEffectLookup& row : ms_SoundEffectLookup) {
    if (std::strcmp(row.m_pName, pName) == 0) {
      bank = row.m_uBank;
      sound = row.m_uSound;
      return;
    }
  }
  // A course object's sound name the table does not hold plays nothing:
  // said once per name, so that a wrong name in a course's data is seen.
  static MissedNames s_Missed;
  // An empty name is a definition without that sound, so it is not reported as a miss.
  if (*pName && s_Missed.FirstMiss(MissedNames::KeyOf(pName)))
    g_PlobsVAZ_LogContext.Error().PrintF("InteractiveObjMan: the sound could not be found : %s\n", pName);
}

void InteractiveObjMan::GetCollisionAttributes(const XString& name, bool bFlipped, float* pHalfWidth,
                                               float* pHalfHeight, XVector3* pOffset) {
  // strcmp needs a real string, so a null name becomes the empty one, which matches no row of the
  // box table and gets the default box.
  const char* pName = name.c_str() ? name.c_str() : "";
  const ObjCollisionBox* pBox = &kObjDefaultBox;
  for (const ObjCollisionBox& box : kObjCollisionBoxes) {
    if (std::strcmp(box.m_pName, pName) == 0) {
      pBox = &box;
      break;
    }
  }
  if (pHalfWidth) *pHalfWidth = pBox->m_fHalfWidth;
  if (pHalfHeight) *pHalfHeight = pBox->m_fHalfHeight;
  // Only x is mirrored: a flipped Castle has its box centre at -11 instead of 11, still 30 up.
  if (pOffset) *pOffset = XVector3{bFlipped ? -pBox->m_fOffsetX : pBox->m_fOffsetX, pBox->m_fOffsetY, 0.0f};
}

// ---- Life cycle -------------------------------------------------------------

void InteractiveObjMan::Initialize() {
  BaseManager::Initialize();
  m_Pad.Clear();
  m_uObjectCount = 0;
  // The slots are emptied ahead of the checks below, so a hole that returns early has no objects,
  // definitions or partners left from before.
  for (uint32_t i = 0; i < kMaxObjects; ++i) {
    m_Objects[i] = nullptr;
    m_ObjectDefinition[i] = 0;
    m_TeleportPartner[i] = -1;
  }
  SetUpPowerUpClub();

  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const uint32_t course = CommonGameData::GetCurrentCourse(), hole = CommonGameData::GetCurrentHole();
  // Course and hole index the catalogue's arrays here and in BuildObject, which does not check
  // them again.
  if (!pData || course >= RuvaCourseCatalogue::kNumCourses || hole >= RuvaCourseCatalogue::kNumHoleSlots) {
    g_PlobsVAZ_LogContext.Warning().PrintF("InteractiveObjMan: no course %u hole %u; the hole has no objects\n",
                                           (unsigned)course, (unsigned)hole);
    return;
  }
  const uint32_t n = pData->GetCourseInfo(course)->m_NumObjects[hole];
  if (n > kMaxObjects)
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "InteractiveObjMan: course %u hole %u places %u objects, a hole holds %u; the rest are skipped\n",
        (unsigned)course + 1, (unsigned)hole + 1, (unsigned)n, (unsigned)kMaxObjects);
  // The index counts placements, not slots. Capping it at kMaxObjects also keeps the slots in
  // range, as a placement creates at most one object.
  for (uint32_t i = 0; i < n && i < kMaxObjects; ++i) BuildObject(course, hole, i);
  PairTeleports();
}

void InteractiveObjMan::SetUpPowerUpClub() {
  ClubRecord& club = m_PowerUpClub;
  club.m_fMinPower = kPowerUpMinPower;
  club.m_fShotPowerScaler = kPowerUpShotPowerScaler;
  club.m_fMinAimAngle = 0.0f;
  club.m_fMaxAimAngle = kPowerUpMaxAimAngle;
  // The whole meter is replaced first; any meter setting made above this line would be lost.
  club.m_Meter = ClubMeterInfo();
  club.m_Meter.SetSegmentsBlank(kPowerUpSegments, kPowerUpSegments);
  club.m_Meter.Print(kObjMeterName);
  // One scaler for each lie, by index: only index 2 weakens the shot, to 0.6 of its power.
  const float lies[ClubMeterInfo::kNumLies] = {1.0f, 1.0f, kPowerUpRoughScaler, 1.0f, 1.0f};
  for (uint32_t i = 0; i < ClubMeterInfo::kNumLies; ++i) club.m_Meter.m_fLieScalers[i] = lies[i];
  club.m_Meter.m_fPowerUpSpeed = kPowerUpRate;
  club.m_Meter.m_fRiseFactor = kPowerUpAcceleration;
}

bool InteractiveObjMan::BuildObject(uint32_t course, uint32_t hole, uint32_t placement) {
  RuvaCourseCatalogue::CourseInfo* pCourse = CommonGameData::c_pTheInstance->GetCourseInfo(course);
  const RuvaCourseCatalogue::ObjectInfo& place = pCourse->m_Objects[hole][placement];
  // The count comes from course data, so it is capped at the array's size before it serves as the
  // limit for the definition index.
  const uint32_t defined = pCourse->m_NumObjectTypes < RuvaCourseCatalogue::kMaxObjectTypes
                               ? pCourse->m_NumObjectTypes
                               : RuvaCourseCatalogue::kMaxObjectTypes;
  if (place.m_ObjectIndex >= defined) {
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "InteractiveObjMan: course %u hole %u object %u names definition %u of %u; skipped\n", (unsigned)course + 1,
        (unsigned)hole + 1, (unsigned)placement + 1, (unsigned)place.m_ObjectIndex, (unsigned)defined);
    return false;
  }
  const RuvaCourseCatalogue::InteractiveObjType& def = pCourse->m_ObjectTypes[place.m_ObjectIndex];
  const uint32_t type = def.m_ObjType;
  // The type indexes kObjClassNames below, so a value past kObj_Last must be turned away here.
  if (type > kObj_Last) {
    g_PlobsVAZ_LogContext.Warning().PrintF("InteractiveObjMan: course %u hole %u object %u has type %u; skipped\n",
                                           (unsigned)course + 1, (unsigned)hole + 1, (unsigned)placement + 1,
                                           (unsigned)type);
    return false;
  }
  ZymPtr<TaskObject> pTask;
  pTask.Attach(ClassFactory::CreateTask(kObjClassNames[type]));
  // static_cast checks nothing at run time, so the class is tested first. This is the last way out
  // that skips a placement; from here on the object takes a slot and counts.
  if (!pTask || !pTask->GetClass()->IsA(&InteractiveObj::c_class)) return false;
  InteractiveObj* pObject = static_cast<InteractiveObj*>(pTask.Get());
  // Slots follow created objects, not placements: if placement 1 is skipped, placement 2 goes into
  // slot 1. m_ObjectDefinition is filled at the same index, which PairTeleports relies on.
  const uint32_t slot = m_uObjectCount;
  m_Objects[slot] = ZymPtr<InteractiveObj>(pObject);
  m_ObjectDefinition[slot] = place.m_ObjectIndex;
  m_uObjectCount = slot + 1;

  // The order must match InteractiveObj::eSound, because the loop below casts the array index
  // straight to that enum.
  const XString* names[InteractiveObj::kNumSounds] = {&def.m_ActivateSound, &def.m_ActionSound, &def.m_InputSound,
                                                      &def.m_DeactivateSound, &def.m_CollisionSound};
  for (uint32_t s = 0; s < InteractiveObj::kNumSounds; ++s) {
    uint32_t bank = 0, sound = 0;
    LookUpSound(*names[s], bank, sound);
    pObject->SetSound((InteractiveObj::eSound)s, bank, sound);
  }

  const bool bFlipped = place.m_ObjectFlipped != 0;
  XString resource = def.m_Resource;
  // A flipped object uses a resource of its own, such as CastleFlipped for Castle. The collision
  // box is still looked up by the plain name, since the table has no flipped rows.
  if (bFlipped) resource += kObjFlippedSuffix;
  pObject->SetNames(resource, def.m_Particle, def.m_GameEventArchive);

  float halfWidth = 0.0f, halfHeight = 0.0f;
  XVector3 offset = {0.0f, 0.0f, 0.0f};
  GetCollisionAttributes(def.m_Resource, bFlipped, &halfWidth, &halfHeight, &offset);
  pObject->SetCollisionAttributes(halfWidth, halfHeight, offset);

  const bool bOnGround = def.m_bOnGround != 0;
  pObject->SetEndPosition(ObjPixelToWorld(place.m_ObjectEndPosX, place.m_ObjectEndPosY, bOnGround));

  // Initialize runs after the names, box and end position are given and before the motion, exit
  // and position settings. A teleport's Initialize also clears its partner, which is why pairing
  // waits until the objects are built.
  pObject->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pObject);

  pObject->SetCaptureRadius(kCaptureRadius);
  pObject->SetEjectType(def.m_ObjEjectType);
  pObject->SetEjectDelay(def.m_ObjEjectDelay);
  pObject->SetMoveSpeed(place.m_ObjectMoveSpeed);
  pObject->SetMoveAmplitude(place.m_ObjectMoveAmplitude);
  pObject->SetFlipped(bFlipped);
  switch (type) {
    case kObj_Transport:
      pObject->SetExitSpeed(kTransportExitSpeed);
      pObject->SetExitAngle(kTransportExitAngle);
      break;
    case kObj_Teleport:
      pObject->SetExitSpeed(kTeleportExitSpeed);
      // The two angles mirror each other about the vertical: 180 - 135 = 45.
      pObject->SetExitAngle(bFlipped ? kTeleportExitAngleFlipped : kTeleportExitAngle);
      break;
    default:
      pObject->SetExitSpeed(0.0f);
      pObject->SetExitAngle(0.0f);
      break;
  }

  // One flag decides both the snap and gravity: an object on the ground is snapped and gets factor
  // 1, any other keeps its placed row and gets factor 0.
  const XVector3 start = ObjPixelToWorld(place.m_ObjectPosX, place.m_ObjectPosY, bOnGround);
  pObject->m_fGravityFactor = bOnGround ? 1.0f : 0.0f;
  pObject->SetPosition(start.x, start.y, true);
  pObject->SetStartPosition(start);
  pObject->SetAtRest(true);

  const int32_t first = place.m_ObjectStartWaypoint, last = place.m_ObjectEndWaypoint;
  // An index of -1 at either end means no path. A range that runs backwards is also taken as no
  // path, without a warning.
  if (first != -1 && last != -1 && first <= last) {
    const uint32_t held = pCourse->m_NumWaypoints[hole] < RuvaCourseCatalogue::kMaxWaypoints
                              ? pCourse->m_NumWaypoints[hole]
                              : RuvaCourseCatalogue::kMaxWaypoints;
    // With first not negative and last no smaller, the cast of last cannot wrap. A range that runs
    // over is refused whole, not cut short: waypoints 3 to 6 of 5 give the object none.
    if (first < 0 || (uint32_t)last >= held) {
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "InteractiveObjMan: course %u hole %u object %u takes waypoints %d to %d of %u; it has none\n",
          (unsigned)course + 1, (unsigned)hole + 1, (unsigned)placement + 1, (int)first, (int)last, (unsigned)held);
    } else {
      for (int32_t k = first; k <= last; ++k) {
        const RuvaCourseCatalogue::HolePoint& point = pCourse->m_Waypoints[hole][k];
        pObject->AddWaypoint(ObjPixelToWorld(point.m_nX, point.m_nY, false));
        // The catalogue counts waypoints over the hole, the object over its own list: with first
        // 4, an initial waypoint of 6 becomes index 2. An initial waypoint outside the range is
        // not passed on.
        if (k == place.m_ObjectInitialWaypoint) pObject->SetInitialWaypointIndex((uint32_t)(k - first));
      }
    }
  }
  // This only warns; the cable car remains in its slot and counts as built.
  if (type == kObj_Transport && !pObject->HasValidMovement())
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "InteractiveObjMan: course %u hole %u cable car %u has speed %g and %u waypoints; it stays where it is "
        "placed\n",
        (unsigned)course + 1, (unsigned)hole + 1, (unsigned)placement + 1, (double)place.m_ObjectMoveSpeed,
        (unsigned)pObject->GetWaypointCount());
  return true;
}

void InteractiveObjMan::PairTeleports() {
  // An object is a teleport when its class is the teleport's or derives
  // from it.
  const auto teleport = [](InteractiveObj* p) -> InteractiveObjTeleport* {
    return p && p->GetClass()->IsA(&InteractiveObjTeleport::c_class) ? static_cast<InteractiveObjTeleport*>(p)
                                                                     : nullptr;
  };
  // Neighbours among the objects actually created, so that a skipped
  // placement cannot pair two teleports that were not placed together.
  for (uint32_t j = 0; j < m_uObjectCount;) {
    InteractiveObjTeleport* pFirst = teleport(m_Objects[j].Get());
    InteractiveObjTeleport* pSecond = j + 1 < m_uObjectCount ? teleport(m_Objects[j + 1].Get()) : nullptr;
    if (pFirst && pSecond && m_ObjectDefinition[j] == m_ObjectDefinition[j + 1]) {
      pFirst->SetPartner(pSecond);
      pSecond->SetPartner(pFirst);
      // The indices mirror the partner pointers in both directions, so GetTeleportPartnerIndex
      // answers alike from either end.
      m_TeleportPartner[j] = (int32_t)(j + 1);
      m_TeleportPartner[j + 1] = (int32_t)j;
      j += 2;
    } else {
      ++j;
    }
  }
}

// ---- Questions of golf play --------------------------------------------------------

bool InteractiveObjMan::IsAnObjectActive(InteractiveObj::eInteractiveObjType& type) const {
  for (uint32_t i = 0; i < m_uObjectCount && i < kMaxObjects; ++i) {
    InteractiveObj* pObject = m_Objects[i].Get();
    if (pObject && pObject->IsActive()) {
      type = (InteractiveObj::eInteractiveObjType)pObject->GetType();
      return true;
    }
  }
  return false;
}

bool InteractiveObjMan::IsAnObjectActive() const {
  InteractiveObj::eInteractiveObjType type = InteractiveObj::kType_Plain;
  return IsAnObjectActive(type);
}

bool InteractiveObjMan::IsAnObjectPoweringUp() const {
  for (uint32_t i = 0; i < m_uObjectCount && i < kMaxObjects; ++i)
    if (InteractiveObj* pObject = m_Objects[i].Get())
      if (pObject->IsPoweringUp()) return true;
  return false;
}

void InteractiveObjMan::SimulateObjects(uint32_t now) {
  for (uint32_t i = 0; i < m_uObjectCount && i < kMaxObjects; ++i) {
    InteractiveObj* pObject = m_Objects[i].Get();
    if (!pObject) continue;
    // The flag is set just around this step, so the object's ordinary updates run without it.
    pObject->SetSimulating(true);
    pObject->LogicUpdate(now);
    pObject->SetSimulating(false);
  }
}

// The time and mask are ignored; the pad index is fixed at 0 and only the player varies.
void InteractiveObjMan::ProcessInput(uint32_t, uint32_t, uint32_t player) { m_Pad.GetVirtualInput(0, player, nullptr); }

// ---- Snapshots ------------------------------------------------------------------

uint32_t InteractiveObjMan::SnapshotTo(SnapshotWriter& out) {
  // The count goes out ahead of the task's own data, and RestoreFrom must read the two in the same
  // order.
  const uint32_t n = out.PutU32(m_uObjectCount);
  return n + TaskObject::SnapshotTo(out);
}

uint32_t InteractiveObjMan::RestoreFrom(SnapshotReader& in) {
  uint32_t count = 0;
  const uint32_t n = in.GetU32(count);
  // A restore creates no objects, so it can only accept a count that the built slots cover: with 4
  // objects built, a record of 5 is refused and one of 3 is taken.
  if (!in.IsFailed() && count > m_uObjectCount) {
    g_PlobsVAZ_LogContext.Error().PrintF("InteractiveObjMan: snapshot refused (%u objects, the hole has %u)\n",
                                         (unsigned)count, (unsigned)m_uObjectCount);
    in.Fail();
  }
  // The count changes only on an applying pass with the reader still good; otherwise the record is
  // read and checked but not stored.
  if (in.IsApplying() && !in.IsFailed()) m_uObjectCount = count;
  return n + TaskObject::RestoreFrom(in);
}
