#include "hud/PlobNameHud.h"

#include <cmath>

#include "Xrm/XTextInstance.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "hud/HudText.h"

PlobNameHud::~PlobNameHud() = default;

void PlobNameHud::Initialize() {
  CreaturesService* pPlobs = CreaturesService::Running();
  const uint32_t count = pPlobs ? pPlobs->GetNumPlobs() : 0;
  for (uint32_t i = 0; i < kMaxLabels && i < count; ++i) {
    m_Labels[i] = HudText::CreateFont(kLabelScene, "PlobNameHud");
    if (!m_Labels[i]) continue;
    m_Labels[i]->SetVisibility(false);
    PlobNameChanged(i);
  }
}

void PlobNameHud::CleanUp() {
  for (uint32_t i = 0; i < kMaxLabels; ++i) {
    m_Labels[i] = nullptr;
    m_fWidths[i] = 0.0f;
  }
}

void PlobNameHud::PlobNameChanged(unsigned index) {
  CreaturesService* pPlobs = CreaturesService::Running();
  if (index >= kMaxLabels || !pPlobs) return;
  const Plob* pPlob = pPlobs->GetPlob(index);
  XTextInstance* pLabel = HudText::AsText(m_Labels[index].Get());
  if (!pPlob || !pLabel) return;
  pLabel->SetUTF8String(pPlob->m_sPlobName.c_str(), nullptr);
  float scale = m_fBaseScale;
  pLabel->SetScale(XVector3{scale, scale, scale}, false);
  m_fWidths[index] = pLabel->GetWidth() + kMargin;
  // Each pass shrinks the width, which reaches 0 with the scale at the
  // latest, so the loop ends for any name (a scale that is no finite number
  // would not shrink and is left as it is).
  while (m_fWidths[index] > kMaxWidth && std::isfinite(scale)) {
    scale *= kShrink;
    pLabel->SetScale(XVector3{scale, scale, scale}, false);
    m_fWidths[index] = pLabel->GetWidth() + kMargin;
  }
}
