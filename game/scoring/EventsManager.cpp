/*
 * Keeps one Record per team of what happened during its shot and its hole, for other code to
 * query. ResetShotData and ResetHoleData open a new shot or hole; landings, hits and event bits
 * then accumulate in the record, and ShotFinished or SetParInformation closes the shot with its
 * distance and par result. Some fields last for a shot and others for a hole, so a new field needs
 * a place in the right reset. Snapshots carry the records whole, and a restore replaces them all
 * or leaves them alone.
 */
#include "scoring/EventsManager.h"

#include <cmath>
#include <cstring>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "golf/api/IWeapons.h"
#include "online/api/INetwork.h"
#include "physics/api/ICollisions.h"
#include "scoring/RuvaScoringMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/IGameLogic.h"

ZYM_DEFINE_CLASS_FULL(EventsManager, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8D2F6B14,
                      0xC3A9, 0x47E0, 0x8B5D, 0x12F7A96C03E8);
ZYM_INTERFACE_MAP(EventsManager, ZYM_INTERFACE(IXSerializable));

EventsManager* EventsManager::c_pTheInstance = nullptr;

EventsManager::EventsManager() {
  for (Record& record : m_Records) {
    std::memset(&record, 0, sizeof(record));
    record.m_uLieValue = kNoLie;
  }
  c_pTheInstance = this;
}

EventsManager::~EventsManager() {
  // A newer manager may have taken over the pointer in its constructor; destroying the older one
  // must not clear it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void EventsManager::ClearRecord(Record& record) {
  std::memset(&record, 0, sizeof(record));
  record.m_uLieValue = kNoLie;
  record.m_uStartLieValue = kNoLie;
}

void EventsManager::Initialize() {
  BaseManager::Initialize();
  for (Record& record : m_Records) ClearRecord(record);
}

int32_t EventsManager::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  return 16;
}

int32_t EventsManager::GraphicUpdate(uint32_t time) {
  TaskObject::GraphicUpdate(time);
  return 0;
}

int32_t EventsManager::GetUpdateType() { return 6; }
void EventsManager::CleanUp() {}
void EventsManager::CustomSnapshot() {}
void EventsManager::CustomRestore() {}

void EventsManager::PlayGolferSound(uint32_t sound) {
  const int32_t id = g_Creatures->GetCurrentPlobId();
  // The sign is tested before the cast: an id of -1 would otherwise turn into plob 4294967295.
  if (id >= 0) g_Creatures->PlayPlobSound((uint32_t)id, sound);
}

// Guards the index into m_Records. The caller's name goes into the log, and the caller then
// returns early with a neutral result such as kParResult_None.
bool EventsManager::CheckTeam(uint32_t team, const char* pCaller) const {
  if (team < kMaxTeams) return true;
  g_PlobsVAZ_LogContext.Error().PrintF("EventsManager::%s: team %u is not a team\n", pCaller, (unsigned)team);
  return false;
}

// ---- Shots and holes --------------------------------------------------------

void EventsManager::ResetShotData(uint32_t team) {
  if (!CheckTeam(team, "ResetShotData")) return;
  Record& r = m_Records[team];
  // Clears the bits of the shot mask alone, so what the hole has gathered in the other bits
  // outlives the shot.
  r.m_uFlags &= ~kShotBitsMask;
  std::memset(r.m_GameEventName, 0, sizeof(r.m_GameEventName));
  r.m_uObjectsHitShotFirst = 0;
  r.m_uObjectsHitShotSecond = 0;
  r.m_fShotPower = 0.0f;
  r.m_uShotQuality = kShotQuality_UnKnown;
  r.m_uLieChange = 0;
  r.m_fFlightDistance = 0.0f;
  // The lie where the last shot ended is where this one starts; m_uLieValue itself is kept, as
  // RoundLandedOn compares the next landing with it.
  r.m_uStartLieValue = r.m_uLieValue;
  r.m_uStartSurface = 0;
  XVector3 at;
  uint32_t plobTeam = 0;
  uint32_t kind = 0;
  // The start surface stays 0 when there is no current plob, no surface is found under it, or the
  // kind is beyond kSurface_None.
  if (g_Creatures->GetCurrentPlobPlace(at, plobTeam) && g_Collisions->GetSurfaceKindAt(at, kind) &&
      kind <= kSurface_None)
    r.m_uStartSurface = kind;
}

void EventsManager::ResetHoleData() {
  for (uint32_t team = 0; team < kMaxTeams; ++team) {
    // Has to come first: it samples the start surface and copies the old lie into the start lie,
    // and the assignments below overwrite both. Called last, it would leave the sampled surface in
    // place of 0.
    ResetShotData(team);
    Record& r = m_Records[team];
    r.m_uFlags &= ~kHoleBitsMask;
    r.m_uParResult = kParResult_None;
    r.m_uHolingClub = 0;
    r.m_uObjectsHitHoleFirst = 0;
    r.m_uObjectsHitHoleSecond = 0;
    r.m_uGreenParResult = kParResult_None;
    r.m_uLastSurface = 0;
    r.m_uStartSurface = 0;
    r.m_fFlightDistance = 0.0f;
    r.m_uWaterLandings = 0;
    // No surface has been reported on the new hole yet, so GetNewLandShotStartedOn treats the
    // first real one as new.
    r.m_uReportedSurface = kSurface_None;
    r.m_uLieValue = kNoLie;
    r.m_uStartLieValue = kNoLie;
  }
}

void EventsManager::Set(uint32_t team, uint32_t bit, bool on) {
  if (!CheckTeam(team, "Set")) return;
  // Checked before the shift, because shifting a 32-bit value by 32 or more is undefined.
  if (bit >= kNumBits) {
    g_PlobsVAZ_LogContext.Error().PrintF("EventsManager::Set: bit %u is not an event bit\n", (unsigned)bit);
    return;
  }
  if (on)
    m_Records[team].m_uFlags |= 1u << bit;
  else
    m_Records[team].m_uFlags &= ~(1u << bit);
}

bool EventsManager::IsSet(uint32_t team, uint32_t bit) const {
  if (!CheckTeam(team, "IsSet") || bit >= kNumBits) return false;
  return (m_Records[team].m_uFlags & (1u << bit)) != 0;
}

uint32_t EventsManager::SetShotQuality(uint32_t team, float power) {
  if (!CheckTeam(team, "SetShotQuality")) return kShotQuality_UnKnown;
  Record& r = m_Records[team];
  uint32_t quality;
  // Both limits belong to the lower band: a power of exactly 1.0 is a good shot and exactly 0.75 a
  // mishit, while 0.76 is good and 1.01 an overdrive.
  if (power > 1.0f) {
    quality = kShotQuality_Overdrive;
    if (RuvaScoringMan::c_pTheInstance)
      RuvaScoringMan::c_pTheInstance->PushNotification(RuvaScoringMan::kShotTakenOverdriveShot);
    g_Network->AwardAchievement(kAchievement_FeelThePower);
    PlayGolferSound(kOverdriveSound);
  } else if (power > 0.75f) {
    quality = kShotQuality_Good;
    // A good putt played from the green is recorded like any other good shot but raises no
    // notification. The last landing tells where the ball lies, so this relies on RoundLandedOn
    // having been called.
    const bool puttOnGreen = g_Weapons->GetCurrentClub() == kClubPutter && r.m_uLastSurface == kSurface_Green;
    if (!puttOnGreen && RuvaScoringMan::c_pTheInstance)
      RuvaScoringMan::c_pTheInstance->PushNotification(RuvaScoringMan::kShotTakenGoodShot);
  } else {
    quality = kShotQuality_Mishit;
    if (RuvaScoringMan::c_pTheInstance)
      RuvaScoringMan::c_pTheInstance->PushNotification(RuvaScoringMan::kShotTakenMishitShot);
    PlayGolferSound(kMishitSound);
  }
  r.m_uShotQuality = quality;
  r.m_fShotPower = power;
  return quality;
}

uint32_t EventsManager::GetShotQuality(uint32_t team) const {
  return CheckTeam(team, "GetShotQuality") ? m_Records[team].m_uShotQuality : (uint32_t)kShotQuality_UnKnown;
}

uint32_t EventsManager::GetParResult(uint32_t team) const {
  return CheckTeam(team, "GetParResult") ? m_Records[team].m_uParResult : (uint32_t)kParResult_None;
}

void EventsManager::RoundLandedOn(uint32_t team, uint32_t kind, uint32_t value) {
  if (!CheckTeam(team, "RoundLandedOn")) return;
  if (kind > kSurface_None) {
    g_PlobsVAZ_LogContext.Error().PrintF("EventsManager::RoundLandedOn: surface %u is not a surface\n", (unsigned)kind);
    return;
  }
  Record& r = m_Records[team];
  // Keeps the first change of the shot: 1 when the value rises, 2 when it falls. From a lie of 2,
  // landings of 5 and then 1 leave the change at 1, though m_uLieValue ends at 1. The comparison
  // must run before m_uLieValue is overwritten below.
  if (r.m_uLieChange == 0 && value != r.m_uLieValue) r.m_uLieChange = r.m_uLieValue < value ? 1 : 2;
  // kSurface_None is counted as a landing in water. It also becomes the last surface, so a ball
  // that was on the green before no longer counts as being there.
  if (kind == kSurface_None) {
    ++r.m_uWaterLandings;
    r.m_uFlags |= 1u << kBit_Water;
  }
  r.m_uLastSurface = kind;
  r.m_uLieValue = value;
}

void EventsManager::ObjectHit(uint32_t team, bool flag) {
  if (!CheckTeam(team, "ObjectHit")) return;
  Record& r = m_Records[team];
  // Each hit goes into a shot counter and a hole counter; ResetShotData clears the first of the
  // two, ResetHoleData both.
  if (flag) {
    ++r.m_uObjectsHitShotFirst;
    ++r.m_uObjectsHitHoleFirst;
  } else {
    ++r.m_uObjectsHitShotSecond;
    ++r.m_uObjectsHitHoleSecond;
  }
}

void EventsManager::SetBlewUpSheep(uint32_t team) { Set(team, kBit_BlewUpSheep, true); }
void EventsManager::SetBlewUpCivilian(uint32_t team) { Set(team, kBit_BlewUpCivilian, true); }

void EventsManager::SetLuckyShot(uint32_t team, bool on) {
  if (!CheckTeam(team, "SetLuckyShot")) return;
  // Turning it on also marks the hole. Turning it off clears the shot's bit alone, so the hole
  // still remembers that a lucky shot took place.
  if (on)
    m_Records[team].m_uFlags |= (1u << kBit_LuckyShot) | (1u << kBit_LuckyShotThisHole);
  else
    m_Records[team].m_uFlags &= ~(1u << kBit_LuckyShot);
}

void EventsManager::SetAfterTouched(uint32_t team, bool on) {
  if (!CheckTeam(team, "SetAfterTouched")) return;
  if (on) {
    m_Records[team].m_uFlags |= (1u << kBit_AfterTouched) | (1u << kBit_AfterTouchedThisHole);
    g_Network->AwardAchievement(kAchievement_InASpin);
  } else {
    m_Records[team].m_uFlags &= ~(1u << kBit_AfterTouched);
  }
}

void EventsManager::SetGameEventZymName(uint32_t team, const char* pName) {
  if (!CheckTeam(team, "SetGameEventZymName")) return;
  char* pField = m_Records[team].m_GameEventName;
  // The whole field is zeroed first, which ends a shorter name properly and leaves no remains of a
  // longer one in the snapshot.
  std::memset(pField, 0, kEventNameSize);
  if (!pName) return;
  size_t length = std::strlen(pName);
  if (length >= kEventNameSize) {
    g_PlobsVAZ_LogContext.Error().PrintF("EventsManager: event name \"%s\" cut to %u characters\n", pName,
                                         (unsigned)(kEventNameSize - 1));
    // One byte is kept for the closing zero, which RestoreFrom insists on: a name of exactly
    // kEventNameSize characters loses its last one.
    length = kEventNameSize - 1;
  }
  std::memcpy(pField, pName, length);
}

void EventsManager::ClearGameEventName(uint32_t team) {
  if (CheckTeam(team, "ClearGameEventName"))
    std::memset(m_Records[team].m_GameEventName, 0, sizeof(m_Records[team].m_GameEventName));
}

void EventsManager::ShotFinished(uint32_t team) {
  if (!CheckTeam(team, "ShotFinished")) return;
  Record& r = m_Records[team];
  const IWeapons::eShotRound which =
      CommonGameData::GetRuvaGameType() == 0 ? IWeapons::kShotRound_GolfMine : IWeapons::kShotRound_GolfBall;
  // Fixed once per hole, by the first shot that finishes with its last landing on the green; later
  // shots find it set until ResetHoleData. Reaching the green in 2 turns on a par 4 stores
  // kParResult_Eagle.
  if (r.m_uGreenParResult == kParResult_None && r.m_uLastSurface == kSurface_Green)
    r.m_uGreenParResult = GetParValue(g_InGame->GetNumTurns(team), CommonGameData::GetCurrentHolePar());
  // The distance is the straight line from launch to the round's present position, height
  // included: offsets of 3, 4 and 12 give 13. It stays 0 when there is no such round or it is a
  // simulation.
  r.m_fFlightDistance = 0.0f;
  IWeapons::RoundState round;
  if (g_Weapons->GetShotRound(which, round) && !round.simulation) {
    const float dx = round.position.x - round.launchPosition.x;
    const float dy = round.position.y - round.launchPosition.y;
    const float dz = round.position.z - round.launchPosition.z;
    r.m_fFlightDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  r.m_uFlags |= 1u << kBit_ShotFinished;
}

uint32_t EventsManager::SetParInformation(uint32_t team, uint32_t club, uint32_t strokes, uint32_t par) {
  if (!CheckTeam(team, "SetParInformation")) return kParResult_None;
  // Closes the shot as well, so a caller that reports a holed ball needs no ShotFinished call of
  // its own.
  ShotFinished(team);
  const uint32_t result = GetParValue(strokes, par);
  m_Records[team].m_uParResult = result;
  m_Records[team].m_uHolingClub = club;
  return result;
}

uint32_t EventsManager::GetParValue(uint32_t strokes, uint32_t par) {
  // Signed 64-bit values keep the subtractions below from wrapping: with par 3, p - 4 is -1 here
  // but 4294967295 in uint32_t.
  const int64_t s = strokes;
  const int64_t p = par;
  // Tested before the differences, as 1 stroke on a par 5 would otherwise match p - 4 and come out
  // as kParResult_FourUnder.
  if (s == 1) return kParResult_HoleInOne;
  if (s >= p + 4) return kParResult_FourOver;
  if (s == p + 3) return kParResult_TripleBogey;
  if (s == p + 2) return kParResult_DoubleBogey;
  if (s == p + 1) return kParResult_Bogey;
  if (s == p) return kParResult_Par;
  if (s == p - 1) return kParResult_Birdie;
  if (s == p - 2) return kParResult_Eagle;
  if (s == p - 3) return kParResult_Albatross;
  if (s == p - 4) return kParResult_FourUnder;
  // Reached when strokes are more than four below par, for instance 0 strokes on a par 5.
  return kParResult_FiveUnder;
}

// Rates the hole as if it ended with the turns the current plob's team has counted so far: 3 turns
// on a par 4 give kParResult_Birdie. Without a current plob the answer is kParResult_None.
uint32_t EventsManager::GetPredictedPar() const {
  XVector3 at;
  uint32_t team = 0;
  if (!g_Creatures->GetCurrentPlobPlace(at, team)) return kParResult_None;
  return GetParValue(g_InGame->GetNumTurns(team), CommonGameData::GetCurrentHolePar());
}

uint32_t EventsManager::GetNewLandShotStartedOn(uint32_t team, bool atShotStart) {
  if (!CheckTeam(team, "GetNewLandShotStartedOn")) return kSurface_None;
  Record& r = m_Records[team];
  XVector3 plobAt;
  uint32_t plobTeam = 0;
  IWeapons::RoundState round;
  // Without a weapon manager there is no round in play.
  if (g_Creatures->GetCurrentPlobPlace(plobAt, plobTeam) &&
      g_Weapons->GetShotRound(IWeapons::kShotRound_Active, round)) {
    // The plob's place serves at the start of a shot, the round's position otherwise. If no valid
    // kind is found, m_uStartSurface keeps its earlier value and the comparison below uses that.
    uint32_t kind = 0;
    // A course file may name a surface kind that is none of the six.
    if (g_Collisions->GetSurfaceKindAt(atShotStart ? plobAt : round.position, kind) && kind <= kSurface_None)
      r.m_uStartSurface = kind;
  }
  // kSurface_None here means nothing new to report. The surface is marked as reported at a shot's
  // start alone, so asking during the flight can give the same answer repeatedly.
  if (r.m_uStartSurface == r.m_uReportedSurface) return kSurface_None;
  if (atShotStart) r.m_uReportedSurface = r.m_uStartSurface;
  return r.m_uStartSurface;
}

// ---- Snapshot ---------------------------------------------------------------

uint32_t EventsManager::GetDataSize() { return kBlockSize + TaskObject::GetDataSize(); }

// Field order and widths are the format: RestoreFrom reads the same sequence, and GetDataSize
// counts the records through kBlockSize, so a new field has to be added in all three places.
uint32_t EventsManager::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  for (const Record& r : m_Records) {
    n += out.PutU32(r.m_uFlags);
    for (char c : r.m_GameEventName) n += out.PutU8((uint8_t)c);
    n += out.PutU32(r.m_uObjectsHitShotFirst);
    n += out.PutU32(r.m_uObjectsHitShotSecond);
    n += out.PutU32(r.m_uWaterLandings);
    n += out.PutFloat(r.m_fShotPower);
    n += out.PutU32(r.m_uShotQuality);
    n += out.PutU32(r.m_uParResult);
    n += out.PutU32(r.m_uHolingClub);
    // In the hole counters the second comes before the first, unlike the shot counters above;
    // RestoreFrom follows the same order.
    n += out.PutU32(r.m_uObjectsHitHoleSecond);
    n += out.PutU32(r.m_uObjectsHitHoleFirst);
    n += out.PutU32(r.m_uGreenParResult);
    n += out.PutU32(r.m_uLastSurface);
    n += out.PutU32(r.m_uLieChange);
    n += out.PutU32(r.m_uLieValue);
    n += out.PutU32(r.m_uStartLieValue);
    n += out.PutU32(r.m_uStartSurface);
    n += out.PutU32(r.m_uReportedSurface);
    n += out.PutFloat(r.m_fFlightDistance);
  }
  return n + TaskObject::SnapshotTo(out);
}

uint32_t EventsManager::RestoreFrom(SnapshotReader& in) {
  // Everything is read into local records, so a refused or failed snapshot, or a pass that does
  // not apply, leaves m_Records as it was.
  Record records[kMaxTeams];
  uint32_t n = 0;
  const char* pBad = nullptr;
  for (Record& r : records) {
    n += in.GetU32(r.m_uFlags);
    for (char& c : r.m_GameEventName) {
      uint8_t b = 0;
      n += in.GetU8(b);
      c = (char)b;
    }
    n += in.GetU32(r.m_uObjectsHitShotFirst);
    n += in.GetU32(r.m_uObjectsHitShotSecond);
    n += in.GetU32(r.m_uWaterLandings);
    n += in.GetFloat(r.m_fShotPower);
    n += in.GetU32(r.m_uShotQuality);
    n += in.GetU32(r.m_uParResult);
    n += in.GetU32(r.m_uHolingClub);
    n += in.GetU32(r.m_uObjectsHitHoleSecond);
    n += in.GetU32(r.m_uObjectsHitHoleFirst);
    n += in.GetU32(r.m_uGreenParResult);
    n += in.GetU32(r.m_uLastSurface);
    n += in.GetU32(r.m_uLieChange);
    n += in.GetU32(r.m_uLieValue);
    n += in.GetU32(r.m_uStartLieValue);
    n += in.GetU32(r.m_uStartSurface);
    n += in.GetU32(r.m_uReportedSurface);
    n += in.GetFloat(r.m_fFlightDistance);
    // The values are checked against their ranges, but a bad one does not stop the loop: the
    // remaining fields are still read and n counts them. If several records are bad, the log names
    // the last.
    if (r.m_uFlags >> kNumBits)
      pBad = "event bits";
    else if (!std::memchr(r.m_GameEventName, 0, kEventNameSize))
      pBad = "event name";
    else if (r.m_uShotQuality > kShotQuality_Mishit)
      pBad = "shot quality";
    else if (r.m_uParResult > kParResult_FourOver || r.m_uGreenParResult > kParResult_FourOver)
      pBad = "par result";
    else if (r.m_uHolingClub > kMaxClub)
      pBad = "club";
    else if (r.m_uLastSurface > kSurface_None || r.m_uStartSurface > kSurface_None ||
             r.m_uReportedSurface > kSurface_None)
      pBad = "surface";
    else if (r.m_uLieChange > 2)
      pBad = "lie change";
  }
  if (pBad) {
    g_PlobsVAZ_LogContext.Error().PrintF("EventsManager: snapshot refused (%s)\n", pBad);
    in.Fail();
  }
  n += TaskObject::RestoreFrom(in);
  // The base class reads its part before this test, so a failure there also keeps the records from
  // being replaced.
  if (!in.IsApplying() || in.IsFailed()) return n;
  std::memcpy(m_Records, records, sizeof(m_Records));
  return n;
}
