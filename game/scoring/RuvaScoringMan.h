// RuvaScoringMan: the points of the golf games other than the standard
// hot-seat game. It keeps points per team and per hole, adds a bonus for
// the hole's par result, and queues each award as a notification the HUD's
// score display takes one at a time. In the targets challenge it turns the
// end of a shot into a gold, silver or bronze award by the ball's distance
// to the flag; in the standard game it awards nothing and only hands the
// shots that end in water, out of bounds or in a sheep to the team logic as
// forfeited shots. The in-game root creates it in every golf game.
//
// Snapshot block (193 bytes, little-endian): the four team records (4 x 4
// i32), the four notification slots (kind u32, position 3 x f32, points
// i32, name reference u32), the queue count, the started, had-bounced and
// post-turn flags (u8 each), the reference position (3 x f32), the
// reference time, the chip-in, bounce and targets bronze, silver and gold
// counts (u8 each), three bytes of padding, the current logic time, then
// TaskObject's byte.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(RuvaScoringMan);

class RuvaScoringMan : public BaseManager {
  ZYM_CLASS_EX(RuvaScoringMan, XEntityClass);

 public:
  enum eNotification : uint32_t {
    kNotificationInvalid = 0,
    kShotTakenOverdriveShot = 1,
    kShotTakenGoodShot = 2,
    kShotTakenMishitShot = 3,
    kBallInFlightPointsGoodShot = 4,
    kBallInFlightPointsOverdriveShot = 5,
    kBallRollDistanceShort = 6,
    kBallRollDistanceMedium = 7,
    kBallRollDistanceLong = 8,
    kOutcomeGreen = 9,
    kOutcomeFairway = 10,
    kOutcomeStone = 11,
    kOutcomeRough = 12,
    kOutcomeSand = 13,
    kOutcomeWaterHazard = 14,
    kOutcomeOutOfBounds = 15,
    kInteractiveObjActivateGold = 16,
    kInteractiveObjActivateSilver = 17,
    kInteractiveObjActivateBronze = 18,
    kCollectedCoin = 19,
    kCollectedCoinGhost = 20,
    kDestructibleBoulder = 21,
    kPowerSwitch = 22,
    kEventSheepBatGold = 23,
    kEventSheepBatSilver = 24,
    kEventSheepBatBronze = 25,
    kEventSheepEatBall = 26,
    kPuttingDistanceShort = 27,
    kPuttingDistanceMedium = 28,
    kPuttingDistanceLong = 29,
    kTargetGold = 30,
    kTargetSilver = 31,
    kTargetBronze = 32,
    kNumNotifications = 33,
  };

  struct sNotification {
    eNotification m_eKind;
    XVector3 m_Position;
    int32_t m_iPoints;
    // The kind's name from g_NotificationNames, or "" for an empty slot.
    const char* m_pName;
  };

  struct TeamHoleData {
    // Points of the hole so far; never below 0.
    int32_t m_iHolePoints;
    // Points awarded during the current turn of the team.
    int32_t m_iTurnPoints;
    // Bonus for the hole's par result, written at the end of the hole.
    int32_t m_iHoleBonus;
    // Set to 0 at the end of the hole; nothing else writes it.
    int32_t m_iReserved;
  };

  static constexpr uint32_t kMaxTeams = 4;
  static constexpr uint32_t kMaxNotifications = 4;
  static constexpr uint32_t kBlockSize = 192;
  // Name reference of an empty slot in the snapshot.
  static constexpr uint32_t kNoName = 0xFFFFFFFFu;
  // Distances (landscape pixels) below which the targets award is gold,
  // silver and bronze.
  static constexpr int32_t kTargetGoldPixels = 50;
  static constexpr int32_t kTargetSilverPixels = 200;
  static constexpr int32_t kTargetBronzePixels = 500;
  static constexpr int32_t kTargetHoledPoints = 2000;
  // Creature-to-flag distances of the putting awards.
  static constexpr float kPuttShortDistance = 80.0f;
  static constexpr float kPuttMediumDistance = 150.0f;
  // Points in flight: one award per interval once the ball is this far
  // (squared units) from where it was launched or last bounced.
  static constexpr float kFlightMinDistanceSq = 900.0f;
  static constexpr uint32_t kFlightIntervalMs = 450;

  static const int32_t g_FlatNotificationScores[kNumNotifications];
  static const char* const g_NotificationNames[kNumNotifications];

  static RuvaScoringMan* c_pTheInstance;

  // Sets the instance pointer; the destruction at the last release clears
  // it.
  RuvaScoringMan();
  ~RuvaScoringMan() override;

  // ---- Task operations -------------------------------------------------
  void Initialize() override;
  // Stores the time as the current logic time.
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Checks the queue count, every slot's kind and name, the flags and the
  // counts before storing anything.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  // ---- Awards ----------------------------------------------------------
  // Awards a notification of the kind at the position (the zero vector
  // when null). Ignored during a replay; in the standard game only the
  // forfeit kinds count, as forfeited shots. When the queue is full the
  // points are still awarded and the notification is dropped with a log
  // line.
  void PushNotification(uint32_t kind, const XVector3* pPosition = nullptr);
  // False when the queue is empty (out is left alone); otherwise takes the
  // oldest notification into out.
  bool PopNotification(sNotification& out);
  // The targets challenge award for kinds 6 to 8; false when the kind is
  // another, there is no flag, the ball is 500 pixels or more from it, or
  // nothing is in play and the ball is not in the hole.
  bool PushNotificationTargetChallenge(uint32_t kind, const XVector3* pPosition);
  // The putting award kind for a ball holed with the creature the distance
  // from the flag: 27 up to 80 units, 28 up to 150, 29 beyond, and 29 for
  // every holing in the chip-in and targets challenges.
  static eNotification GetPuttingDistanceNotification(float distance);

  // ---- Turn hooks (the turn logic's order within a turn) ---------------
  void TurnLogicPreTurn();
  void TurnLogicBallTravelling();
  void TurnLogicPostTurn();
  void TurnLogicPostHole();

  // ---- Reading ---------------------------------------------------------
  // The record of the current creature's team (team 0 without one).
  const TeamHoleData& TeamHoleDataRead() const;
  const TeamHoleData& GetTeamHoleData(uint32_t team) const { return m_TeamHoleData[team < kMaxTeams ? team : 0]; }
  uint32_t GetNumNotifications() const { return m_uNumNotifications; }
  uint8_t GetNumChipIns() const { return m_uNumChipIns; }
  uint8_t GetNumBounces() const { return m_uNumBounces; }
  // The projectile round counts each bounce of the ball.
  void IncNumBounces() { ++m_uNumBounces; }
  uint8_t GetNumTargetsBronze() const { return m_uNumTargetsBronze; }
  uint8_t GetNumTargetsSilver() const { return m_uNumTargetsSilver; }
  uint8_t GetNumTargetsGold() const { return m_uNumTargetsGold; }

 private:
  static bool IsForfeitKind(uint32_t kind);
  static uint32_t CurrentTeam();
  // Puts a filled slot at the end of the queue; false (with a log line)
  // when the queue is full.
  bool Enqueue(eNotification kind, const XVector3& position, int32_t points);
  void ClearQueue();

  TeamHoleData m_TeamHoleData[kMaxTeams];
  sNotification m_Notifications[kMaxNotifications];
  uint8_t m_uNumNotifications;
  uint8_t m_bStarted;
  uint8_t m_bHadBounced;
  uint8_t m_bPostTurnDone;
  XVector3 m_ReferencePosition;
  uint32_t m_uReferenceTime;
  uint8_t m_uNumChipIns;
  uint8_t m_uNumBounces;
  uint8_t m_uNumTargetsBronze;
  uint8_t m_uNumTargetsSilver;
  uint8_t m_uNumTargetsGold;
  uint32_t m_uCurrentTime;
};
