// ScorecardScreen: the front-end screen shown over the game when a golf hole
// ends, while the hole's scene stays loaded behind it. It runs the tally of
// the golf game type (the career tally, the challenge tally or the standings
// of a hot-seat match), then offers the ways on (the next hole, a retry or a
// replay, leaving the course, and after a career hole the golf challenge the
// hole unlocks) and keeps the player's choice as the exit choice that the
// turn logic turns into the front end's return screen. While it exists it
// holds one count of the networked match's lock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "frontend/FrontEndCallback.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class BaseMesh;
class BaseSound;
class GridList;
class LimitedSizeText;
class MenuBox;
class XBitmapInstance;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(ScorecardScreen);

class ScorecardScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(ScorecardScreen, XEntityClass);

 public:
  // What the player chose; the turn logic maps it onto a return screen.
  enum ExitChoice : int32_t {
    kExit_None = 0,
    kExit_NextHole = 1,
    kExit_LeaveCourse = 2,
    kExit_AcceptChallenge = 3,
    kExit_NextAfterChallenge = 4,
    kExit_ReplayStandard = 5,
    kExit_RetryHole = 6,
  };
  // Golf game types as this screen reads them; any other value is campaign
  // play (no tally).
  enum GolfType : uint32_t {
    kGolf_Campaign = 0,
    kGolf_Career = 1,
    kGolf_Standard = 2,
    kGolf_SkillShot = 3,
    kGolf_TimeAttack = 4,
    kGolf_ChipIn = 5,
    kGolf_Targets = 6,
    kGolf_KeepUps = 7,
  };
  // Pages.
  static constexpr uint32_t kPage_Tally = 0;
  static constexpr uint32_t kPage_Challenge = 1;

  static constexpr int32_t kLayoutFileIndex = 246;
  static constexpr int32_t kNoChallenge = -1;
  static constexpr uint32_t kNumChallengesSearched = 20;

  // Career tally steps: before the tally is built, the summary's step.
  static constexpr uint32_t kCareerStep_NotBuilt = 29;
  static constexpr uint32_t kCareerStep_Final = 28;
  // Challenge tally: the summary's step.
  static constexpr uint32_t kChallengeStep_Final = 9;

  static constexpr uint32_t kNumStatLines = 5;
  static constexpr uint32_t kNumObjectives = 4;
  static constexpr uint32_t kNumChallengeLines = 4;
  static constexpr uint32_t kMaxStandings = 4;
  static constexpr uint32_t kNumTrophies = 10;
  // The "HoleIcons" frame every objective icon starts with.
  static constexpr uint8_t kBlankIconFrame = 5;
  static constexpr uint32_t kLastCourse = 3;
  static constexpr uint32_t kLastHoleOfCourse = 17;

  // Scene layers.
  static constexpr uint8_t kGloomScene = 17;
  static constexpr uint8_t kIconScene = 23;
  static constexpr uint8_t kTallyScene = 24;
  static constexpr uint8_t kHoleNameScene = 25;
  static constexpr uint8_t kPromptScene = 33;

  static const XColor4ub kWhite;
  static const XColor4ub kBlack;
  static const XColor4ub kGold;
  static const XColor4ub kGrey;
  static const XColor4ub kAnswerHighlight;

  // One row of a hot-seat match's standings.
  struct PlayerStanding {
    XString m_Name;
    uint32_t m_uPlayerIndex = 0;
    int32_t m_iHoleDifference = 0;
    int32_t m_iTotalDifference = 0;
  };

  // Set by Initialize, cleared by the destructor.
  static ScorecardScreen* c_pTheInstance;

  // Enters the match lock.
  ScorecardScreen();
  // Leaves the match lock and clears the class-wide pointer.
  ~ScorecardScreen() override;

  // Pushes the descriptor "ScorecardScreen" carrying the two callbacks
  // (either may be null) and builds the screen at once.
  static void ScreenStackPush(const ZymPtr<FrontEndCallback>& pNextHole, const ZymPtr<FrontEndCallback>& pLeaveCourse);

  // ---- Task operations ---------------------------------------------------
  // The layout, the gloom, the hole's pickups and the common page.
  void Initialize() override;
  // Measures the update seconds and runs the tally while page 0 shows; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The screen base's clean-up only.
  void CleanUp() override;

  // ---- Button handlers ---------------------------------------------------
  void OnNext();
  void OnNextHolePostChallenge();
  void OnRetry();
  void OnReplayStandard();
  void OnLeaveCourse();
  void OnAcceptChallenge();
  void OnDeclineChallenge();

  // ---- Text formatters ---------------------------------------------------
  // "+n", "-n" or "0".
  static XString TextDeltaStrokesString(int32_t n);
  // "<label>: n".
  static XString TextValueString(const char* pKey, uint32_t n);
  // "<label>: " and the score with thousands separators.
  static XString TextScoreString(const char* pKey, int32_t n);
  // "<label>: " and the time as the timer HUD shows it.
  static XString TextTimeString(const char* pKey, float ms);

  // ---- Tallies -----------------------------------------------------------
  void Update_HoleTally(uint32_t time);
  void Populate_HoleTally_Career();
  void Update_HoleTally_Career(uint32_t time);
  void ShowFinalCareerStats();
  void Populate_HoleTally_Challenge();
  void Update_HoleTally_Challenge(uint32_t time);
  void DisplayChallengeScore(uint32_t score, bool bTicked, bool bGreyed);
  void ShowFinalChallengeStats();
  void Populate_HoleTally_Standard();
  void Update_HoleTally_Standard(uint32_t time);
  // The standings of score card 11 in score-card order (unsorted).
  static std::vector<PlayerStanding> GatherStandings();
  // Sorted by total, smallest first, equal totals keeping their order.
  static void SortStandings(std::vector<PlayerStanding>& standings);

  // ---- State -------------------------------------------------------------
  uint32_t GetPage() const { return m_uPage; }
  int32_t GetExitChoice() const { return m_iExitChoice; }
  float GetUpdateSeconds() const { return m_fUpdateSeconds; }
  uint32_t GetNextStepTime() const { return m_uNextStepTime; }
  uint32_t GetTallyStep() const { return m_uTallyStep; }
  uint32_t GetChallengeStep() const { return m_uChallengeStep; }
  int32_t GetNextChallenge() const { return m_iNextChallenge; }
  uint32_t GetChallengeScore() const { return m_uChallengeScore; }
  bool IsNewBestScore() const { return m_bNewBestScore; }
  bool IsNewBestTime() const { return m_bNewBestTime; }
  bool IsChallengePassed() const { return m_bChallengePassed; }
  float GetTimeTaken() const { return m_fTimeTaken; }
  float GetRecordedTime() const { return m_fRecordedTime; }
  float GetPulseAngle() const { return m_fPulseAngle; }
  int32_t GetCreatureMood() const { return m_iCreatureMood; }
  uint32_t GetTrophyIndex() const { return m_uTrophyIndex; }
  int32_t GetStrokeDifference() const { return m_iStrokeDifference; }
  int32_t GetCoins() const { return m_iCoins; }
  int32_t GetCrates() const { return m_iCrates; }
  int32_t GetSkillPoints() const { return m_iSkillPoints; }
  bool IsObjectiveMet(uint32_t i) const { return i < kNumObjectives && m_bObjectiveMet[i]; }
  uint32_t GetPlayerCount() const { return m_uPlayerCount; }
  bool IsLeader(uint32_t row) const { return row < kMaxStandings && m_bLeaders[row]; }
  const ZymPtr<FrontEndCallback>& GetNextHoleCallback() const { return m_pNextHoleCallback; }
  const ZymPtr<FrontEndCallback>& GetLeaveCourseCallback() const { return m_pLeaveCourseCallback; }
  BaseMesh* GetGloom() const { return m_pGloom.Get(); }
  MenuBox* GetPanelBox() const { return m_pPanelBox.Get(); }
  BaseMesh* GetCreature() const { return m_pCreature.Get(); }
  XBitmapInstance* GetTitleBitmap() const { return m_pTitleBitmap.Get(); }
  XBitmapInstance* GetParResultBitmap() const { return m_pParResultBitmap.Get(); }
  XBitmapInstance* GetTrophyBitmap() const { return m_pTrophyBitmap.Get(); }
  XBitmapInstance* GetNextHoleBitmap() const { return m_pNextHoleBitmap.Get(); }
  XBitmapInstance* GetChallengeHoleBitmap() const { return m_pChallengeHoleBitmap.Get(); }
  XSpriteSetInstance* GetTallyIcons() const { return m_pTallyIcons.Get(); }
  XSpriteSetInstance* GetChallengeIcon() const { return m_pChallengeIcon.Get(); }
  XBitmapInstance* GetTick(uint32_t i) const { return i < kNumObjectives ? m_pTicks[i].Get() : nullptr; }
  XBitmapInstance* GetChallengeTick() const { return m_pChallengeTick.Get(); }
  LimitedSizeText* GetStatLine(uint32_t i) const { return i < kNumStatLines ? m_pStatLines[i].Get() : nullptr; }
  LimitedSizeText* GetStatLabel() const { return m_pStatLabel.Get(); }
  LimitedSizeText* GetStatValue() const { return m_pStatValue.Get(); }
  LimitedSizeText* GetGolferName() const { return m_pGolferName.Get(); }
  LimitedSizeText* GetSkipPrompt() const { return m_pSkipPrompt.Get(); }
  LimitedSizeText* GetCourseCompleteText() const { return m_pCourseCompleteText.Get(); }
  LimitedSizeText* GetNextHoleText() const { return m_pNextHoleText.Get(); }
  LimitedSizeText* GetNextHoleLockedText() const { return m_pNextHoleLockedText.Get(); }
  LimitedSizeText* GetGiftText() const { return m_pGiftText.Get(); }
  LimitedSizeText* GetTrophyTitle() const { return m_pTrophyTitle.Get(); }
  LimitedSizeText* GetChallengeLine(uint32_t i) const {
    return i < kNumChallengeLines ? m_pChallengeLines[i].Get() : nullptr;
  }
  LimitedSizeText* GetChallengeScoreText() const { return m_pChallengeScoreText.Get(); }
  LimitedSizeText* GetHoleTotalText(uint32_t row, bool bTotal) const {
    return row < kMaxStandings ? m_pStandingsTexts[(bTotal ? kMaxStandings : 0) + row].Get() : nullptr;
  }
  LimitedSizeText* GetHolesLine() const { return m_pHolesLine.Get(); }
  GridList* GetPlayersGrid() const { return m_pPlayersGrid.Get(); }
  BaseSound* GetScoreCountSound() const { return m_pScoreCountSound.Get(); }
  // The golfer portrait rows of the standings: the roster position of each
  // row's golfer, or 99 for a blank portrait, and its pose (1 leader while
  // a next hole exists, 2 leader of a finished match, 3 the others).
  uint32_t GetPortraitGolfer(uint32_t row) const { return row < kMaxStandings ? m_uPortraitGolfer[row] : 99u; }
  uint32_t GetPortraitStatus(uint32_t row) const { return row < kMaxStandings ? m_uPortraitStatus[row] : 0u; }

  // A bitmap instance of the resource in the scene, or null (logged).
  static ZymPtr<XBitmapInstance> MakeBitmap(const char* pResource, uint8_t scene);
  // Loads the image file into the bitmap's descriptor; false when it did
  // not load.
  static bool LoadBitmapImage(XBitmapInstance* pBitmap, const char* pPath);
  // The RuvaGame bank's sound of that name; false when the bank has none.
  static bool PlayRuvaSound(const char* pName);

 private:
  // Built by the descriptor's Create.
  void SetCallbacks(const ZymPtr<FrontEndCallback>& pNextHole, const ZymPtr<FrontEndCallback>& pLeaveCourse);
  void Populate_HoleTally();
  void Populate_Challenge();
  // Queues the callback under the name with index -1 (nothing when null).
  static void Queue(const ZymPtr<FrontEndCallback>& pCallback, const char* pName);

  // ---- Building blocks ---------------------------------------------------
  // A text task under this screen; null when the class makes none.
  ZymPtr<LimitedSizeText> MakeText(const char* pText, float maxWidth, float size, uint8_t scene,
                                   const XVector3& position, const XColor4ub& colour, uint32_t justification,
                                   bool bVisible);
  // A mesh task under this screen with its instance in the scene; null
  // when neither could be made.
  ZymPtr<BaseMesh> MakeMesh(const char* pName, uint8_t scene);
  // A picture attached to the panel box, loaded from the path, placed,
  // scaled, white and shown or hidden; null when none could be made.
  ZymPtr<XBitmapInstance> MakePanelBitmap(const char* pResource, uint8_t scene, const char* pPath,
                                          const XVector3& position, const XVector3& scale, bool bVisible);
  void AttachToPanel(IXResourceInstance* pInstance);
  // The golfer's game slot: the current team.
  static uint32_t GolferSlot();
  // The hole's par, 0 for a course or hole the catalogue does not hold.
  static uint32_t HolePar(uint32_t course, uint32_t hole);
  // The creature plays the clip once (or looping); nothing without one.
  void PlayCreature(const char* pAnim, bool bLoop = false);
  // The creature has no clip running.
  bool CreatureIdle() const;
  void ShowCreature(bool bShow);
  void ApplyCreatureLooks();
  void SetIconFrame(uint32_t i, uint8_t frame);
  void SetIconColour(uint32_t i, const XColor4ub& colour);
  void ShowTick(uint32_t i, bool bShow);
  // The label and value of a tally step.
  void ShowStat(const XString& label, const XString& value);
  void HideStat();
  // The root window's skip input and the skip prompt for a running tally.
  void EnterSkipMode(void (ScorecardScreen::*skip)());
  // The button grid takes input again.
  void LeaveSkipMode();
  void StopScoreCount();
  void StartScoreCount();
  // Advances the count-up value toward the target; true when it reached it.
  bool CountUp(float& value, float target);
  // One step of the trophy show; true when a trophy is shown.
  bool ShowNextTrophy(uint32_t time, uint32_t showMs, bool bHideChallengeLines);
  void HideTrophy();
  // Idle animation of the challenge tally's mood.
  void ChallengeIdle();
  // The new-best pulse on a challenge line; true when it is over.
  bool PulseLine(uint32_t line);

  static void SetTextVisible(LimitedSizeText* pText, bool bVisible);
  static void SetInstanceVisible(IXResourceInstance* pInstance, bool bVisible);

  // ---- Fields -------------------------------------------------------------
  uint32_t m_uPage = kPage_Tally;
  int32_t m_iExitChoice = kExit_None;
  ZymPtr<FrontEndCallback> m_pNextHoleCallback;
  ZymPtr<FrontEndCallback> m_pLeaveCourseCallback;
  float m_fUpdateSeconds = 0.0f;
  uint32_t m_uUpdateTime = 0;
  uint32_t m_uNextStepTime = 0;
  ZymPtr<BaseMesh> m_pGloom;
  uint32_t m_uTallyStep = kCareerStep_NotBuilt;
  ZymPtr<XBitmapInstance> m_pTitleBitmap;
  ZymPtr<MenuBox> m_pPanelBox;
  ZymPtr<LimitedSizeText> m_pGolferName;
  std::array<ZymPtr<LimitedSizeText>, kNumStatLines> m_pStatLines;
  ZymPtr<XSpriteSetInstance> m_pTallyIcons;
  int32_t m_iCoins = 0;
  int32_t m_iCrates = 0;
  int32_t m_iSkillPoints = 0;
  ZymPtr<LimitedSizeText> m_pStatLabel;
  ZymPtr<LimitedSizeText> m_pStatValue;
  int32_t m_iStrokeDifference = 0;
  bool m_bObjectiveMet[kNumObjectives] = {};
  float m_fCountUpValue = 0.0f;
  ZymPtr<BaseSound> m_pScoreCountSound;
  std::array<ZymPtr<XBitmapInstance>, kNumObjectives> m_pTicks;
  ZymPtr<BaseMesh> m_pGiftMesh;
  ZymPtr<LimitedSizeText> m_pGiftText;
  ZymPtr<XBitmapInstance> m_pUnlockBitmap;
  ZymPtr<LimitedSizeText> m_pUnlockText;
  ZymPtr<XBitmapInstance> m_pNextHoleBitmap;
  ZymPtr<LimitedSizeText> m_pNextHoleText;
  ZymPtr<XBitmapInstance> m_pHoleNameBitmap;
  // Under the panel when this hole left the next one locked: what opens it.
  ZymPtr<LimitedSizeText> m_pNextHoleLockedText;
  ZymPtr<XBitmapInstance> m_pParResultBitmap;
  ZymPtr<LimitedSizeText> m_pCourseCompleteText;
  ZymPtr<XBitmapInstance> m_pTrophyBitmap;
  ZymPtr<LimitedSizeText> m_pTrophyTitle;
  ZymPtr<LimitedSizeText> m_pTrophyCaption;
  uint32_t m_uTrophyIndex = 0;
  ZymPtr<BaseMesh> m_pCreature;
  int32_t m_iCreatureMood = 0;
  ZymPtr<LimitedSizeText> m_pSkipPrompt;
  uint32_t m_uPlayerCount = 0;
  ZymPtr<GridList> m_pPlayersGrid;
  std::array<ZymPtr<LimitedSizeText>, 2 * kMaxStandings> m_pStandingsTexts;
  bool m_bLeaders[kMaxStandings] = {};
  uint32_t m_uChallengeStep = 0;
  ZymPtr<XSpriteSetInstance> m_pChallengeIcon;
  ZymPtr<LimitedSizeText> m_pChallengeScoreText;
  ZymPtr<XBitmapInstance> m_pChallengeTick;
  std::array<ZymPtr<LimitedSizeText>, kNumChallengeLines> m_pChallengeLines;
  uint32_t m_uChallengeScore = 0;
  bool m_bNewBestScore = false;
  float m_fTimeTaken = 0.0f;
  bool m_bNewBestTime = false;
  float m_fChallengeCountUpValue = 0.0f;
  float m_fPulseAngle = 0.0f;
  bool m_bChallengePassed = false;
  int32_t m_iNextChallenge = kNoChallenge;
  ZymPtr<XBitmapInstance> m_pChallengeHoleBitmap;

  // Kept beside the standings texts: the headers and the hole line, and
  // what each portrait row was given.
  std::array<ZymPtr<LimitedSizeText>, 3> m_pHeaders;
  ZymPtr<LimitedSizeText> m_pHolesLine;
  uint32_t m_uPortraitGolfer[kMaxStandings] = {99u, 99u, 99u, 99u};
  uint32_t m_uPortraitStatus[kMaxStandings] = {};
  // Whether the hole has crate objectives (the career tally's crate steps).
  bool m_bHasCrateObjectives = false;
  // The time the challenge recorded in the profile (the time taken, or the
  // golfer's team time for chip-in and keepie-uppies), shown as the new
  // best time.
  float m_fRecordedTime = 0.0f;
};
