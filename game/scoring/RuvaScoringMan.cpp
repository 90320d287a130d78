/*
 * Turns golf events into points for the current creature's team and queues each award for display.
 * PushNotification is the general entry: it looks up the flat score, applies it to the team's hole
 * and turn totals and enqueues the amount, while PopNotification hands the entries out in order.
 * The turn hooks share the started and post-turn flags: TurnLogicPreTurn resets them,
 * TurnLogicBallTravelling marks the shot as started and pays for flight, and TurnLogicPostTurn
 * settles target challenges. LogicUpdate must keep the time current, since the flight interval is
 * measured with it. Snapshots carry the whole state, and restoring checks it before any member
 * here changes.
 */
#include "scoring/RuvaScoringMan.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "golf/api/IWeapons.h"
#include "input/GameInputService.h"
#include "physics/api/ICollisions.h"
#include "scoring/EventsManager.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/IGameLogic.h"
#include "turns/api/ITurns.h"

ZYM_DEFINE_CLASS_FULL(RuvaScoringMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C91E7A2,
                      0x5D04, 0x4B8E, 0xA172, 0x9E36D0F84B15);
ZYM_INTERFACE_MAP(RuvaScoringMan, ZYM_INTERFACE(IXSerializable));

RuvaScoringMan* RuvaScoringMan::c_pTheInstance = nullptr;

// Indexed by eNotification, in the same order as g_NotificationNames; the two tables must change
// together. The forfeit kinds have to stay at 0, because PushNotification counts a forfeit only
// when the score is 0.
const int32_t RuvaScoringMan::g_FlatNotificationScores[kNumNotifications] = {
    0,   500, 100, -1000, 100, 500, 100, 500, 1000, 1000, 500, 500, -1000, -1000, 0,   0,  1000,
    500, 100, 500, 500,   100, 100, 100, 500, 1000, 0,    100, 500, 1000,  1000,  500, 100};

const char* const RuvaScoringMan::g_NotificationNames[kNumNotifications] = {
    "kNotificationInvalid",
    "kShotTakenOverdriveShot",
    "kShotTakenGoodShot",
    "kShotTakenMishitShot",
    "kBallInFlightPointsGoodShot",
    "kBallInFlightPointsOverdriveShot",
    "kBallRollDistanceShort",
    "kBallRollDistanceMedium",
    "kBallRollDistanceLong",
    "kOutcomeGreen",
    "kOutcomeFairway",
    "kOutcomeStone",
    "kOutcomeRough",
    "kOutcomeSand",
    "kOutcomeWaterHazard",
    "kOutcomeOutOfBounds",
    "kInteractiveObjActivateGold",
    "kInteractiveObjActivateSilver",
    "kInteractiveObjActivateBronze",
    "kCollectedCoin",
    "kCollectedCoinGhost",
    "kDestructibleBoulder",
    "kPowerSwitch",
    "kEventSheepBatGold",
    "kEventSheepBatSilver",
    "kEventSheepBatBronze",
    "kEventSheepEatBall",
    "kPuttingDistanceShort",
    "kPuttingDistanceMedium",
    "kPuttingDistanceLong",
    "kTargetGold",
    "kTargetSilver",
    "kTargetBronze",
};

namespace {

// Horizontal landscape pixel of a world x: floor(x * scale + 0.5), held
// within the range of a 32-bit integer.
int64_t ToPixel(float x, float scale) {
  // Rounds to the nearest pixel, halves upward: x 10.4 at scale 2 gives floor(21.3) = 21, and x
  // -10.4 gives floor(-20.3) = -21.
  const float p = std::floor(x * scale + 0.5f);
  // The comparison is negated so that a NaN also ends here, before the cast to an integer, which
  // would be undefined for it.
  if (!(p > -1.0e9f)) return -1000000000;
  if (!(p < 1.0e9f)) return 1000000000;
  return (int64_t)p;
}

bool IsReplaying() { return GameInputService::Instance()->IsReplaying(); }

}  // namespace

RuvaScoringMan::RuvaScoringMan() {
  Initialize();
  c_pTheInstance = this;
}

RuvaScoringMan::~RuvaScoringMan() {
  // A newer instance may have taken over the pointer, so it is cleared only while it still refers
  // to this one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void RuvaScoringMan::Initialize() {
  BaseManager::Initialize();
  for (TeamHoleData& team : m_TeamHoleData) team = TeamHoleData{0, 0, 0, 0};
  ClearQueue();
  m_bStarted = 0;
  m_bHadBounced = 0;
  m_bPostTurnDone = 0;
  m_ReferencePosition = XVector3::Zero;
  m_uReferenceTime = 0;
  m_uNumChipIns = 0;
  m_uNumBounces = 0;
  m_uNumTargetsBronze = 0;
  m_uNumTargetsSilver = 0;
  m_uNumTargetsGold = 0;
  m_uCurrentTime = 0;
}

int32_t RuvaScoringMan::LogicUpdate(uint32_t time) {
  // TurnLogicBallTravelling gets no time of its own and reads this value for its interval.
  m_uCurrentTime = time;
  return 16;
}

void RuvaScoringMan::CleanUp() {}
void RuvaScoringMan::CustomSnapshot() {}
void RuvaScoringMan::CustomRestore() {}

// ---- Queue ------------------------------------------------------------------

void RuvaScoringMan::ClearQueue() {
  // All slots are reset, not just the count, because SnapshotTo writes every slot, used or not.
  for (sNotification& slot : m_Notifications) slot = sNotification{kNotificationInvalid, XVector3::Zero, 0, ""};
  m_uNumNotifications = 0;
}

// The award stands even when the queue has no room left for showing it.
bool RuvaScoringMan::Enqueue(eNotification kind, const XVector3& position, int32_t points) {
  if (m_uNumNotifications >= kMaxNotifications) {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaScoringMan: notification %s dropped, the queue is full\n",
                                         g_NotificationNames[kind]);
    return false;
  }
  // The name points into the static table, so an entry owns nothing and can be copied freely.
  m_Notifications[m_uNumNotifications++] = sNotification{kind, position, points, g_NotificationNames[kind]};
  return true;
}

bool RuvaScoringMan::PopNotification(sNotification& out) {
  // An empty queue leaves the caller's entry untouched.
  if (m_uNumNotifications == 0) return false;
  out = m_Notifications[0];
  // Moves the rest down one place so that slot 0 is again the oldest: with three queued, slots 1
  // and 2 become 0 and 1 and the count drops to 2.
  for (uint32_t i = 1; i < kMaxNotifications; ++i) m_Notifications[i - 1] = m_Notifications[i];
  m_Notifications[kMaxNotifications - 1] = sNotification{kNotificationInvalid, XVector3::Zero, 0, ""};
  --m_uNumNotifications;
  return true;
}

// ---- Awards -----------------------------------------------------------------

bool RuvaScoringMan::IsForfeitKind(uint32_t kind) {
  return kind == kOutcomeWaterHazard || kind == kOutcomeOutOfBounds || kind == kEventSheepEatBall;
}

uint32_t RuvaScoringMan::CurrentTeam() {
  XVector3 at;
  uint32_t team = 0;
  // Without a current creature team 0 is used, so the result is always a valid index into
  // m_TeamHoleData.
  if (!g_Creatures->GetCurrentPlobPlace(at, team)) return 0;
  if (team >= kMaxTeams) {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaScoringMan: creature team %u is not a team, team 0 scores\n",
                                         (unsigned)team);
    return 0;
  }
  return team;
}

const RuvaScoringMan::TeamHoleData& RuvaScoringMan::TeamHoleDataRead() const { return m_TeamHoleData[CurrentTeam()]; }

void RuvaScoringMan::PushNotification(uint32_t kind, const XVector3* pPosition) {
  // A replay shows events that were already scored, so counting them here would pay twice.
  if (IsReplaying()) return;
  if (kind >= kNumNotifications) {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaScoringMan: notification kind %u is not a kind\n", (unsigned)kind);
    return;
  }
  const uint32_t gameType = CommonGameData::GetRuvaGameType();
  // Hot seat games keep no points here; a forfeit is still reported to the turn logic, and nothing
  // is queued.
  if (gameType == CommonGameData::kRuvaGameType_HotSeat) {
    if (IsForfeitKind(kind)) g_Turns->IncNumShotsEndedAsForfeitOfCurrentTeam();
    return;
  }
  const uint32_t team = CurrentTeam();
  // A target challenge replaces the roll award by one for closeness to the flag. When it declines,
  // for example beyond the bronze range, the flat score below applies.
  if (gameType == CommonGameData::kRuvaGameType_Targets && PushNotificationTargetChallenge(kind, pPosition)) return;
  const int32_t points = g_FlatNotificationScores[kind];
  // A forfeit changes no points and is not queued; it only raises the turn logic's count.
  if (points == 0 && IsForfeitKind(kind)) {
    g_Turns->IncNumShotsEndedAsForfeitOfCurrentTeam();
    return;
  }
  // Each holed putt kind counts as one chip-in, whatever its distance.
  if (kind == kPuttingDistanceShort || kind == kPuttingDistanceMedium || kind == kPuttingDistanceLong) ++m_uNumChipIns;
  TeamHoleData& data = m_TeamHoleData[team];
  int32_t applied = points;
  // Hole points never drop below 0 here, and only the part really taken is passed on. With 300
  // points, a mishit of -1000 applies -300: the hole total becomes 0, the turn total falls by 300
  // and the queue shows -300. The sum is widened to 64 bits so the test itself cannot overflow.
  if ((int64_t)data.m_iHolePoints + points < 0) {
    applied = -data.m_iHolePoints;
    data.m_iHolePoints = 0;
  } else {
    data.m_iHolePoints += points;
  }
  data.m_iTurnPoints += applied;
  Enqueue((eNotification)kind, pPosition ? *pPosition : XVector3::Zero, applied);
}

bool RuvaScoringMan::PushNotificationTargetChallenge(uint32_t kind, const XVector3*) {
  // Only the three roll kinds are handled; which of them came in makes no difference to the award.
  // False tells PushNotification to score the event the usual way.
  if (kind != kBallRollDistanceShort && kind != kBallRollDistanceMedium && kind != kBallRollDistanceLong) return false;
  IWeapons& weapons = g_Weapons.Get();
  XVector3 flag;
  if (!weapons.GetFlagPosition(flag)) return false;
  IWeapons::RoundState round;
  eNotification award;
  int32_t points;
  XVector3 at;
  if (weapons.GetShotRound(IWeapons::kShotRound_Active, round)) {
    const float scale = g_Collisions->GetLandscapePixelScaleX();
    // Only the horizontal distance counts, in landscape pixels; height and depth are ignored.
    int64_t d = ToPixel(flag.x, scale) - ToPixel(round.position.x, scale);
    if (d < 0) d = -d;
    // The limits are exclusive, so a distance of exactly kTargetGoldPixels is already silver.
    if (d < kTargetGoldPixels)
      award = kTargetGold;
    else if (d < kTargetSilverPixels)
      award = kTargetSilver;
    else if (d < kTargetBronzePixels)
      award = kTargetBronze;
    else
      return false;
    points = g_FlatNotificationScores[award];
    at = round.position;
  } else {
    // With no round in play, the ball may have gone into the hole; otherwise there is nothing to
    // measure.
    if (!weapons.IsFlagBallInHole()) return false;
    // Clearing the flag's mark makes a holed ball pay once, since a later call finds it unset.
    weapons.SetFlagBallInHole(false);
    award = kTargetGold;
    // A holed ball counts as gold but takes its own amount instead of the table's 1000.
    points = kTargetHoledPoints;
    at = flag;
  }
  if (award == kTargetGold)
    ++m_uNumTargetsGold;
  else if (award == kTargetSilver)
    ++m_uNumTargetsSilver;
  else
    ++m_uNumTargetsBronze;
  TeamHoleData& data = m_TeamHoleData[CurrentTeam()];
  data.m_iHolePoints += points;
  data.m_iTurnPoints += points;
  Enqueue(award, at, points);
  return true;
}

RuvaScoringMan::eNotification RuvaScoringMan::GetPuttingDistanceNotification(float distance) {
  const uint32_t gameType = CommonGameData::GetRuvaGameType();
  // In these two game types distance does not matter and every putt gets the long award, 1000 in
  // the table.
  if (gameType == CommonGameData::kRuvaGameType_ChipIn || gameType == CommonGameData::kRuvaGameType_Targets)
    return kPuttingDistanceLong;
  // Both limits are inclusive: a putt of exactly kPuttShortDistance is still short.
  if (distance <= kPuttShortDistance) return kPuttingDistanceShort;
  if (distance <= kPuttMediumDistance) return kPuttingDistanceMedium;
  return kPuttingDistanceLong;
}

// ---- Turn hooks -------------------------------------------------------------

void RuvaScoringMan::TurnLogicPreTurn() {
  m_bStarted = 0;
  m_bHadBounced = 0;
  m_bPostTurnDone = 0;
  // Only the team about to play starts its turn total again; hole totals carry over from turn to
  // turn.
  m_TeamHoleData[CurrentTeam()].m_iTurnPoints = 0;
  // Entries not yet popped are lost for display, but their points are already in the totals.
  ClearQueue();
}

void RuvaScoringMan::TurnLogicBallTravelling() {
  // Waits until the queue has been emptied, so flight awards do not pile up behind others. The
  // start of the shot is not recorded either while something is queued.
  if (m_uNumNotifications != 0) return;
  IWeapons::RoundState round;
  if (!g_Weapons->GetShotRound(IWeapons::kShotRound_Active, round)) return;
  // The first sight of the round fixes where and when its flight is measured from.
  // TurnLogicPostTurn also needs this flag to know that a shot took place.
  if (!m_bStarted) {
    m_bStarted = 1;
    m_ReferencePosition = round.position;
    m_uReferenceTime = m_uCurrentTime;
  }
  if (round.enteredInteractiveObject || round.atRest) return;
  // Once the round has bounced, the reference follows it and the distance below is 0, so rolling
  // earns no flight award.
  if (round.numBounces > 0) m_ReferencePosition = round.position;
  const float dx = round.position.x - m_ReferencePosition.x;
  const float dy = round.position.y - m_ReferencePosition.y;
  const float dz = round.position.z - m_ReferencePosition.z;
  const float distanceSq = dx * dx + dy * dy + dz * dz;
  // Both limits must be passed. The distance is compared squared, which saves a root, and the
  // unsigned time difference stays right when the clock wraps.
  if (distanceSq <= kFlightMinDistanceSq || m_uCurrentTime - m_uReferenceTime <= kFlightIntervalMs) return;
  m_bHadBounced = round.numBounces > 0 ? 1 : 0;
  const uint32_t quality = EventsManager::c_pTheInstance ? EventsManager::c_pTheInstance->GetShotQuality(0)
                                                         : (uint32_t)EventsManager::kShotQuality_UnKnown;
  if (quality == EventsManager::kShotQuality_Overdrive)
    PushNotification(kBallInFlightPointsOverdriveShot, &round.position);
  else if (quality == EventsManager::kShotQuality_Good)
    PushNotification(kBallInFlightPointsGoodShot, &round.position);
  else if (quality == EventsManager::kShotQuality_UnKnown)
    g_PlobsVAZ_LogContext.Error().PrintF(
        "RuvaScoringMan::TurnLogicBallTravelling - kShotQuality_UnKnown something bad\n");
  // Only the time starts afresh; the position stays, so later awards in the same flight still
  // measure from the start point.
  m_uReferenceTime = m_uCurrentTime;
}

void RuvaScoringMan::TurnLogicPostTurn() {
  // Repeated calls within a turn do nothing until TurnLogicPreTurn clears the flag, so a target is
  // paid at most once from here.
  if (m_bPostTurnDone) return;
  m_bPostTurnDone = 1;
  if (CommonGameData::GetRuvaGameType() != CommonGameData::kRuvaGameType_Targets || !m_bStarted) return;
  const uint32_t quality = EventsManager::c_pTheInstance ? EventsManager::c_pTheInstance->GetShotQuality(0)
                                                         : (uint32_t)EventsManager::kShotQuality_UnKnown;
  if (quality == EventsManager::kShotQuality_Mishit) return;
  // The kind serves only to pass the roll filter; the medal comes from the pixel distance or the
  // holed ball. A shot outside the bronze range gets nothing, as the result is not used.
  PushNotificationTargetChallenge(kBallRollDistanceShort, nullptr);
}

void RuvaScoringMan::TurnLogicPostHole() {
  const uint32_t team = CurrentTeam();
  const uint32_t result = EventsManager::GetParValue(g_InGame->GetNumTurns(team), CommonGameData::GetCurrentHolePar());
  int32_t bonus = 0;
  switch (result) {
    case EventsManager::kParResult_HoleInOne:
      bonus = 100000;
      break;
    case EventsManager::kParResult_Albatross:
      bonus = 75000;
      break;
    case EventsManager::kParResult_Eagle:
      bonus = 50000;
      break;
    case EventsManager::kParResult_Birdie:
      bonus = 25000;
      break;
    case EventsManager::kParResult_Par:
      bonus = 10000;
      break;
    default:
      break;
  }
  // The bonus is stored beside the hole points, not added to them, and is overwritten, so a second
  // call does not double it. A result worse than par stores 0.
  m_TeamHoleData[team].m_iHoleBonus = bonus;
  m_TeamHoleData[team].m_iReserved = 0;
}

// ---- Snapshot ---------------------------------------------------------------

uint32_t RuvaScoringMan::GetDataSize() { return kBlockSize + TaskObject::GetDataSize(); }

uint32_t RuvaScoringMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  for (const TeamHoleData& team : m_TeamHoleData) {
    n += out.PutS32(team.m_iHolePoints);
    n += out.PutS32(team.m_iTurnPoints);
    n += out.PutS32(team.m_iHoleBonus);
    n += out.PutS32(team.m_iReserved);
  }
  for (const sNotification& slot : m_Notifications) {
    n += out.PutU32(slot.m_eKind);
    n += out.PutFloat(slot.m_Position.x);
    n += out.PutFloat(slot.m_Position.y);
    n += out.PutFloat(slot.m_Position.z);
    n += out.PutS32(slot.m_iPoints);
    // A pointer would mean nothing after loading, so the kind stands in for the name and kNoName
    // for an empty one.
    n += out.PutU32(slot.m_pName && slot.m_pName[0] ? (uint32_t)slot.m_eKind : kNoName);
  }
  n += out.PutU8(m_uNumNotifications);
  n += out.PutU8(m_bStarted);
  n += out.PutU8(m_bHadBounced);
  n += out.PutU8(m_bPostTurnDone);
  n += out.PutFloat(m_ReferencePosition.x);
  n += out.PutFloat(m_ReferencePosition.y);
  n += out.PutFloat(m_ReferencePosition.z);
  n += out.PutU32(m_uReferenceTime);
  n += out.PutU8(m_uNumChipIns);
  n += out.PutU8(m_uNumBounces);
  n += out.PutU8(m_uNumTargetsBronze);
  n += out.PutU8(m_uNumTargetsSilver);
  n += out.PutU8(m_uNumTargetsGold);
  // Three zero bytes fill the five counters up to eight, which keeps the time that follows on a
  // multiple of four.
  for (int i = 0; i < 3; ++i) n += out.PutU8(0);
  n += out.PutU32(m_uCurrentTime);
  return n + TaskObject::SnapshotTo(out);
}

uint32_t RuvaScoringMan::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, in exactly the order SnapshotTo wrote it, so a refused
  // snapshot leaves this class's members as they were.
  TeamHoleData teams[kMaxTeams];
  sNotification slots[kMaxNotifications];
  uint32_t n = 0;
  const char* pBad = nullptr;
  for (TeamHoleData& team : teams) {
    n += in.GetS32(team.m_iHolePoints);
    n += in.GetS32(team.m_iTurnPoints);
    n += in.GetS32(team.m_iHoleBonus);
    n += in.GetS32(team.m_iReserved);
    // PushNotification holds hole points at 0 or above, so a negative total cannot be a valid
    // state.
    if (team.m_iHolePoints < 0) pBad = "negative hole points";
  }
  for (sNotification& slot : slots) {
    uint32_t kind = 0;
    uint32_t name = 0;
    n += in.GetU32(kind);
    n += in.GetFloat(slot.m_Position.x);
    n += in.GetFloat(slot.m_Position.y);
    n += in.GetFloat(slot.m_Position.z);
    n += in.GetS32(slot.m_iPoints);
    n += in.GetU32(name);
    if (kind >= kNumNotifications) {
      pBad = "notification kind";
      // Kind 0 keeps the name lookup below inside the table; the snapshot is refused anyway.
      kind = 0;
    } else if (name != kNoName && name != kind) {
      pBad = "notification name";
    }
    slot.m_eKind = (eNotification)kind;
    slot.m_pName = name == kNoName ? "" : g_NotificationNames[kind];
  }
  uint8_t bytes[4];
  for (uint8_t& b : bytes) n += in.GetU8(b);
  XVector3 reference;
  uint32_t referenceTime = 0;
  n += in.GetFloat(reference.x);
  n += in.GetFloat(reference.y);
  n += in.GetFloat(reference.z);
  n += in.GetU32(referenceTime);
  uint8_t counts[5];
  for (uint8_t& c : counts) n += in.GetU8(c);
  uint8_t padding[3];
  // The filler is not checked, but it must be read and counted so the time is taken from the right
  // place.
  for (uint8_t& p : padding) n += in.GetU8(p);
  uint32_t currentTime = 0;
  n += in.GetU32(currentTime);
  // A larger count would make PopNotification and Enqueue work with slots that do not exist. The
  // four bytes are the count, started, bounced and post-turn flags.
  if (bytes[0] > kMaxNotifications)
    pBad = "queue count";
  else if (bytes[1] > 1 || bytes[2] > 1 || bytes[3] > 1)
    pBad = "flag";
  // Reading goes on after a refusal, and pBad names the last problem found, not the first.
  if (pBad) {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaScoringMan: snapshot refused (%s)\n", pBad);
    in.Fail();
  }
  n += TaskObject::RestoreFrom(in);
  // A pass that only checks the data stops here too, with the byte count but no member of this
  // class changed.
  if (!in.IsApplying() || in.IsFailed()) return n;
  for (uint32_t i = 0; i < kMaxTeams; ++i) m_TeamHoleData[i] = teams[i];
  for (uint32_t i = 0; i < kMaxNotifications; ++i) m_Notifications[i] = slots[i];
  m_uNumNotifications = bytes[0];
  m_bStarted = bytes[1];
  m_bHadBounced = bytes[2];
  m_bPostTurnDone = bytes[3];
  m_ReferencePosition = reference;
  m_uReferenceTime = referenceTime;
  m_uNumChipIns = counts[0];
  m_uNumBounces = counts[1];
  m_uNumTargetsBronze = counts[2];
  m_uNumTargetsSilver = counts[3];
  m_uNumTargetsGold = counts[4];
  m_uCurrentTime = currentTime;
  return n;
}
