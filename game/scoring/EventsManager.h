// EventsManager: the per-team memory of what happened during the current
// shot and the current hole: how well the ball was struck, what it landed
// on, whether it went into water, which hazards and objects it set off,
// whether the shot was lucky or used after-touch, and the hole's par result
// once the ball drops. The swing, the rounds, the flag and the course
// objects report to it; the event banners, the golf scoring, the HUD's lie
// display and the scorecard screen read from it. It also rates the swing
// and turns the rating into a scoring notification, a creature sound and
// achievements. The in-game root creates it in golf games.
//
// Snapshot block (417 bytes, little-endian): the four team records of 104
// bytes, team 0 first, fields in the order of Record, then TaskObject's
// byte.
#pragma once

#include <cstdint>

#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(EventsManager);

class EventsManager : public BaseManager {
  ZYM_CLASS_EX(EventsManager, XEntityClass);

 public:
  static constexpr uint32_t kMaxTeams = 4;
  static constexpr uint32_t kEventNameSize = 32;
  static constexpr uint32_t kRecordSize = 104;
  static constexpr uint32_t kBlockSize = kMaxTeams * kRecordSize;

  enum eShotQuality : uint32_t {
    kShotQuality_UnKnown = 0,
    kShotQuality_Overdrive = 1,
    kShotQuality_Good = 2,
    kShotQuality_Mishit = 3,
  };

  // The outcome of a hole from the strokes taken and the par.
  enum eParResult : uint32_t {
    kParResult_None = 0,
    kParResult_HoleInOne = 1,
    kParResult_FiveUnder = 2,
    kParResult_FourUnder = 3,
    kParResult_Albatross = 4,
    kParResult_Eagle = 5,
    kParResult_Birdie = 6,
    kParResult_Par = 7,
    kParResult_Bogey = 8,
    kParResult_DoubleBogey = 9,
    kParResult_TripleBogey = 10,
    kParResult_FourOver = 11,
  };

  // Flag bits.
  enum eEventBit : uint32_t {
    kBit_Struck = 0,
    kBit_ShotFinished = 1,
    kBit_LuckyShot = 2,
    kBit_AfterTouched = 3,
    kBit_Water = 4,
    kBit_BlewUpSheep = 5,
    kBit_BlewUpCivilian = 6,
    kBit_AfterTouchedThisHole = 7,
    kBit_LuckyShotThisHole = 8,
    kNumBits = 9,
  };
  static constexpr uint32_t kShotBitsMask = 0x7f;
  static constexpr uint32_t kHoleBitsMask = 0x180;

  // Surface kinds (the collision type's landscape type).
  static constexpr uint32_t kSurface_Green = 1;
  static constexpr uint32_t kSurface_None = 5;
  // Lie value of no landing yet.
  static constexpr uint32_t kNoLie = 5;
  static constexpr uint32_t kClubPutter = 3;
  static constexpr uint32_t kMaxClub = 4;
  // Creature sounds of an overdrive and a mishit swing.
  static constexpr uint32_t kOverdriveSound = 13;
  static constexpr uint32_t kMishitSound = 29;
  // Achievements of an overdrive swing and of after-touch.
  static constexpr uint32_t kAchievement_FeelThePower = 0;
  static constexpr uint32_t kAchievement_InASpin = 1;

  struct Record {
    uint32_t m_uFlags;
    // The course object event to show; cleared when shown.
    char m_GameEventName[kEventNameSize];
    uint32_t m_uObjectsHitShotFirst;
    uint32_t m_uObjectsHitShotSecond;
    // Landings on surface kind 5 in this hole.
    uint32_t m_uWaterLandings;
    float m_fShotPower;
    uint32_t m_uShotQuality;
    uint32_t m_uParResult;
    // The club of the stroke that holed the ball.
    uint32_t m_uHolingClub;
    uint32_t m_uObjectsHitHoleSecond;
    uint32_t m_uObjectsHitHoleFirst;
    // Par result of the strokes taken when a shot first ended on the green.
    uint32_t m_uGreenParResult;
    uint32_t m_uLastSurface;
    // 0 until the lie value first changes during the shot, then 1 when it
    // went up, 2 when it went down.
    uint32_t m_uLieChange;
    uint32_t m_uLieValue;
    uint32_t m_uStartLieValue;
    uint32_t m_uStartSurface;
    // The surface last reported as new land at a shot start.
    uint32_t m_uReportedSurface;
    // Launch point to resting point of the last finished shot.
    float m_fFlightDistance;
  };

  static EventsManager* c_pTheInstance;

  // Sets the instance pointer; the destruction at the last release clears
  // it.
  EventsManager();
  ~EventsManager() override;

  // ---- Task operations -------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Checks every name's terminator and every quality, par result, surface,
  // lie change, club and flag word before storing anything.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  // Every method taking a team ignores (with a log line) a team outside 0
  // to 3; readers then answer 0 or false.

  // ---- Shots and holes -------------------------------------------------
  void ResetShotData(uint32_t team);
  void ResetHoleData();
  void Set(uint32_t team, uint32_t bit, bool on);
  bool IsSet(uint32_t team, uint32_t bit) const;
  // Rates the swing's output power: above 1 overdrive, above 0.75 good,
  // otherwise mishit; pushes its notification and plays its sound.
  uint32_t SetShotQuality(uint32_t team, float power);
  uint32_t GetShotQuality(uint32_t team) const;
  uint32_t GetParResult(uint32_t team) const;
  void RoundLandedOn(uint32_t team, uint32_t kind, uint32_t value);
  void ObjectHit(uint32_t team, bool flag);
  void SetBlewUpSheep(uint32_t team);
  void SetBlewUpCivilian(uint32_t team);
  void SetLuckyShot(uint32_t team, bool on);
  void SetAfterTouched(uint32_t team, bool on);
  // Names of 32 characters or more are cut to 31.
  void SetGameEventZymName(uint32_t team, const char* pName);
  void ShotFinished(uint32_t team);
  // The ball was holed: ends the shot and records the par result and the
  // club; returns the par result.
  uint32_t SetParInformation(uint32_t team, uint32_t club, uint32_t strokes, uint32_t par);
  static uint32_t GetParValue(uint32_t strokes, uint32_t par);
  // The par result the current creature's team's strokes so far would give
  // on the current hole; 0 without a current creature.
  uint32_t GetPredictedPar() const;
  // The surface under the creature (at shot start) or the round, or 5 when
  // it is the one last reported at a shot start.
  uint32_t GetNewLandShotStartedOn(uint32_t team, bool atShotStart);

  // ---- Reading ---------------------------------------------------------
  // The team's record (team 0's for a team outside 0 to 3).
  const Record& GetRecord(uint32_t team) const { return m_Records[team < kMaxTeams ? team : 0]; }
  // The event name has been shown.
  void ClearGameEventName(uint32_t team);

 private:
  bool CheckTeam(uint32_t team, const char* pCaller) const;
  void ClearRecord(Record& record);
  // Plays the numbered sound on the current creature, if there is one.
  static void PlayGolferSound(uint32_t sound);

  Record m_Records[kMaxTeams];
};
