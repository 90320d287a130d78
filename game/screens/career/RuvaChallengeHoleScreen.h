// RuvaChallengeHoleScreen: where to play the golf challenge of one kind:
// the challenge records of that kind as a grid of hole cells, each labelled
// with its course's number, and beside it a panel with the highlighted
// challenge hole's picture (darkened with a lock while it is locked), the
// skill-score icon with its tick, and the player's best time, best score
// and the target score; a line under the grid says which career hole
// opens a locked challenge. Choosing an open cell goes on to the golfer choice
// of the challenge game, which comes back here afterwards (return screen
// 21). Each kind remembers the cell that was current when the screen last
// closed.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "screens/career/HolePreviewPanel.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class LimitedSizeText;

class XSpriteSetInstance;

ZYM_DECLARE_CLASS(RuvaChallengeHoleScreen);

class RuvaChallengeHoleScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaChallengeHoleScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumKinds = 5;
  static constexpr uint32_t kFirstGameType = 3;
  static constexpr uint32_t kMaxChallenges = 20;
  static constexpr uint32_t kReturnScreen = 21;
  static constexpr uint32_t kNoCell = 9999;
  static constexpr uint32_t kNumFacts = 3;

  // The golf game type shown (3 to 7), the kind (game type - 3), and per
  // kind the cell current when the screen last closed.
  static uint32_t ms_GameType;
  static uint32_t ms_uGameTypeIndex;
  static uint32_t ms_uLastItem[kNumKinds];

  RuvaChallengeHoleScreen();
  ~RuvaChallengeHoleScreen() override;

  // Keeps the game type (3 to 7; any other is taken as 3, logged) and
  // pushes the screen.
  static void ScreenStackPush(uint32_t gameType);

  // The texts of a best time in milliseconds ("mm:ss.hh") and of a score
  // with thousands separators.
  static XString FormatTime(float milliseconds);
  static XString FormatScore(uint32_t score);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnSelect(uint32_t index);
  void OnHighlight(uint32_t index);
  void AddToInfoListBox(const XString& label, const XString& value, bool bSpacer, bool bGrey);
  void PopScreen();

  // ---- State read by tests -----------------------------------------------
  uint32_t GetChallengeCount() const { return m_uCount; }
  uint32_t GetChallengeCourse(uint32_t i) const { return i < kMaxChallenges ? m_aChallenges[i][0] : ~0u; }
  uint32_t GetChallengeHole(uint32_t i) const { return i < kMaxChallenges ? m_aChallenges[i][1] : ~0u; }
  const XString& GetFactValue(uint32_t i) const { return m_aFactValues[i < kNumFacts ? i : 0]; }
  bool IsLockShown() const { return m_Panel.IsLockShown(); }
  bool IsTickShown() const { return m_bTickShown; }
  // The line under the grid that says what opens the highlighted challenge
  // while it is locked (empty while it is open).
  const XString& GetOpensHint() const { return m_OpensHint; }
  const XString& GetShownImage() const { return m_ShownImage; }

 private:
  // Shows under the grid which career hole opens the challenge while it is
  // locked; hides the line while it is open.
  void ShowWhatOpens(bool bLocked, uint32_t course, uint32_t hole);

  HolePreviewPanel m_Panel;
  ZymPtr<XSpriteSetInstance> m_pSkillIcon;
  ZymPtr<IXResourceInstance> m_pTick;
  std::array<std::array<uint32_t, 2>, kMaxChallenges> m_aChallenges;
  uint32_t m_uCount = 0;
  std::array<XString, kNumFacts> m_aFactValues;
  uint32_t m_uFactsAdded = 0;
  bool m_bTickShown = false;
  ZymPtr<LimitedSizeText> m_pOpensText;
  XString m_OpensHint;
  XString m_ShownImage;
};
