/*
 * Shows a help panel with a title, wrapped body text, an optional picture and an optional continue
 * prompt, hung under the base element's node. Initialize creates the parts, Setup fills and lays
 * them out for one message, and the transition overrides switch their visibility. m_uDisplayFlags
 * links these steps, recording whether picture and prompt are wanted. The body belongs to the
 * front end's text service and has to be destroyed through it, unlike the parts held by smart
 * pointers.
 */
#include "golfhud/HelpInfoHud.h"

#include "XBase/XString.h"
#include "XMath/XColor4ub.h"
#include "Xrm/XBitmapDescriptor.h"
#include "frontend/api/IFrontEnd.h"
#include "golfhud/RuvaHudParts.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"

namespace {

constexpr XColor4ub kHelpTitleColour{255, 180, 0, 255};
constexpr XColor4ub kHelpWhite{255, 255, 255, 255};
// The body's layout: 20th layer, rolling and looping, left to the front
// end's wrapped text.
constexpr uint8_t kBodyLayer = 20;
// Used for the body made in Initialize; the one Setup builds has a gap of 0.
constexpr float kFirstBodyGap = 2.0f;

// Without a task manager the clock reads 0.
uint32_t HelpNow() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

}  // namespace

HelpInfoHud::HelpInfoHud() = default;

// Destroying a remaining body goes through g_FrontEnd, which must still be registered then; after
// CleanUp there is none left.
HelpInfoHud::~HelpInfoHud() { FreeBody(); }

void HelpInfoHud::SetupSprites() {
  m_uSpriteCount = 9;
  const HudMan2::SafeRect rect = HudService::Instance().GetHudSafeRect();
  m_vAnchor = XVector2f{(rect.m_fLeft + rect.m_fRight) / 2.0f, kAnchorY};
  m_vPanelSize = XVector2f{kPanelWidth, kPanelHeight};
  m_fPanelScale = 0.3f;
  // The base reads the sprite count and anchor set above to allocate the set and place the node,
  // so it has to come last.
  BaseRuvaHudElement::SetupSprites();
}

void HelpInfoHud::FreeBody() {
  if (!m_pBody) return;
  g_FrontEnd->DestroyMultiLineText(m_pBody);
  // Clearing the pointer lets CleanUp and the destructor both call this without destroying the
  // body twice.
  m_pBody = nullptr;
}

void HelpInfoHud::Initialize() {
  // Must come first: it creates the node that the parts are attached to and resets m_fSpareFactor
  // to 9.0.
  BaseRuvaHudElement::Initialize();
  // Gives 9.9 on each Initialize, since the base has just reset the factor; the increase does not
  // build up.
  m_fSpareFactor = 1.1f * m_fSpareFactor;
  const float t = m_fSpareFactor;
  const float h = ScaledHeight();
  const bool bPrompt = (m_uDisplayFlags & kShowPrompt) != 0;

  m_pPrompt = RuvaHudParts::CreateText(kTextScene, 0, XVector3{0.0f, -h / 2.0f, 0.0f}, t, "HelpInfoHud");
  RuvaHudParts::SetVisible(m_pPrompt.Get(), bPrompt);
  RuvaHudParts::SetTextColour(m_pPrompt.Get(), kHelpWhite);
  XString prompt;
  prompt.PrintF("%s %s", g_FrontEnd->GetText("Text.ButtonCross").c_str(), g_FrontEnd->GetText("Text.Continue").c_str());
  RuvaHudParts::SetText(m_pPrompt.Get(), prompt.c_str());
  if (m_pPrompt && m_pNode) m_pNode->AppendChild(m_pPrompt.Get(), nullptr);

  // Starts at the prompt's position; Setup moves it to the top edge.
  m_pTitle = RuvaHudParts::CreateText(kTextScene, 0, XVector3{0.0f, -h / 2.0f, 0.0f}, 1.5f * t, "HelpInfoHud");
  RuvaHudParts::SetVisible(m_pTitle.Get(), bPrompt);
  RuvaHudParts::SetTextColour(m_pTitle.Get(), kHelpTitleColour);
  if (m_pTitle && m_pNode) m_pNode->AppendChild(m_pTitle.Get(), nullptr);

  // Frees the body of an earlier Initialize before its pointer is overwritten.
  FreeBody();
  m_pBody = g_FrontEnd->CreateMultiLineText(t, kFirstBodyGap, XVector2f{0.0f, h / 2.0f}, kBodyLayer, true,
                                            0.75f * kPanelHeight * 0.3f, 0, true, m_pNode.Get());
  g_FrontEnd->SetMultiLineText(m_pBody, "FEText.NoString", ScaledWidth(), HelpNow());

  m_pPicture = RuvaHudParts::CreateInstance("RuvaInfoPlaceHolder", kTextScene, "HelpInfoHud");
  RuvaHudParts::SetVisible(m_pPicture.Get(), false);
  RuvaHudParts::Scale(m_pPicture.Get(), XVector3{100.0f, 50.0f, 0.0f});
  RuvaHudParts::Place(m_pPicture.Get(), XVector3{0.0f, 0.0f, 0.0f});
  if (m_pPicture && m_pNode) m_pNode->AppendChild(m_pPicture.Get(), nullptr);
}

void HelpInfoHud::Setup(const char* pKey, const char* pPicture, unsigned flags) {
  const float t = m_fSpareFactor;
  const float h = ScaledHeight();
  // 1.
  const uint32_t oldFlags = m_uDisplayFlags;
  const bool bPicture = pPicture && pPicture[0] != '\0';
  // The picture bit follows pPicture and overrides whatever the caller passed for it; a null or
  // empty name means no picture.
  m_uDisplayFlags = bPicture ? (flags | kShowPicture) : (flags & ~kShowPicture);
  // 2. The text area's top edge.
  float r;
  if (bPicture) {
    r = (h - 50.0f) / 2.0f;
    RuvaHudParts::SetVisible(m_pPicture.Get(), true);
    if (m_pPicture) {
      // Loading needs a bitmap descriptor; with another kind the old image stays, but the picture
      // is still shown.
      if (auto* pBitmap = dynamic_cast<XBitmapDescriptor*>(m_pPicture->GetDescriptor())) {
        XString path;
        path.PrintF("common:%s", pPicture);
        pBitmap->LoadImage(path.c_str());
      }
    }
    RuvaHudParts::Scale(m_pPicture.Get(), XVector3{100.0f, 50.0f, 0.0f});
    RuvaHudParts::Place(m_pPicture.Get(), XVector3{0.0f, 0.0f, 0.0f});
  } else {
    // This is 75 higher than with a picture. For h = 300, r is 200 here and 125 above, so the body
    // starts at 90 or 15.
    r = (h + 100.0f) / 2.0f;
    RuvaHudParts::SetVisible(m_pPicture.Get(), false);
  }
  // 3. The prompt's line, or where it would be.
  float y;
  if (m_uDisplayFlags & kShowPrompt) {
    y = -h / 2.0f;
    RuvaHudParts::Place(m_pPrompt.Get(), XVector3{0.0f, y, 0.0f});
    RuvaHudParts::Scale(m_pPrompt.Get(), XVector3{t, t, t});
    RuvaHudParts::SetVisible(m_pPrompt.Get(), true);
  } else {
    // Without a prompt the lower limit drops by two text scales, giving that room to the body.
    y = -h / 2.0f - 2.0f * t;
    RuvaHudParts::SetVisible(m_pPrompt.Get(), false);
  }
  // 4.
  if (m_uDisplayFlags != oldFlags) {
    // The body's top and height depend on the flags, so it is rebuilt when they change. With h =
    // 300, t = 9.9, a prompt and no picture, the height is 90 + 150 - 9.9 = 230.1. Equal flags
    // keep the present body and replace just its text.
    FreeBody();
    m_pBody = g_FrontEnd->CreateMultiLineText(t, 0.0f, XVector2f{0.0f, r - 110.0f}, kBodyLayer, true,
                                              r - 110.0f - y - t, 0, true, m_pNode.Get());
  }
  // 5.
  if (m_pBody) g_FrontEnd->SetMultiLineText(m_pBody, pKey, ScaledWidth(), HelpNow());
  // 6.
  RuvaHudParts::Place(m_pTitle.Get(), XVector3{0.0f, h / 2.0f, 0.0f});
  const float titleScale = 1.5f * t;
  RuvaHudParts::Scale(m_pTitle.Get(), XVector3{titleScale, titleScale, titleScale});
  RuvaHudParts::SetVisible(m_pTitle.Get(), true);
  RuvaHudParts::SetText(m_pTitle.Get(), g_FrontEnd->GetText(pKey ? pKey : "").c_str());
  RuvaHudParts::SetTextColour(m_pTitle.Get(), kHelpTitleColour);
}

void HelpInfoHud::LogicUpdate() {
  BaseRuvaHudElement::LogicUpdate();
  if (m_pBody) g_FrontEnd->UpdateMultiLineText(m_pBody);
}

void HelpInfoHud::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  // Show clears the delay before this call, so the value set here holds back an animated pop; an
  // immediate Show clears it again afterwards.
  m_uAppearDelay = kAppearDelay;
  if (m_uState != kAppearing) return;
  RuvaHudParts::SetVisible(m_pNode.Get(), true);
  RuvaHudParts::SetVisible(m_pPicture.Get(), (m_uDisplayFlags & kShowPicture) != 0);
  if (m_pBody) g_FrontEnd->SetMultiLineTextVisible(m_pBody, false);
  RuvaHudParts::SetVisible(m_pPrompt.Get(), (m_uDisplayFlags & kShowPrompt) != 0);
  RuvaHudParts::SetVisible(m_pTitle.Get(), true);
  SoundMan::PlaySound((SoundMan::BankID)kSoundBank, kAppearSound);
}

void HelpInfoHud::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  // The base changes the state to kHidden after this call, so animated and immediate hiding both
  // pass this test.
  if (m_uState != kDisappearing) return;
  RuvaHudParts::SetVisible(m_pNode.Get(), false);
  RuvaHudParts::SetVisible(m_pPicture.Get(), false);
  if (m_pBody) g_FrontEnd->SetMultiLineTextVisible(m_pBody, false);
  RuvaHudParts::SetVisible(m_pPrompt.Get(), false);
  RuvaHudParts::SetVisible(m_pTitle.Get(), false);
}

void HelpInfoHud::CleanUp() {
  // The body was created under the node, so it is destroyed while the node is still held.
  FreeBody();
  m_pPrompt = nullptr;
  m_pTitle = nullptr;
  m_pPicture = nullptr;
  BaseRuvaHudElement::CleanUp();
}
