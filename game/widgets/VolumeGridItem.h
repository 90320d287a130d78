// VolumeGridItem: the grid cell that sets a level from 0 to 4 in place: a
// label and a meter of four bars between a left and a right arrow, all from
// "icons05". Left and Right (keys, pad or a click on the meter) step the
// caller-owned level by one, without wrapping.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/XSpriteSetInstance.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/BaseGridItem.h"

ZYM_DECLARE_CLASS(VolumeGridItem);

class VolumeGridItem : public BaseGridItem {
  ZYM_CLASS_EX(VolumeGridItem, XEntityClass);

 public:
  static constexpr uint32_t kMaxLevel = 4;
  static constexpr uint32_t kFlashTime = 200;
  // The meter's sprites: bars 0 to 3, then the left and right arrows.
  static constexpr uint32_t kLeftArrowSprite = 4;
  static constexpr uint32_t kRightArrowSprite = 5;
  static constexpr uint32_t kSprites = 6;

  VolumeGridItem();
  ~VolumeGridItem() override;

  // A cell made by class with the identifier, shown text, maximum label size,
  // grid and level to bind, added to the grid. Null (logged) without a grid
  // or a value, or when the class cannot make one.
  static ZymPtr<VolumeGridItem> Create(const char* pIdentifier, const XString& text, float maxSize, uint32_t* pBound,
                                       BaseWindow* pParent);

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  void OnLeft() override;
  void OnRight() override;
  void OnLMB() override;
  void OnCross() override;
  void UpdateVisibility() override;
  void UpdateSize() override;
  void UpdateFocus() override;
  void UpdateScale() override;

  // The label's scale that fits the text area left of the meter.
  float CalculateFontSize() const;

  const XString& GetText() const { return m_strText; }
  LimitedSizeText* GetLabelText() const { return m_pLabelText.Get(); }
  XSpriteSetInstance* GetMeter() const { return m_pMeter.Get(); }
  float GetMeterWidth() const { return m_fMeterWidth; }
  uint32_t GetLeftFlash() const { return m_uLeftFlash; }
  uint32_t GetRightFlash() const { return m_uRightFlash; }

 private:
  float TextAreaWidth() const;
  // Makes and lays out the meter on the first call; then colours, places and
  // scales it.
  void UpdateVolumeGraphic();
  void Step(bool bRight);

  uint32_t m_uLastFrameTime = 0;
  bool m_bHadFrame = false;
  XString m_strText;
  float m_fMaxSize = 10.0f;
  ZymPtr<LimitedSizeText> m_pLabelText;
  uint32_t* m_pBound = nullptr;
  uint32_t m_uLeftFlash = 0;
  uint32_t m_uRightFlash = 0;
  ZymPtr<XSpriteSetInstance> m_pMeter;
  float m_fMeterWidth = 0.0f;
};
