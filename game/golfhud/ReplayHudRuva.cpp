/*
 * Keeps the replay button in step with the turn logic. SetupSprites lays out the panel and its
 * icon; after that each LogicUpdate compares the turn service's request with m_bRequested and
 * calls SetReplayRequested only on a difference, so one change gives one pulse. While the request
 * stands, the same step rewrites the icon's size from the game clock.
 */
#include "golfhud/ReplayHudRuva.h"

#include <cmath>

#include "Xrm/XSpriteSetInstance.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

ReplayHudRuva::ReplayHudRuva() {
  m_bClickable = true;
  m_bUsableWithBagOpen = false;
  m_Name = "ReplayHudRuva";
}

ReplayHudRuva::~ReplayHudRuva() = default;

// With a rate of 0.02 the icon swings between 7.5 and 8.5 about every 314 ms; a clock of 0 gives
// the resting 8.
float ReplayHudRuva::GetThrobSize(uint32_t clock) { return std::sin((float)clock * kThrobRate) * kThrob + kIconSize; }

void ReplayHudRuva::SetupSprites() {
  m_uSpriteCount = 10;
  const HudMan2::SafeRect rect = HudService::Instance().GetHudSafeRect();
  m_vAnchor = XVector2f{rect.m_fRight - 43.0f, rect.m_fBottom + 15.0f};
  m_vPanelSize = XVector2f{40.0f, 40.0f};
  m_uOverlayFrame = kIconFrame;
  m_vOverlayPosition = XVector2f{1.0f, 0.0f};
  m_vOverlaySize = XVector2f{kIconSize, kIconSize};
  m_fPanelScale = 0.21f;
  BaseRuvaHudElement::SetupSprites();
  if (m_pNode) m_pNode->SetOrientation(XVector3{0.0f, 0.0f, 0.08f}, false);
}

void ReplayHudRuva::Initialize() {
  BaseRuvaHudElement::Initialize();
  m_bRequested = false;
}

void ReplayHudRuva::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  m_uAppearDelay = kAppearDelay;
}

void ReplayHudRuva::SetReplayRequested(bool bRequested) {
  m_bRequested = bRequested;
  DoPulseEffect();
  XSpriteSetInstance* pSet = HudService::Instance().EditHudSprites(m_uSpriteSet);
  if (!pSet || pSet->GetNumSprites() <= kIconSprite) return;
  pSet->EditSpriteColors()[kIconSprite] = kOpaqueWhite;
  // Clearing must restore the size here, because LogicUpdate stops writing it and the icon would
  // stay at its last throb size.
  if (!bRequested) pSet->EditSpriteSizes()[kIconSprite] = XVector2f{kIconSize, kIconSize};
}

void ReplayHudRuva::LogicUpdate() {
  BaseRuvaHudElement::LogicUpdate();
  TurnsService* pTurn = TurnsService::Running();
  if (pTurn && pTurn->IsReplayRequested() != m_bRequested) SetReplayRequested(pTurn->IsReplayRequested());
  if (!m_bRequested) return;
  XSpriteSetInstance* pSet = HudService::Instance().EditHudSprites(m_uSpriteSet);
  if (!pSet || pSet->GetNumSprites() <= kIconSprite) return;
  const float k = GetThrobSize(TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0);
  pSet->EditSpriteSizes()[kIconSprite] = XVector2f{k, k};
}
