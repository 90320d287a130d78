// ImageSelector: a text row whose value is one of several images, stepped
// with left and right between two arrows and written to an unsigned
// variable of the caller, which the row reads back every update. Its
// creator gives it the image names, the variable and where the picture
// sits (the offset ratio). A bound value at or beyond the image count
// shows and steps as the last image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "widgets/ArrowsHelper.h"
#include "widgets/TextMenuItem.h"

ZYM_DECLARE_CLASS(ImageSelector);

class ImageSelector : public TextMenuItem {
  ZYM_CLASS_EX(ImageSelector, XEntityClass);

 public:
  // The sound of a step.
  static constexpr uint32_t kStepSound = 6;
  // The picture's half-size and its offset from the row's place.
  static constexpr float kImageScale = 16.0f;
  static constexpr float kImageOffset = 8.0f;

  ImageSelector();
  ~ImageSelector() override;

  // Follows the bound variable and greys the arrows while disabled; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Places and pulses the arrows and places the picture; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  // The text row's set-up, then the arrows and the current picture.
  void Initialize() override;
  void CleanUp() override;
  void OnLeft() override;
  void OnRight() override;
  // The arrow sprites.
  IXResourceInstance* pResource() const override;

  // ---- Set by the creator ------------------------------------------------
  // Copies the names (a null list counts as none, a null name as an empty
  // one) and keeps the index within them; an initialised row shows the
  // picture at once.
  void SetImageNames(const char** ppNames, unsigned count);
  // The caller's variable, read back every update (null: none).
  void SetBoundValue(unsigned* pBound) { m_pBoundValue = pBound; }
  // The picture sits this share of half the row's width right of its place.
  void SetImageOffsetRatio(float ratio) { m_fImageOffsetRatio = ratio; }

  // Makes the picture of the current name (none without names).
  void UpdateValue();

  uint32_t GetCurrentIndex() const { return m_uCurrentIndex; }
  uint32_t GetImageCount() const { return m_uImageCount; }
  IXResourceInstance* GetImage() const { return m_pImage.Get(); }
  XSpriteSetInstance* GetArrowSprites() const { return m_pArrowSprites.Get(); }
  ArrowsHelper* GetArrows() const { return m_pArrows.get(); }

 private:
  uint32_t Clamped(uint32_t index) const;
  // One step (+1 right, -1 left) with the wrap, the write-back, the sound
  // and the new picture.
  void Step(int direction);

  uint32_t m_uCurrentIndex = 0;
  unsigned* m_pBoundValue = nullptr;
  uint32_t m_uImageCount = 0;
  ZymPtr<XSpriteSetInstance> m_pArrowSprites;
  ZymPtr<IXResourceInstance> m_pImage;
  float m_fImageOffsetRatio = 0.0f;
  std::vector<XString> m_ImageNames;
  std::unique_ptr<ArrowsHelper> m_pArrows;
};
