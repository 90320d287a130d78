// PostSinglePlayerScreen: the summary shown over the end of a single-player
// game of the artillery rules (a puzzle, a campaign or war-zone mission, a
// time attack or a tutorial). It says whether the player won, names the
// mission, counts the credits just earned into the profile's total and
// offers to retry, to play the next mission or to return. While it exists
// it holds one count of the match lock.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndCallback.h"

class DualListBox;
class ScrolledMenu;

ZYM_DECLARE_CLASS(PostSinglePlayerScreen);

class PostSinglePlayerScreen : public BaseScreen {
  ZYM_CLASS_EX(PostSinglePlayerScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 67;
  static constexpr uint32_t kCountStartDelay = 1000;
  static constexpr uint32_t kCountInterval = 100;
  static constexpr int32_t kCountStep = 20;
  static constexpr float kTextSize = 15.0f;
  static constexpr float kWrapWidth = 300.0f;
  // The front-end sound of one count step.
  static constexpr uint32_t kCountSound = 7;
  enum Mode : int32_t {
    kMode_Puzzle = 2,
    kMode_Campaign = 3,
    kMode_WarZone = 4,
    kMode_TimeAttack = 5,
    kMode_Tutorial = 6,
  };
  // The last index of each series (Proceed stops there).
  static constexpr uint8_t kLastPuzzle = 24;
  static constexpr uint8_t kLastCampaign = 29;
  static constexpr uint8_t kLastWarZone = 30;
  static constexpr uint8_t kLastTutorial = 2;
  // The campaign movie after the last mission.
  static constexpr uint32_t kFinalMovie = 30;

  PostSinglePlayerScreen();
  ~PostSinglePlayerScreen() override;

  // Pushes "Post Campaign" with the callback, the failed flag and the
  // profile's current index of the mode.
  static void ScreenStackPush(const ZymPtr<FrontEndCallback>& pContinue);
  // The profile's current index of the mode (0 for other modes).
  static int32_t CurrentIndex(int32_t mode);
  // Whether the mode has a next mission after the index.
  static bool HasNextMission(int32_t mode, int32_t index);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void PopulatePuzzle();
  void PopulateCampaign();
  void PopulateWarZone();
  void PopulateTimeAttack();
  void PopulateTutorial();
  void PopulateCredits();
  void AddReturnOptions();
  void UpdateCredits(uint32_t now, uint32_t interval);
  void Proceed();
  void OnRetry();
  void OnNext();
  void OnReturn();

  void SetArguments(const ZymPtr<FrontEndCallback>& pContinue, bool bFailed, int32_t missionIndex);
  bool IsFailed() const { return m_bFailed; }
  bool IsLeaving() const { return m_bLeaving; }
  int32_t GetMode() const { return m_iMode; }
  int32_t GetMissionIndex() const { return m_iMissionIndex; }
  int32_t GetShownTotal() const { return m_iShownTotal; }
  int32_t GetShownAward() const { return m_iShownAward; }
  uint32_t GetNextCountTime() const { return m_uNextCountTime; }
  ScrolledMenu* GetFirstList() const;
  ScrolledMenu* GetSecondList() const;
  DualListBox* GetSummary() const { return m_pSummary.Get(); }

 private:
  // The mode's page: its title, the mission's line with the name, the
  // credits when won, the return options.
  void PopulateMission(const char* pFailedTitle, bool bClear, const XString& name);
  void SetTitle(const char* pKey);
  void WriteCredits();

  uint32_t m_uNextCountTime = 0;
  int32_t m_iCreditsBefore = 0;
  int32_t m_iCreditsAvailable = 0;
  int32_t m_iShownTotal = 0;
  int32_t m_iShownAward = 0;
  int32_t m_iLastAward = 0;
  bool m_bFailed = false;
  int32_t m_iMissionIndex = 0;
  int32_t m_iMode = 0;
  bool m_bLeaving = false;
  ZymPtr<FrontEndCallback> m_pContinue;
  ZymPtr<DualListBox> m_pSummary;
};
