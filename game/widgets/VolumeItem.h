// VolumeItem: the menu-row form of the volume control: a label on the left
// and, at the row's right end, a pulsing left and right arrow ("WindowBox")
// around a meter of four bars ("icons05") lit up to the level. Left and
// Right step the caller-owned level between 0 and the step count less one;
// the row's callback is queued at a limit too. Made by class; its creator
// binds the level, the step count and the label with the setters.
#pragma once

#include <cstdint>
#include <memory>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "Xrm/XSpriteSetInstance.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/ArrowsHelper.h"
#include "widgets/BaseMenuItem.h"

ZYM_DECLARE_CLASS(VolumeItem);

class VolumeItem : public BaseMenuItem {
  ZYM_CLASS_EX(VolumeItem, XEntityClass);

 public:
  static constexpr uint32_t kBars = 4;
  static constexpr float kLeastWidth = 200.0f;
  // The meter's and arrows' part of the row's right end.
  static constexpr float kControlWidth = 72.0f;

  VolumeItem();
  ~VolumeItem() override;

  // ---- Set by the creator, before the row is added ------------------------
  void SetLabelKey(const char* pKey) { m_strLabelKey = pKey ? pKey : ""; }
  void SetBoundValue(uint32_t* pValue) { m_pBound = pValue; }
  // The number of levels; the level runs from 0 to count - 1.
  void SetStepCount(uint32_t count) { m_uStepCount = count; }
  void SetHighlightColour(const XColor4ub& colour) { m_HighlightColour = colour; }

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  const XVector2f& GetSize() override;
  void OnLeft() override;
  void OnRight() override;
  void OnLMB() override;
  IXResourceInstance* pResource() const override;
  bool HasChildren() const override;
  float GetWidth() const override;
  void UpdateBackground() override;

  uint32_t GetValue() const { return m_uValue; }
  XSpriteSetInstance* GetBars() const { return m_pBars.Get(); }
  XSpriteSetInstance* GetArrowSprites() const { return m_pArrowSprites.Get(); }
  LimitedSizeText* GetLabel() const { return m_pLabel.Get(); }

 private:
  void Step(bool bRight);

  XString m_strLabelKey;
  uint32_t m_uValue = 0;
  uint32_t* m_pBound = nullptr;
  uint32_t m_uStepCount = 0;
  XVector2f m_vSize = {0.0f, 0.0f};
  XColor4ub m_HighlightColour = {255, 255, 255, 255};
  ZymPtr<XSpriteSetInstance> m_pBars;
  ZymPtr<XSpriteSetInstance> m_pArrowSprites;
  std::unique_ptr<ArrowsHelper> m_pArrows;
  ZymPtr<LimitedSizeText> m_pLabel;
};
