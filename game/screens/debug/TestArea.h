// TestArea: the game object of the game flow's test-area state. It builds a
// bare scene (a freshly generated random landscape and a camera manager)
// and, over it, a small on-screen editor of the nine values that drive the
// full-screen blur effect 0: the four bytes of the blend colour, the four
// of the feedback colour, and the blur separation. Down and Up released
// move the highlighted row; Right and Left held change its value, L and R
// held the colour's red, green and blue together, one change in three
// input calls.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "Xrm/IXResourceInstance.h"
#include "input/GamePad.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(TestArea);

class TestArea : public BaseEntity {
  ZYM_CLASS_EX(TestArea, XEntityClass);

 public:
  static constexpr uint32_t kNumRows = 9;
  static constexpr uint32_t kSeparationRow = 8;
  static constexpr uint32_t kMaxSeparation = 10;
  static constexpr uint32_t kNumTexts = 20;
  // A held button changes its value once the counter is past this.
  static constexpr uint32_t kRepeatThreshold = 2;
  static constexpr const char* kTitle = "BLUR EFFECT COLOUR EDITOR";

  // The repeat counter, shared by every test area and kept from one to the
  // next.
  static uint32_t c_uRepeat;

  TestArea();
  ~TestArea() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void ProcessInput(uint32_t time, uint32_t a, uint32_t b) override;
  int32_t GetUpdateType() override { return 6; }
  void CleanUp() override;

  // A byte of the test area's own (never set), then the task's flag.
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return 2; }

  // The editor's rule for one input call with the pad's released and held
  // button sets (VPadStatus bits).
  void ApplyInput(uint32_t released, uint32_t held);

  // Rows 0-3 are the blend colour's R, G, B, A, rows 4-7 the feedback
  // colour's; the bytes in row order.
  uint8_t GetByte(uint32_t row) const { return row < 8 ? m_Bytes[row] : 0; }
  void SetByte(uint32_t row, uint8_t value) {
    if (row < 8) m_Bytes[row] = value;
  }
  uint32_t GetSelectedRow() const { return m_uRow; }
  void SetSelectedRow(uint32_t row) { m_uRow = row < kNumRows ? row : 0; }
  uint32_t GetSeparation() const { return m_uSeparation; }
  void SetSeparation(uint32_t separation) { m_uSeparation = separation <= kMaxSeparation ? separation : 0; }
  XColor4ub GetBlendColour() const { return XColor4ub{m_Bytes[0], m_Bytes[1], m_Bytes[2], m_Bytes[3]}; }
  XColor4ub GetFeedbackColour() const { return XColor4ub{m_Bytes[4], m_Bytes[5], m_Bytes[6], m_Bytes[7]}; }
  // The editor's texts in their order of creation (null where the "Font"
  // resource could not be instanced).
  IXResourceInstance* GetText(uint32_t index) const { return index < kNumTexts ? m_pTexts[index].Get() : nullptr; }

 private:
  void AddTextItem(uint32_t index, const char* pText, float x, float y, const XColor4ub& colour);
  void SetText(uint32_t index, const char* pText, bool bSelected);

  uint8_t m_Bytes[8] = {255, 255, 255, 128, 255, 255, 255, 255};
  uint32_t m_uRow = 0;
  uint32_t m_uSeparation = 1;
  uint8_t m_nUnused = 0;
  GamePad m_Pad;
  ZymPtr<IXResourceInstance> m_pTexts[kNumTexts];
};
