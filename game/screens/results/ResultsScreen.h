// ResultsScreen: the screen shown when a game of the artillery rules ends.
// Its first page names the winner (or declares a draw) and lists the teams
// with their won rounds; the next page shows the match statistics with the
// row that runs the continue callback handed over at the push. A survival
// game shows the survival result page instead. In a networked match not
// yet won the pages advance by themselves every 15 seconds. While it exists
// it holds one count of the match lock.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndCallback.h"
#include "screens/api/IScreens.h"

class ListBox;

ZYM_DECLARE_CLASS(ResultsScreen);

class ResultsScreen : public BaseScreen {
  ZYM_CLASS_EX(ResultsScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 58;
  static constexpr uint32_t kNever = 0xFFFFFFFFu;
  static constexpr uint32_t kAutoNextDelay = 15000;
  static constexpr float kTextSize = 15.0f;
  enum Page : int32_t { kPage_Results = 0, kPage_Statistics = 1, kPage_Held = 2 };

  // Set by Initialize, cleared by the destructor.
  static ResultsScreen* c_pTheInstance;
  // When the screen advances by itself (ZymGetSystemTime); never by default.
  static uint32_t g_auto_next;

  // Enters the match lock.
  ResultsScreen();
  // Never again by itself; leaves the match lock.
  ~ResultsScreen() override;

  // Pushes "ResultsScreen" with copies of the statistic lines and the
  // callback, and forces the transition at once.
  static void ScreenStackPush(uint32_t count, const ResultLine* pLines, const ZymPtr<FrontEndCallback>& pContinue);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void Populate();
  void Populate_Results();
  void Populate_Statistics();
  void Populate_Survival();
  XString GetExclaimation();
  void OnNext();
  // The survival page's own Continue row.
  void OnContinue();

  void SetArguments(std::vector<ResultLine> lines, const ZymPtr<FrontEndCallback>& pContinue);
  int32_t GetPage() const { return m_iPage; }
  ListBox* GetResults() const;
  const ZymPtr<FrontEndCallback>& GetContinue() const { return m_pContinue; }

 private:
  int32_t m_iPage = kPage_Results;
  std::vector<ResultLine> m_Lines;
  ZymPtr<FrontEndCallback> m_pContinue;
};
