// ChallengeGridItem: a grid cell showing a number on a golf ball, a plainer
// sibling of the hole cell (no outline, no status). Nothing in the golf
// front end makes one; it is made by its class and placed in a grid like
// any other cell, its number given before it is initialised.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "widgets/BaseGridItem.h"

class XBitmapInstance;
class XTextInstance;

ZYM_DECLARE_CLASS(ChallengeGridItem);

class ChallengeGridItem : public BaseGridItem {
  ZYM_CLASS_EX(ChallengeGridItem, XEntityClass);

 public:
  static constexpr uint8_t kScene = 24;
  static constexpr const char* kPictureResource = "IconPlaceHolder";
  static constexpr const char* kBallImage = "common:/RuvaScreens/GalleryBall.tga";
  static constexpr const char* kBallImageTail = "GalleryBall.tga";
  static constexpr float kLabelScale = 25.0f;

  ChallengeGridItem();
  ~ChallengeGridItem() override;

  // The index shown (the label is number + 1); set before Initialize.
  void SetNumber(uint32_t number) { m_uNumber = number; }
  uint32_t GetNumber() const { return m_uNumber; }

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void UpdateVisibility() override;
  void UpdateSize() override;
  void UpdateFocus() override;
  void UpdateScale() override;

  XBitmapInstance* GetPicture() const { return m_pPicture.Get(); }
  XTextInstance* GetLabel() const { return m_pLabel.Get(); }

 private:
  void Place();

  uint32_t m_uNumber = 0;
  ZymPtr<XBitmapInstance> m_pPicture;
  ZymPtr<XTextInstance> m_pLabel;
};
