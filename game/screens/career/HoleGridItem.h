// HoleGridItem: the grid cell of one hole, one run of holes or one golf
// challenge in the golf hole-choice grids. It shows a golf-ball picture
// with a large outlined label on it (the hole number, a run such as "1-9",
// "?" for a random hole, the course number for a challenge) and, from the
// unlock state of the holes it covers, the locked, newly unlocked or
// complete status. Made by GridList::AddHoleGridItem.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "screens/career/HoleNumbersEnum.h"
#include "widgets/BaseGridItem.h"

class XBitmapInstance;
class XTextInstance;

ZYM_DECLARE_CLASS(HoleGridItem);

class HoleGridItem : public BaseGridItem {
  ZYM_CLASS_EX(HoleGridItem, XEntityClass);

 public:
  static constexpr uint32_t kNumLabelTexts = 9;
  static constexpr uint32_t kMainLabelText = 8;
  static constexpr float kSingleLabelSize = 30.0f;
  static constexpr float kRangeLabelSize = 20.0f;
  static constexpr uint8_t kScene = 24;
  static constexpr const char* kBallResource = "CustomisationPlaceHolder1";
  static constexpr const char* kBallImage = "common:/RuvaScreens/GalleryBall.tga";
  static constexpr const char* kBallImageTail = "GalleryBall.tga";
  static const XColor4ub kBallColour;
  static const XColor4ub kNoneColour;
  static const XColor4ub kNoneTextColour;

  // What a code shows and covers: the label, the first and last hole
  // (counted from 1) and the label's size.
  struct CodeInfo {
    XString m_Label;
    uint32_t m_uFirst = 1;
    uint32_t m_uLast = 18;
    float m_fSize = kRangeLabelSize;
  };
  static CodeInfo DescribeCode(uint32_t code, uint32_t course);

  // The answers the status is decided from: the hole unlock status of a
  // hole index (0 locked, 1 newly unlocked, 2 opened), and, when there is
  // a hole progress service, whether an objective kind of a hole is met.
  using UnlockFn = std::function<int32_t(uint32_t hole)>;
  using ObjectiveFn = std::function<bool(uint32_t kind, uint32_t hole)>;
  // The status a cell takes (eStatusLocked, eStatusNew, eStatusComplete, or
  // kNoStatus) and whether it watches for the new mark to clear.
  static constexpr int32_t kNoStatus = -1;
  static int32_t DecideStatus(uint32_t code, bool bBlank, const UnlockFn& unlock, const ObjectiveFn* pObjectives,
                              bool& bNew);

  HoleGridItem();
  ~HoleGridItem() override;

  // A cell made by class, named, given its code, course, grid and blank
  // flag and added to the grid as a child window (which initialises it).
  // Null (logged) without a grid or when the class makes none.
  static ZymPtr<HoleGridItem> Create(const char* pIdentifier, uint32_t course, uint32_t code, BaseWindow* pGrid,
                                     bool bBlank);

  // ---- Task and cell operations ------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void UpdateVisibility() override;
  void UpdateSize() override;
  void UpdateFocus() override;
  void UpdateScale() override;

  // ---- State -------------------------------------------------------------
  uint32_t GetCode() const { return m_uCode; }
  uint32_t GetCourse() const { return m_uCourse; }
  bool IsBlank() const { return m_bBlank; }
  bool IsNew() const { return m_bNew; }
  uint32_t GetFirstHole() const { return m_uFirstHole; }
  uint32_t GetLastHole() const { return m_uLastHole; }
  float GetLabelSize() const { return m_fLabelSize; }
  // The size the label is drawn at: the label size, or less where the
  // label would run wider than the cell.
  float GetShownLabelSize() const { return m_fShownLabelSize; }
  const XString& GetLabel() const { return m_Label; }
  XBitmapInstance* GetBall() const { return m_pBall.Get(); }
  XTextInstance* GetLabelText(uint32_t i) const { return i < kNumLabelTexts ? m_aLabels[i].Get() : nullptr; }

 private:
  void PlaceTexts();
  // The hole unlock status of a hole index without acknowledging it; 0
  // without the common game data.
  int32_t UnlockStatus(uint32_t hole) const;

  uint32_t m_uCode = 0;
  uint32_t m_uCourse = 0;
  ZymPtr<XBitmapInstance> m_pBall;
  std::array<ZymPtr<XTextInstance>, kNumLabelTexts> m_aLabels;
  float m_fLabelSize = kRangeLabelSize;
  float m_fShownLabelSize = kRangeLabelSize;
  bool m_bBlank = false;
  bool m_bNew = false;
  uint32_t m_uFirstHole = 0;
  uint32_t m_uLastHole = 0;
  XString m_Label;
};
