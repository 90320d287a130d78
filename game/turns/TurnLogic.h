// TurnLogic: the turn state machine that drives every turn of a game (in
// golf every stroke of a hole). This class owns the machine's data, its
// state table, the turn timer and round time with the countdown sounds, the
// wind, and the start of each turn: the game's set-up, the wait for the
// briefing and the hole's fly-over, the pre-turn with crates and wind and
// the next creature, sudden death, the hot seat with the tee club and
// facing, the entry into the turn, the turn in play with the player's
// input (TurnLogicPlay.cpp), and the end of the turn with damage, deaths,
// the golfer's next position and the win conditions (TurnLogicTurnEnd.cpp).
// The end of the game is in TurnLogicEnd.cpp; the replay decision of state
// 13 and its step machine are in TurnLogicReplay.cpp.
//
// Snapshot block (157 bytes, little-endian): main state, sub-state, damage
// step, last update time, reserved, wind, reserved, round time, own and
// other damage, turn timer, player id, creature index, first newly killed,
// turn counter, idle time, impatience time, the virtual pad (56 bytes:
// eleven words, six axes, mouse x and y, mouse dx and dy), settle
// deadline, turns since the last crate, drowned other and own, true round
// time, collision areas of the hole, challenge stage, flags, then
// TaskObject's byte.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "input/GamePad.h"
#include "tasks/BaseEntity.h"
#include "tasks/DataSnapshot.h"

ZYM_DECLARE_CLASS(TurnLogic);

class BaseSound;
class Plob;
class Round;

class TurnLogic : public BaseEntity {
  ZYM_CLASS_EX(TurnLogic, XEntityClass);

 public:
  enum eMainState : uint32_t {
    None = 0,
    BeginGamePending = 1,
    BeginGame = 2,
    PreTurn = 3,
    HotSeat = 4,
    InTurn = 5,
    Targeting = 6,
    UsingWeapon = 7,
    RetreatTime = 8,
    ApplyingWeapon = 9,
    EndingTurn = 10,
    ApplyingDamage1 = 11,
    WaitReactions = 12,
    Replay = 13,
    RaisingWater = 14,
    ApplyingDamage2 = 15,
    SpecialEvent = 16,
    Settle = 17,
    ApplyingDamage3 = 18,
    PostTurn = 19,
    EndingGame1 = 20,
    EndingGame2 = 21,
    // The state is named apart from ExitRound(), which it leads to.
    ExitingRound = 22,
    StartEvents = 24,
    EndEvents = 25,
  };

  // Flags word.
  static constexpr uint32_t kFlagWeaponsPanel = 0x1;
  static constexpr uint32_t kFlagBoredSpeech = 0x4;
  static constexpr uint32_t kFlag15SecondSpeech = 0x8;
  static constexpr uint32_t kFlag5SecondSpeech = 0x10;
  static constexpr uint32_t kFlagCountdownLoop = 0x20;
  static constexpr uint32_t kFlagCountdownTick = 0x40;
  static constexpr uint32_t kFlagIdle2Seconds = 0x100;
  static constexpr uint32_t kFlagSuddenDeath = 0x200;
  static constexpr uint32_t kFlagTargetPending = 0x400;
  static constexpr uint32_t kFlagUntimed = 0x800;
  static constexpr uint32_t kFlagWeaponUsed = 0x1000;
  static constexpr uint32_t kFlagHalfTime = 0x2000;
  static constexpr uint32_t kFlagDeathStarted = 0x4000;
  static constexpr uint32_t kFlagDeathEventSent = 0x8000;
  static constexpr uint32_t kFlagHudPushed = 0x10000;
  static constexpr uint32_t kFlagFirstTurnTeam0 = 0x20000;
  static constexpr uint32_t kFlagFirstTurnAll = 0x1E0000;
  static constexpr uint32_t kFlagPlobSwitch = 0x200000;
  static constexpr uint32_t kFlagNoTurnYet = 0x400000;

  // HUD components.
  enum : uint32_t {
    kHudTimer = 0,
    kHudWind = 1,
    kHudTracker = 2,
    kHudReticle = 3,
    kHudWeaponIcon = 4,
    kHudNameTag1 = 5,
    kHudNameTag2 = 6,
    kHudCommentary = 8,
    kHudComponent9 = 9,
    kHudPowerBar = 11,
    kHudBallControl = 12,
    kHudHoleInfo = 13,
    kHudClubBag = 14,
    kHudScore = 15,
    kHudHelp = 16,
    kHudHotSeatBanner = 17,
    kHudReplayPrompt = 18,
  };

  // Clubs of the weapon manager.
  enum : uint32_t { kClubDriver = 0, kClubIron = 1, kClubSandWedge = 2, kClubPutter = 3, kClubNone = 4 };

  static constexpr uint32_t kRecordSize = 156;
  static constexpr uint32_t kStep = 16;
  // The countdown and wind sounds: bank, index.
  static constexpr uint32_t kTimerBank = 18;
  static constexpr uint32_t kCountdownLoopSound = 47;
  static constexpr uint32_t kCountdownTickSound = 76;
  static constexpr uint32_t kWindBank = 19;
  static constexpr uint32_t kLightWindSound = 114;
  static constexpr uint32_t kStrongWindSound = 115;
  // The Steam statistic of survival theme 0; the other themes follow it.
  static constexpr uint32_t kSurvivalStatBase = 25;
  // What GetCurrentTimer reports for untimed turns of golf types 0 to 2.
  static constexpr float kUntimed = 99999.0f;
  // Keepie-uppies turns last this many seconds.
  static constexpr uint32_t kKeepieUppiesTurnTime = 255;
  // The weapon ids SelectAvailableWeapon may not take, and skip go.
  static constexpr uint32_t kNumWeaponIds = 50;
  static constexpr uint32_t kSkipGo = 42;

  static TurnLogic* c_pTheInstance;

  TurnLogic();
  ~TurnLogic() override;

  // ---- Task operations -------------------------------------------------
  // Sets the game up: the team logic, the intro camera in golf, the round
  // time, the sounds; state BeginGamePending.
  void Initialize() override;
  // The briefing pop-up goes with the turn logic.
  void CleanUp() override { HideBriefingBox(); }
  // Records the time, runs a replay step, dispatches on the main state;
  // returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Reads the physical pad and hands the input to the turn's states.
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Snapshots come from peers: a main state outside the table (23 or above
  // 25), a damage step other than 2, 3 or 5, or a creature index outside
  // -1 to 15 fails the reader (logged); values are stored only on the
  // applying pass.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // When the restored flags say no turn has started, the bonus scores go.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  // 157.
  uint32_t GetDataSize() override;

  // ---- Turn start --------------------------------------------------------
  void StartMain_BeginGame();
  void UpdateMain_BeginGame();
  void StartMain_PreTurn();
  void UpdateMain_PreTurn();
  // Golf: the hole's wind strength and direction.
  void SetupWind();
  // Other games: the scheme's wind speed and direction.
  void SetupSchemeWind();
  void ActivateSuddenDeath();
  void StartMain_HotSeat();
  void UpdateMain_HotSeat();
  void SelectAvailableWeapon();
  // The random crates of a pre-turn.
  void DropRandomCrates();
  // The golf tunable time of a challenge from the game data: chip-in's
  // initial time in seconds, the score time limit of skill shot, time
  // attack and targets in ms; 0 for any other golf type or without game
  // data.
  static uint32_t ChallengeTime(uint32_t golfType);
  // The default club (0 to 4) and the surface kind (1 the green) of the
  // course's collision type under the creature; 4, no club, and 0,
  // fairway, without a creature, a collision manager or a course.
  static uint32_t SurfaceDefaultClub(const Plob* pPlob);
  static uint32_t SurfaceKind(const Plob* pPlob);
  void StartMain_InTurn_Once_Only();
  void StartMain_InTurn();

  // ---- The turn in play ----------------------------------------------------
  // The quick keys' weapon rows, -1 ending a row.
  static constexpr uint32_t kNumQuickKeyRows = 12;
  static constexpr uint32_t kQuickKeyRowLength = 5;
  static const int32_t iMappedQuickKeys[kNumQuickKeyRows][kQuickKeyRowLength];
  // The camera's target, following and look point become the creature's
  // (not for a phantom, nor while it places a girder or calls a strike).
  void TrackCurrentPlob();
  // Creature and timer feedback shared by states 5 to 9; may end the turn.
  void UpdateMain_TurnCommon();
  void UpdateMain_InTurn();
  void UpdateMain_Targeting();
  void UpdateMain_UsingWeapon();
  void StartMain_UsingWeapon();
  void StartMain_RetreatTime();
  void UpdateMain_RetreatTime();
  void UpdateMain_ApplyingWeapon();
  // Keys 10 and 11 cycle through their row of weapons.
  void HandleQuickKeyPress(uint32_t key);
  void WeaponChangedViaQuickKey();
  // The golf bag: mode 0 clubs, 2 utilities.
  void OpenWeaponsPanel(uint32_t mode = 0);
  void CloseWeaponsPanel();
  bool IsWeaponsPanelOpen() const { return (m_uFlags & kFlagWeaponsPanel) != 0; }
  bool IsReplayRequested() const { return m_bReplayRequested != 0; }
  bool IsBriefingBoxActive() const { return m_bBriefingBoxActive != 0; }
  uint32_t GetMainState() const { return m_eMainState; }
  // The input mask the creature and the held weapon read: a mask with bit 0
  // as it is; otherwise live input (bit 0 clear) in states 5, 7 and 8, in
  // state 10 of untimed turns (not in sub-state 3) and of chip-in.
  uint32_t CreatureMask(uint32_t mask) const;

  // ---- The end of the turn -------------------------------------------------
  void StartMain_EndingTurn();
  void UpdateMain_EndingTurn();
  // One step of the damage machine; true when it is done.
  bool UpdateSub_ApplyingDamage();
  void UpdateMain_ApplyingDamage1();
  void UpdateMain_WaitReactions();
  void StartMain_RaisingWater();
  void UpdateMain_ApplyingDamage2();
  void CheckForHalfTime();
  void UpdateMain_ApplyingDamage3();
  void UpdateMain_EndEvents();
  void StartMain_PostTurn();
  void UpdateMain_PostTurn();
  // Where the next stroke is played from: the ball, the mine or the
  // active checkpoint; the golfer walks there or teleports.
  void UpdatePlobGolferPosition();
  // The golfer's next position: the ball while it is in play and not in
  // the water, else the mine in play, else the active checkpoint's ground
  // position (pCheckpoint, null for none); false when there is none.
  static bool ChooseGolferTarget(const Round* pBall, const Round* pMine, const XVector3* pCheckpoint, XVector3& out);
  // Targets: after turn n the golfer teleports to waypoint n - 1.
  void UpdatePlobGolferPositionTarget();
  // Chip-in: extra time for a holed ball or one on the green, and the
  // next waypoint.
  void UpdatePlobGolferPositionSurvival();
  // Chip-in's extra seconds from the game data, for a ball on the green
  // (bGreen) or for a holed one; 0 without game data.
  static float ChipInExtraTime(bool bGreen);
  // True when the game is over; with bEnd the end of the game starts.
  bool ProcessWinCondition(bool bEnd);
  // The world position of a hole waypoint; false without a landscape or
  // for a waypoint the hole lacks.
  static bool GetWaypointPosition(uint32_t waypoint, XVector3& out);

  // ---- Timers and sounds -------------------------------------------------
  // The turn timer and round time of one update.
  void UpdateCurrentTimer();
  // The warnings and ticks of one update.
  void PlayCountdownTimerSounds();
  // 99999 for untimed golf types 0 to 2, else turn timer / 1000 + 1.
  float GetCurrentTimer() const;
  // Seconds as the turn timer (see the .cpp).
  void SetTurnTimerSeconds(uint32_t seconds);
  // The wind loops after the wind's strength.
  void UpdateWindSound();
  // 0 to 4, by the wind's strength.
  static uint32_t WindSoundLevel(float wind);
  void StopCountdownTimerSounds();
  void DisenpushifyHudState();
  void AddPlobDamage(int32_t amount, bool bOwn);
  void RestartPlobNames();
  void ResetTrueCurrentRoundTime() { m_fTrueRoundTime = 0.0f; }
  bool IsUntimed() const { return (m_uFlags & kFlagUntimed) != 0; }
  bool IsSuddenDeath() const { return (m_uFlags & kFlagSuddenDeath) != 0; }
  float GetWind() const { return m_fWind; }
  void SetWind(float wind) { m_fWind = wind; }
  BaseSound* GetSound(uint32_t i) const { return i < 4 ? m_pSounds[i].Get() : nullptr; }
  uint32_t GetTicksPlayed() const { return m_uTicksPlayed; }
  bool GetNameTag(uint32_t i) const { return i < 2 && m_bNameTags[i] != 0; }

  // ---- The replay ---------------------------------------------------------
  // State 13: with replay step 0 decides whether the turn just played is
  // replayed (a club was used, golf types 0 to 2, the player asked for it;
  // never in single-player modes other than 8, nor once the game is quit,
  // in a network match, in survival or with the no-replay flag): then the
  // step machine starts, otherwise EndReplay. With step 5 (the replayed
  // turn is back in state 13) the step machine moves on to step 6. While
  // no step machine is registered no replay starts.
  void UpdateMain_Replay();
  // Golf: the replay prompt goes and the request is cleared; once no event
  // banner runs, the shot is reported finished (unless the ball is in the
  // hole) and state 25 follows. Other games: the rising water, unless the
  // game is won.
  void EndReplay();
  // One step of the running replay (replay step 1 to 8, run before the
  // state dispatch): the game saved, the turn's start restored and its
  // recorded pads played back slowed down behind the letterbox, then the
  // saved game restored. A skip button on any pad ends the playback early.
  void UpdateReplay();
  // The human side was wiped out: the game goes back to its first
  // snapshot and records afresh.
  void StartMain_RestartGame();

  // ---- The briefing box -------------------------------------------------
  // The single-player briefing (with the puzzle's tip) in the "BriefingBox"
  // pop-up, replacing an earlier one; time attack looks at the exit point.
  void ShowBriefingBox();
  // The pop-up closed; the box stays active (the pause menu shows it again).
  void HideBriefingBox();
  bool BriefingBoxActive() const { return m_bBriefingBoxActive != 0; }
  bool BriefingBoxVisible() const { return m_pBriefingPopup != nullptr; }
  // The tip level of the puzzle's attempts so far: 2 above 9, 1 above 4,
  // 0 from 1, none (-1) before the first.
  static int32_t PuzzleTipLevel(uint32_t attempts);
  // The whole-game save kept around a replay.
  const DataSnapshot& GetReplaySave() const { return m_ReplaySave; }
  uint32_t GetReplayStep() const { return m_uReplayStep; }

  // ---- Survival waves -----------------------------------------------------
  // Every dead computer creature comes back as the next wave (scoring the
  // speed of each kill while a person plays), then the kill-streak,
  // first-blood, punch and survival-time announcements and the current
  // score are shown.
  void RespawnAIPlobs();
  // One dead computer creature by team 0's kills so far: a kill-count
  // announcement instead of a return on the 10th, 20th and 30th kill,
  // otherwise a return by teleport, stronger and with a tougher computer
  // character as the kills grow; the ultra-damage announcement at 1000.
  void DoSurvivalUpdate(Plob* pPlob, uint32_t index);

  // ---- End of the game ----------------------------------------------------
  // The scorecard's choices, read back when the round is left.
  enum : uint32_t {
    kChoiceNextOrDecline = 1,
    kChoiceLeaveCourse = 2,
    kChoiceAcceptChallenge = 3,
    kChoiceNextAfterChallenge = 4,
    kChoiceReplayStandard = 5,
    kChoiceRetry = 6,
  };
  // The game is over: the countdown sounds stop and, unless the game is
  // already ending (states 20 and 21), state 20 with the match tallies and
  // the profile's team records updated, the HUD off, the wind loops
  // stopped and the network round left.
  void StartMain_EndingGame1();
  // State 20: the team logic's medals of the round, then
  // StartMain_EndingGame2.
  void UpdateMain_EndingGame1();
  // Nothing in a tutorial or without team logic. For each team: the
  // in-game root's tally of its slot (played, won or drawn, creatures
  // killed and lost) and, outside scheme game type 2, the records of the
  // profile's human team of the same ident, saved.
  static void EndingGameUpdateTeamData();
  // State 21: a quit game leaves at once; otherwise network play, then by
  // the kind of game the score card, hole progress and trophies and the
  // scorecard, or the results screen or the single-player summary.
  void StartMain_EndingGame2();
  // The screens' callbacks. OnContinue leaves at once outside single-player
  // modes; otherwise it, and the scorecard's two, save the profile and
  // move to state 22.
  void OnContinue();
  void OnLeaveCourse();
  void OnNextHole();
  // State 22: once the profile save is no longer busy, ExitRound, once.
  void UpdateMain_ExitRound();
  // Without a scorecard nothing; otherwise the scorecard's choice sets the
  // return screen and the sound-bank freeze and asks the game flow for the
  // front end, and (unless the player quit) the scorecard is popped.
  void ExitRound();
  // The credits of a won single-player level, added to the profile.
  static void AwardSinglePlayerCredits();
  // The current level of the single-player mode marked completed.
  static void UnlockNextSinglePlayerLevel();
  // The return screen a scorecard choice gives the front end (0 keeps the
  // one set) and whether the sound banks stay loaded for the next game;
  // false for a choice that leaves nothing.
  static bool GetChoiceReturn(uint32_t choice, uint32_t& screen, bool& bFreeze);

 private:
  // The golf hole's share of StartMain_EndingGame2: scoring, card 11, hole
  // progress and trophies by the golf game type, then the scorecard.
  void FinishRuvaHole();

 public:
  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_eMainState = None;
  uint32_t m_uSubState = 0;
  uint32_t m_uDamageStep = 3;
  uint32_t m_uLastTime = 0;
  uint32_t m_uReserved1 = 0;
  float m_fWind = 0.0f;
  uint32_t m_uReserved2 = 0;
  float m_fRoundTime = 300000.0f;
  int32_t m_iOwnDamage = 0;
  int32_t m_iOtherDamage = 0;
  uint32_t m_uTurnTimer = 0;
  uint32_t m_uPlayerId = 0;
  int32_t m_iCurrentPlob = -1;
  int32_t m_iFirstNewlyKilled = -1;
  uint32_t m_uTurnCounter = 0;
  uint32_t m_uIdleTime = 0;
  uint32_t m_uImpatienceTime = 0;
  GamePad m_VirtualPad;
  uint32_t m_uSettleDeadline = 0;
  uint32_t m_uTurnsSinceCrate = 0;
  uint32_t m_uDrownedOther = 0;
  uint32_t m_uDrownedOwn = 0;
  float m_fTrueRoundTime = -1.0f;
  uint32_t m_uCollisionAreas = 0;
  int32_t m_iChallengeStage = -1;
  uint32_t m_uFlags = 0;

  // ---- Not in the snapshot -----------------------------------------------
  GamePad m_PhysicalPad;
  uint32_t m_uReplayStep = 0;
  uint8_t m_bBriefingBoxActive = 0;
  uint8_t m_bNoReplay = 0;
  uint8_t m_bReplayRequested = 0;
  float m_fReserved = 0.0f;
  uint32_t m_uTicksPlayed = 0;
  uint8_t m_bNameTags[2] = {0, 0};
  uint32_t m_uNextCrateCommentary = 0;
  uint8_t m_bSurvivalAnnounced[4] = {0, 0, 0, 0};
  // The replay's save of the game, and the briefing pop-up (null: none).
  DataSnapshot m_ReplaySave;
  TaskObject* m_pBriefingPopup = nullptr;

 private:
  enum : uint32_t { kSoundCountdownLoop = 0, kSoundCountdownTick = 1, kSoundLightWind = 2, kSoundStrongWind = 3 };
  // The current creature of the creature manager, or null.
  Plob* CurrentPlob() const;
  void HotSeatClubAndFacing(Plob* pPlob);
  // Counts anew the creatures drowned this round, on the current team's
  // side (its allied group) and on the other side.
  void CountDrowned();
  // Turns become untimed: flag, timer 1, round time 1.0, the HUD timer off.
  void MakeUntimed();
  // The turn timer has run out: 0, except in chip-in while round time
  // remains.
  bool HasTurnTimerRunOut() const;
  // Whether any creature in play has damage still to apply.
  static bool AnyPlobHasPendingDamage();
  // A following camera stops; its offset is reset when it was following
  // (bResetAlways) or when the creature is off screen.
  void StopFollowing(bool bResetAlways);
  // The challenge timers of one update: team timer, turn timer, sounds.
  void RunChallengeTimers();
  // The creature (when there is one) says the speech from its own bank,
  // not forced, under the creatures' speech rules.
  static void Say(Plob* pPlob, uint32_t speech);
  // The same from a speech list of that one entry: the list's pick is
  // drawn from the logic stream first, as for every speech list.
  static void SayFromList(Plob* pPlob, uint32_t speech);
  // A speech of the current creature's enemy.
  void EnemySpeech(uint32_t speech);
  // The golfer is sent to the position by the emergency teleport.
  void TeleportGolfer(Plob* pPlob, const XVector3& target);
  // The win-condition test of the table; bGoal tells whether the goal (not
  // the timer) ended the game.
  bool TestWinCondition(uint32_t condition, bool& bGoal);
  // ProcessInput's steps after the pads are read.
  void ProcessCreatureSwitch();
  bool ProcessPanelAndCursor(uint32_t time, uint32_t mask, uint32_t player);
  void ProcessFuseKeys();
  // One more attempt of the profile's current puzzle.
  void CountPuzzleAttempt();

  ZymPtr<BaseSound> m_pSounds[4];
};
