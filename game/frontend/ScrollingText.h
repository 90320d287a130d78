// ScrollingText: a task that shows one text at a fixed scale, centred in a
// box of a maximum width, on a "Font" text instance of its own. Only
// LimitedSizeText makes it, for a text too wide even at its smallest
// scale; it does not move the text.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(ScrollingText);

class ScrollingText : public BaseEntity {
  ZYM_CLASS_EX(ScrollingText, XEntityClass);

 public:
  // Milliseconds of the engine clock between two placements.
  static constexpr uint32_t kPlacementPeriod = 33;

  ScrollingText();
  ~ScrollingText() override;

  // Makes the task by class and stores the values (the speed is not used).
  // Null when the class cannot be made.
  static ZymPtr<ScrollingText> Create(const char* pText, float maxWidth, const XVector3& position,
                                      const XColor4ub& colour, const XColor4ub& backColour, float scale, float speed,
                                      uint8_t layer);

  // ---- Task operations ---------------------------------------------------
  // A new "Font" instance in the layer in place of any held; then Rebuild.
  void Initialize() override;
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // At most every 33 ms of the engine clock: the instance's position from
  // the stored one, moved by half the maximum width for a left or right
  // justification; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6.
  int32_t GetUpdateType() override;
  // Nothing.
  void CleanUp() override;

  // On the instance: visible, the scale, an empty text, the colours; then
  // FillStrings.
  void Rebuild();
  // On the instance: the text, centred, its colours; the next placement is
  // due at once.
  void FillStrings();

  // Nothing when the text is the one held; else stores it, shows it and
  // fills the strings.
  void SetUTF8String(const char* pText);
  // Stores and rebuilds.
  void SetMaxWidth(float width);
  // Store only: the scale shows at the next rebuild, the position at the
  // next placement.
  void SetScale(const XVector3& scale) { m_vScale = scale; }
  void SetPosition(const XVector3& position) { m_vPosition = position; }
  void SetColor(const XColor4ub& colour);
  void SetBackColor(const XColor4ub& colour);
  // Only the horizontal bits are used.
  void SetJustification(TextJustificationEnum justification) { m_eJustification = justification; }
  void SetVisibility(bool bVisible);
  // The resource the instance is attached to; null when none.
  IXResourceInstance* GetParent();
  void AppendToResource(IXResourceInstance* pParent);

  XTextInstance* GetTextInstance() const { return m_pText.Get(); }
  const XString& GetText() const { return m_strText; }
  float GetMaxWidth() const { return m_fMaxWidth; }
  const XVector3& GetScale() const { return m_vScale; }
  const XVector3& GetPosition() const { return m_vPosition; }
  TextJustificationEnum GetJustification() const { return m_eJustification; }

 private:
  ZymPtr<XTextInstance> m_pText;
  uint8_t m_nLayer = 0;
  XColor4ub m_Colour = {255, 255, 255, 255};
  XColor4ub m_BackColour = {0, 0, 0, 255};
  XVector3 m_vScale = {1.0f, 1.0f, 1.0f};
  XString m_strText;
  XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  float m_fMaxWidth = 0.0f;
  uint32_t m_uNextUpdateTime = 0;
};
