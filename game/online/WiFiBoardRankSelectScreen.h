// WiFiBoardRankSelectScreen: a nine-digit number entry window for choosing
// a board rank: a column cursor with an arrow above and below the current
// digit, Up and Down change the digit (a held button repeats after 2 s,
// then every 200 ms), Left and Right move the column, Cross accepts a rank
// from 1 to the owner's largest and Circle cancels. An owner creates it by
// class inside one of its screens, sets g_rank, g_stop and g_busy, and
// removes it once g_busy falls.
#pragma once

#include <cstdint>
#include <memory>

#include "XBase/XString.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "widgets/GridBox.h"

class ArrowsHelper;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(WiFiBoardRankSelectScreen);

class WiFiBoardRankSelectScreen : public GridBox {
  ZYM_CLASS_EX(WiFiBoardRankSelectScreen, XEntityClass);

 public:
  static constexpr int32_t kTweakFileIndex = 69;
  static constexpr uint32_t kDigits = 9;
  static constexpr const char* kAlert = "wfbrss";
  static constexpr unsigned int kButtonUp = 3;
  static constexpr unsigned int kButtonDown = 5;
  static constexpr unsigned int kNoButton = 24;
  static constexpr uint32_t kFirstRepeat = 2000;
  static constexpr uint32_t kRepeat = 200;

  // Shared with the owner: the rank shown at construction and accepted by
  // Cross (0 after a cancel), the largest rank accepted, and whether a rank
  // is still being chosen.
  static uint64_t g_rank;
  static uint64_t g_stop;
  static bool g_busy;
  // The live window, or null.
  static WiFiBoardRankSelectScreen* g_this;

  WiFiBoardRankSelectScreen();
  ~WiFiBoardRankSelectScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  void OnAccept();
  void OnCancel();

  uint32_t GetDigit(uint32_t index) const { return index < kDigits ? m_digits[index] : 0; }
  uint32_t GetColumn() const { return m_column; }
  // The range alert is up.
  static bool IsAlertUp() { return s_bAlert; }

 private:
  void UpdateRank();
  void UpdateArrows();
  void LoadTweaks();

  uint32_t m_digits[kDigits] = {};
  uint32_t m_column = kDigits - 1;
  uint32_t m_holdStart = 0;
  unsigned int m_heldButton = kNoButton;
  XString m_strTitle;
  XVector2f m_vSize = {240.0f, 60.0f};
  XString m_strPointerResource;
  XString m_strPointerLoopAnim;
  XVector2f m_vPad = {0.0f, 0.0f};
  XVector2f m_vPointerScale = {1.0f, 1.0f};
  XVector2f m_vPointerOffset = {0.0f, 0.0f};
  std::unique_ptr<ArrowsHelper> m_pArrows;
  ZymPtr<XSpriteSetInstance> m_pArrowSprites;
  static bool s_bAlert;
  static uint32_t s_nextRepeat;
};
