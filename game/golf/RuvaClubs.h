// RuvaClubs: the golf clubs and tunables the weapon manager keeps: the
// club in hand, the four club records (driver, iron, sand wedge, putter)
// with their meters, the aim angle last used and the camera zoom level of
// each club, and the golf tunables that are not per club (the driver's
// factor off the tee, the aftertouch limits and the six golf utilities'
// strengths and durations). Built-in defaults, then "Ruva.txt" over them,
// then the clubs the team of the golfer chose from the club catalogue
// modify them; again before every turn, so the modifiers never compound.
#pragma once

#include <cstdint>

#include "golf/ClubRecord.h"

class ParserMan;

class RuvaClubs {
 public:
  // Clubs 0 driver, 1 iron, 2 sand wedge, 3 putter; 4 none.
  static constexpr uint32_t kClubDriver = 0;
  static constexpr uint32_t kClubIron = 1;
  static constexpr uint32_t kClubSandWedge = 2;
  static constexpr uint32_t kClubPutter = 3;
  static constexpr uint32_t kClubNone = 4;
  static constexpr uint32_t kNumClubs = 4;
  static constexpr uint32_t kNumRuvaUtilities = 6;
  static constexpr int32_t kTweakFileId = 240;

  // The golf tunables that are not per club, with the values they have
  // before "Ruva.txt" is read.
  struct Tunables {
    float m_fDriverOffTee = 0.7f;
    float m_fAftertouchMaxQuadrants = 0.0f;
    float m_fAftertouchMaxForce = 0.0f;
    float m_fUtilityReverseGravity = 0.0f;
    float m_fUtilityHeavyBall = 0.0f;
    float m_fUtilityHeavyBallAirResistence = 1.0f;
    float m_fUtilityParachuteGravity = 0.0f;
    float m_fUtilityParachuteAirResistence = 1.0f;
    float m_fUtilityParachuteRestitution = 1.0f;
    float m_fUtilityParachuteAftertouch = 1.0f;
    float m_fUtilityWatchAftertouch = 1.0f;
    float m_fUtilityRubberBallRestitution = 1.0f;
    float m_fUtilityBlastShotPower = 1.0f;
    // Degrees.
    float m_fUtilityBlastShotAngle = 0.0f;
    // Seconds, except the blast shot's count of shots.
    float m_fUtilityTimeWatch = 10.0f;
    uint32_t m_uUtilityShotsBlastShot = 5;
    float m_fUtilityTimeParachute = 10.0f;
    float m_fUtilityTimeReverseGravity = 10.0f;
    float m_fUtilityTimeHeavyBall = 10.0f;
    float m_fUtilityTimeRubberBall = 10.0f;
  };

  // The clubs in play: the weapon manager's, while it exists.
  static RuvaClubs* c_pTheInstance;

  // Once per game: the tunables' defaults, the club records from defaults
  // and "Ruva.txt", and the modifiers of game slot 0's team.
  void Initialise();
  // The tunables' defaults.
  void InitTunables() { m_Tunables = Tunables(); }
  // The four club records from their defaults, then "Ruva.txt" over them
  // and over the tunables; the aim angles become the middles of the aim
  // ranges and the zoom levels 2, 1, 0, 0.
  void LoadRuvaTweaksDefault();
  // LoadRuvaTweaksDefault, then the catalogue clubs the team of the game
  // slot chose. A choice outside 0 to 4 is refused: entry 0 of that kind is
  // used and a warning logged.
  void ApplyRuvaTeamModifiers(uint32_t slot);

  // The text key of a club's name; null above the putter.
  static const char* GetClubTextID(uint32_t club);
  // The text key of golf utility kind 0 to 5.
  static const char* GetRuvaUtilityTextID(uint32_t kind);

  uint32_t GetCurrentClub() const { return m_uCurrentClub; }
  // Club 0 to 4.
  void SetCurrentClub(uint32_t club);
  // The record of club 0 to 3.
  ClubRecord& GetClub(uint32_t club);
  // The record of the club in hand, or null with none.
  ClubRecord* GetCurrentClubRecord();
  float GetClubAimAngle(uint32_t club) const;
  void SetClubAimAngle(uint32_t club, float degrees);
  uint32_t GetClubZoomLevel(uint32_t club) const;
  const Tunables& GetTunables() const { return m_Tunables; }

 private:
  void SetClubDefaults();
  void RegisterTweakTokens(ParserMan* pParser);
  void ApplyClubModifiers(uint32_t slot);

  uint32_t m_uCurrentClub = kClubNone;
  float m_fClubAimAngles[kNumClubs] = {};
  uint32_t m_uClubZoomLevels[kNumClubs] = {};
  ClubRecord m_Clubs[kNumClubs];
  Tunables m_Tunables;
};
