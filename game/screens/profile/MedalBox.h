// MedalBox: the content box of the medal cabinet. A framed box showing the
// twelve medals of one player as animated meshes in two rows of six (the
// offline medals 0..5 above, the online medals 6..11 below), a pointer mesh
// at the selected medal, and that medal's name and description in a frame
// below the rows. The pad's directions move the selection, wrapping within
// a row; up and down swap rows. An awarded selected medal loops
// "Medal_Active", other awarded medals play "Medal_Yes" and the rest
// "Medal_No". The medals shown are another gamer's (from the gamer's
// public profile) when a gamer is given, else those of the given profile,
// else of the current profile. The meshes come from "bundles:/Medals.bdl",
// which the screen loads before it makes the box.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "widgets/WindowBox.h"
#include "widgets/WindowDecorator.h"

class BaseMesh;
class BaseScreen;
class StaticText;
class UserProfileData;
class WrappedText;

ZYM_DECLARE_CLASS(MedalBox);

class MedalBox : public WindowBox {
  ZYM_CLASS_EX(MedalBox, XEntityClass);

 public:
  static constexpr uint32_t kNumMedals = 12;
  static constexpr uint32_t kPerRow = 6;
  static constexpr float kLeft = -132.0f;
  static constexpr float kSpacing = 44.0f;
  static constexpr XVector3 kvMedalsPosition = {-132.0f, 48.0f, 0.0f};
  static constexpr XVector3 kvMedalNameOffset = {0.0f, -14.0f, 0.0f};
  static constexpr XVector3 kvMedalDescOffset = {0.0f, -44.0f, 0.0f};
  static constexpr XVector3 kvPointerOffset = {10.0f, 0.0f, 0.0f};
  static constexpr float kMedalScale = 15.0f;
  static constexpr float kPointerScale = 50.0f;
  // The box's width, and its height less the title's: the rows, a gap and
  // the description.
  static constexpr float kWidth = 350.0f;
  static constexpr float kBodyHeight = 88.0f + 20.0f + 60.0f;
  static constexpr const char* kMedalAnim_No = "Medal_No";
  static constexpr const char* kMedalAnim_Yes = "Medal_Yes";
  static constexpr const char* kMedalAnim_Active = "Medal_Active";
  static constexpr const char* kPointerAnim = "pointerloop";
  static constexpr const char* kMedalsBundle = "bundles:/Medals.bdl";

  MedalBox();
  ~MedalBox() override;

  // A new box placed relative to the parent, titled, named, sized, on the
  // screen's first layer (0 without a screen), showing the gamer's medals
  // (0: the profile's, null the current profile's), added to the parent,
  // which initialises it. Null, with a log line, without a parent or when
  // the class makes no box.
  static ZymPtr<MedalBox> Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                 const XVector2f& size, BaseWindow* pParent, BaseScreen* pScreen, uint64_t gamer,
                                 UserProfileData* pProfile);

  // ---- Task and window operations ----------------------------------------
  // Keeps the box's size, the texts, the frame, the pointer and the medals
  // in place. 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Reads the awarded medals, makes the medals, the texts, the frame and
  // the pointer.
  void Initialize() override;
  void CleanUp() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  // Restarts one medal's animation for its state.
  void UpdateAnim(uint32_t index);
  // Shows the selected medal's name and description.
  void UpdateText();
  // Lays the medals out; restarts "Medal_No" on those not awarded.
  void UpdateMedals();
  void CreatePointer();

  // The selection after a move from s: right and left wrap within a row,
  // up and down swap rows.
  static uint32_t RightOf(uint32_t s) { return s % kPerRow == kPerRow - 1 ? s - (kPerRow - 1) : s + 1; }
  static uint32_t LeftOf(uint32_t s) { return s % kPerRow == 0 ? s + (kPerRow - 1) : s - 1; }
  static uint32_t OtherRow(uint32_t s) { return s < kPerRow ? s + kPerRow : s - kPerRow; }

  // ---- State -------------------------------------------------------------
  uint32_t GetSelected() const { return m_uSelected; }
  bool IsAwarded(uint32_t index) const { return index < kNumMedals && m_bAwarded[index]; }
  BaseMesh* GetMedal(uint32_t index) const { return index < kNumMedals ? m_pMedals[index].Get() : nullptr; }
  BaseMesh* GetPointer() const { return m_pPointer.Get(); }
  StaticText* GetNameText() const { return m_pName; }
  WrappedText* GetDescriptionText() const { return m_pDescription; }
  const WindowDecorator& GetDescriptionFrame() const { return m_DescriptionFrame; }

 private:
  void Select(uint32_t index);
  XVector3 MedalPosition(uint32_t index) const;

  uint32_t m_uSelected = 0;
  ZymPtr<BaseMesh> m_pMedals[kNumMedals];
  bool m_bAwarded[kNumMedals] = {};
  StaticText* m_pName = nullptr;
  WrappedText* m_pDescription = nullptr;
  ZymPtr<BaseMesh> m_pPointer;
  WindowDecorator m_DescriptionFrame;
  uint64_t m_uGamer = 0;
  UserProfileData* m_pProfile = nullptr;
  int32_t m_nNoAnim = -1;
};
