// TrophyScreen: the golf trophy room. A panel of ten trophies in two rows
// of five; won trophies show unlocked and the highlighted one pulses
// between its selected and unselected clips. Below the panel the trophy's
// name and how to win it, or who won it, when and at what score. The room
// behind shows more the more course trophies are won.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XMeshInstance.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/MultiLineText.h"
#include "input/GamePad.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(TrophyScreen);

class TrophyScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(TrophyScreen, XEntityClass);

 public:
  struct TrophyData {
    uint32_t m_uTrophy;
    const char* m_pName;
    const char* m_pLocked;
    const char* m_pUnlocked;
  };
  static constexpr uint32_t kNumPositions = 10;
  static constexpr uint32_t kRowLength = 5;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kNoAnim = 0xFFFFFFFFu;
  enum State : uint32_t {
    kState_OpeningDelay = 0,
    kState_Opening = 1,
    kState_Browsing = 2,
    kState_CloseRequested = 3,
    kState_Closing = 4,
    kState_ClosingDelay = 5,
    kState_Idle = 6,
  };
  static const TrophyData ms_TrophyData[kNumPositions];
  // The position highlighted when the room was last left.
  static uint32_t ms_uLastHighlightIndex;

  TrophyScreen();
  ~TrophyScreen() override;

  // Pushes the descriptor "TrophyScreen".
  static void ScreenStackPush();
  // The background of the room for the number of course trophies won.
  static const char* BackgroundFor(uint32_t courseTrophies);
  // A won trophy's score: "%d" at or below 0, "+%d" above.
  static XString FormatScore(int32_t score);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void HighlightTrophy(uint32_t position);
  void GetTrophyHotspot(uint32_t position, XVector2f& centre, float& halfWidth, float& halfHeight);
  void SetupBackground();
  void CreateTrophyPanel();
  void SetupTrophyPanel();
  void ReadInput();

  void BackPressed();
  void LeftPressed();
  void RightPressed();
  void UpPressed();
  void DownPressed();

  uint32_t GetState() const { return m_uState; }
  uint32_t GetHighlighted() const { return m_uHighlighted; }
  XMeshInstance* GetPanel() const { return m_pPanel.Get(); }
  LimitedSizeText* GetTitle() const { return m_pTitle.Get(); }
  const XString& GetDescription() const { return m_strDescription; }
  const char* GetBackgroundName() const { return m_pBackground; }

 private:
  static bool IsAwarded(uint32_t position);
  uint32_t Play(const char* pFormat, uint32_t position, float speed);
  uint32_t Play(uint32_t clip, float speed);
  uint32_t ClipIndex(const char* pFormat, uint32_t position);

  uint32_t m_uState = kState_Idle;
  uint32_t m_uTimer = 0;
  bool m_bTimerSet = false;
  ZymPtr<XMeshInstance> m_pPanel;
  uint32_t m_uPanelOn = kNoAnim;
  uint32_t m_uPanelOff = kNoAnim;
  float m_fPanelScale = 1.0f;
  ZymPtr<IXResourceInstance> m_pTitleHolder;
  ZymPtr<LimitedSizeText> m_pTitle;
  ZymPtr<IXResourceInstance> m_pDescriptionHolder;
  MultiLineText m_Description;
  XString m_strDescription;
  GamePad m_Pad;
  uint32_t m_uHighlighted = kNone;
  uint32_t m_uHighlightAnim = kNoAnim;
  uint32_t m_uShadowAnim = kNoAnim;
  uint32_t m_uHighlightClip[2] = {kNoAnim, kNoAnim};
  uint32_t m_uShadowClip[2] = {kNoAnim, kNoAnim};
  uint32_t m_uPhase = 0;
  const char* m_pBackground = "";
};
