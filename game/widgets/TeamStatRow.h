// TeamStatRow: a menu row summing up one side of an artillery match: the
// side's name, one small creature icon per member picked by that member's
// health (dead, ill below 50, healthy), and the side's total health as a
// second column. Nothing in the game makes one; a screen that wants one makes
// it by class, gives it its values with the setters and adds it to a menu,
// which sets it up.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/TextMenuItem.h"

ZYM_DECLARE_CLASS(TeamStatRow);

class TeamStatRow : public TextMenuItem {
  ZYM_CLASS_EX(TeamStatRow, XEntityClass);

 public:
  static constexpr uint32_t kMaxMembers = 4;
  // Health below which a member is drawn ill (0 is dead).
  static constexpr uint32_t kHealthyFrom = 50;
  static constexpr float kIconSize = 32.0f;

  TeamStatRow();
  ~TeamStatRow() override;

  // ---- Values, given before the row is added to its menu -----------------
  void SetNameKey(const char* pKey) { m_strNameKey = pKey ? pKey : ""; }
  // Members beyond the fourth are refused (logged).
  void SetHealth(uint32_t member, uint32_t health);
  // At most four (more is cut to four, logged).
  void SetMemberCount(uint32_t count);
  // The name's share of the row's width and the total's justification.
  void SetColumns(float labelShare, TextJustificationEnum valueJustification);

  // The row's update; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The row's text, then the total as a second column and the icons
  // leftwards from the right end of the name's part; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  // The row's text, then the name, one icon per member and the total.
  void Initialize() override;
  void CleanUp() override;
  float GetWidth() const override { return TextMenuItem::GetWidth(); }

  // The mesh a member of that health shows.
  static const char* IconFor(uint32_t health);

  const XString& GetNameKey() const { return m_strNameKey; }
  uint32_t GetHealth(uint32_t member) const { return member < kMaxMembers ? m_aHealth[member] : 0; }
  uint32_t GetMemberCount() const { return m_uMemberCount; }
  float GetLabelShare() const { return m_fLabelShare; }
  LimitedSizeText* GetNameText() const { return m_pNameText.Get(); }
  LimitedSizeText* GetTotalText() const { return m_pTotalText.Get(); }
  MeshMenuItem* GetIcon(uint32_t member) const { return member < kMaxMembers ? m_aIcons[member].Get() : nullptr; }

 private:
  // A text of the row's look hung under the row and on its parent's
  // graphic; null, logged, when it cannot be made.
  ZymPtr<LimitedSizeText> MakeText(const char* pText);

  XString m_strNameKey;
  std::array<uint32_t, kMaxMembers> m_aHealth = {0, 0, 0, 0};
  uint32_t m_uMemberCount = 0;
  float m_fLabelShare = 0.5f;
  TextJustificationEnum m_eValueJustification = kTextJustification_Centre;
  ZymPtr<LimitedSizeText> m_pNameText;
  ZymPtr<LimitedSizeText> m_pTotalText;
  std::array<ZymPtr<MeshMenuItem>, kMaxMembers> m_aIcons;
};
