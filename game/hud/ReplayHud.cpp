/*
 * Builds the replay prompt once as a hidden, right-aligned text, then only toggles and places it.
 * Show and Hide do nothing when the text could not be created.
 */
#include "hud/ReplayHud.h"

#include <cstdio>

#include "XBase/XTextStream.h"
#include "Xrm/XTextInstance.h"
#include "frontend/api/IFrontEnd.h"
#include "hud/HudMan2.h"
#include "hud/HudText.h"
#include "shell/api/IApplication.h"

ReplayHud::~ReplayHud() { m_pText = nullptr; }

XVector3 ReplayHud::GetPromptPosition() {
  HudMan2::SafeRect rect;
  if (HudMan2::c_pTheInstance) rect = HudMan2::c_pTheInstance->GetSafeRect();
  XVector2f point = {rect.m_fRight, rect.m_fBottom + kBottomMargin};
  // The conversion overwrites the point in place. The margin is added before it, so the 15 counts
  // in HUD units and not in front-end units.
  g_App->HUDToFE(&point, 1);
  return XVector3{point.x, point.y, 0.0f};
}

void ReplayHud::Initialize() {
  const XString skip = g_FrontEnd->GetText("Text.ReplaySkip");
  const XString button = g_FrontEnd->GetText("Text.ButtonCross");
  XString prompt;
  prompt.PrintF("%s %s", skip.c_str(), button.c_str());
  const XVector3 position = GetPromptPosition();
  m_pText = HudText::CreateFont(kTextScene, "ReplayHud");
  if (!m_pText) return;
  XTextInstance* pText = HudText::AsText(m_pText.Get());
  // With right justification the position marks the end of the text, so a longer prompt grows to
  // the left instead of past the safe edge.
  if (pText) pText->SetJustification(kTextJustification_Right);
  m_pText->SetPosition(position, false);
  m_pText->SetVisibility(false);
  if (pText) pText->SetColor(XColor4ub{255, 255, 255, 255});
  m_pText->SetScale(XVector3{kScale, kScale, kScale}, false);
  if (pText) pText->SetUTF8String(prompt.c_str(), nullptr);
}

void ReplayHud::Show(TransitionMethodEnum) {
  if (!m_pText) return;
  // Worked out at each Show, because the place found in Initialize may be out of date by now.
  const XVector3 position = GetPromptPosition();
  m_pText->SetVisibility(true);
  m_pText->SetPosition(position, false);
  m_pText->SetScale(XVector3{kScale, kScale, kScale}, false);
}

void ReplayHud::Hide(TransitionMethodEnum) {
  if (m_pText) m_pText->SetVisibility(false);
}
