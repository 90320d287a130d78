// PlobNameHud: the creature-name element, one text label per creature
// (numbered as the creature manager numbers them) fitted to at most 124 HUD
// units plus a margin of 4. The HUD manager forwards a creature's change of
// name to it when one is placed in its creature-name slot; the game places
// none, so only the renaming is built: labels are made at Initialize and
// renamed and fitted by PlobNameChanged, and nothing places or shows them.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "hud/BaseHud.h"

class PlobNameHud : public BaseHud {
 public:
  static constexpr uint32_t kMaxLabels = 16;
  // A label is shrunk while its width with the margin is above this.
  static constexpr float kMaxWidth = 128.0f;
  static constexpr float kMargin = 4.0f;
  static constexpr float kShrink = 0.8f;
  static constexpr uint8_t kLabelScene = 18;

  PlobNameHud() = default;
  ~PlobNameHud() override;

  void LogicUpdate() override {}
  // One invisible label ("Font", scene 18) per creature of the creature
  // manager, each given its creature's name.
  void Initialize() override;
  // Releases the labels.
  void CleanUp() override;
  void Show(TransitionMethodEnum) override {}
  void Hide(TransitionMethodEnum) override {}
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}

  // The label of creature index takes the creature's current name and is
  // fitted: from the base scale, shrunk by 0.8 until its measured width + 4
  // is no more than 128. Nothing for an index beyond the labels, a missing
  // creature or a label that could not be made.
  void PlobNameChanged(unsigned index);

  // The label of a creature and its width with the margin (0 before it was
  // fitted); null and 0 beyond the labels.
  IXResourceInstance* GetLabel(uint32_t index) const { return index < kMaxLabels ? m_Labels[index].Get() : nullptr; }
  float GetLabelWidth(uint32_t index) const { return index < kMaxLabels ? m_fWidths[index] : 0.0f; }

  // The scale every label starts from on all three axes.
  float m_fBaseScale = 10.0f;

 private:
  ZymPtr<IXResourceInstance> m_Labels[kMaxLabels];
  float m_fWidths[kMaxLabels] = {};
};
