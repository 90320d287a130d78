/*
 * Shows the start-up logo and legal screens and the loading wipe, driven by a single mode.
 * ShowIcon sets the mode and builds its instances. LogicUpdate then moves from logo to legal to
 * nothing on a button release or a timeout, and completes hides that are delayed or animated.
 * HideIcon drops the screen and, if there is a wipe, plays its opening before the mode returns to
 * kMode_None. An instance that cannot be created is skipped.
 */
#include "flow/LoadMan.h"

#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/XString.h"
#include "XBase/ZymClock.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "flow/FlowEngine.h"
#include "frontend/api/IFrontEnd.h"
#include "input/GameInputService.h"
#include "online/api/INetwork.h"
#include "shell/api/IApplication.h"

ZYM_DEFINE_CLASS_FULL(LoadMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x5A0C93E7, 0x1D42,
                      0x4F86, 0xA3B9, 0x7E61D04C28F5);
ZYM_INTERFACE_MAP(LoadMan, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

LoadMan* LoadMan::c_pTheInstance = nullptr;
LoadMan::ClockFn LoadMan::c_pClock = nullptr;

namespace {

constexpr XColor4ub kWhite = {255, 255, 255, 255};
constexpr XColor4ub kBlack = {0, 0, 0, 255};

XVector3 Uniform(float s) { return XVector3{s, s, s}; }

// The HUD frustum's size; the 480 x 272 HUD design area without an
// application.
void HudFrustumSize(float& width, float& height) {
  width = 480.0f;
  height = 272.0f;
  if (const XFrustum* pFrustum = g_App->GetHUDFrustum()) {
    width = pFrustum->Right - pFrustum->Left;
    height = pFrustum->Bottom - pFrustum->Top;
  }
}

// The justification, colour, scale and text of a text instance.
void StyleText(IXResourceInstance* pText, const XColor4ub& colour, float scale, const char* pString) {
  // The cast yields null for an instance that is not a text, which then only gets its scale; pText
  // itself must not be null.
  XTextInstance* pTextInstance = dynamic_cast<XTextInstance*>(pText);
  if (pTextInstance) {
    pTextInstance->SetJustification(kTextJustification_Centre);
    pTextInstance->SetColor(colour);
  }
  pText->SetScale(Uniform(scale), false);
  if (pTextInstance) pTextInstance->SetUTF8String(pString, nullptr);
}

// The localised text of a key; the fallback while there is no front end to
// translate it.
XString LocalText(const char* pKey, const char* pFallback) {
  IFrontEnd* pFrontEnd = g_FrontEnd.Find();
  return pFrontEnd ? pFrontEnd->GetText(pKey) : XString(pFallback);
}

}  // namespace

LoadMan::LoadMan() {
  c_pTheInstance = this;
  for (GamePad& pad : m_Pads) pad.Clear();
  m_nMode = kMode_Initial;
}

// Clears the pointer only when it still names this object, so destroying an older loader leaves a
// newer one registered.
LoadMan::~LoadMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

uint32_t LoadMan::GetUpdateType() { return kUpdateTimed; }

uint32_t LoadMan::Now() const { return c_pClock ? c_pClock() : ZymGetSystemTime(); }

// A replacement clock feeds both time sources, so with it delayed hides run in the same units as
// the screen timeouts.
uint64_t LoadMan::HiresNow() const { return c_pClock ? (uint64_t)c_pClock() : ZymGetHiresTime(); }

// Builds the animation name from the prefix and the two-digit variant, so In with variant 3 plays
// In03. The id is reset first so that an earlier animation's id cannot be mistaken for this one;
// IsWipeAnimComplete reads kNoAnim as finished.
void LoadMan::PlayWipe(const char* pPrefix) {
  std::snprintf(m_szWipeAnim, sizeof(m_szWipeAnim), "%s%02u", pPrefix, (unsigned)m_nWipeVariant);
  m_uWipeAnimId = kNoAnim;
  if (XMeshInstance* pMesh = dynamic_cast<XMeshInstance*>(m_pWipe.Get()))
    pMesh->PlayAnim(m_szWipeAnim, m_uWipeAnimId, 1.0f, 0.0f, 0.0f, false, false);
}

bool LoadMan::IsWipeAnimComplete() {
  XMeshInstance* pMesh = dynamic_cast<XMeshInstance*>(m_pWipe.Get());
  // A wipe without its animation counts as finished.
  if (!pMesh || m_uWipeAnimId == kNoAnim) return true;
  return pMesh->QueryAnimComplete(m_uWipeAnimId);
}

ZymPtr<IXResourceInstance> LoadMan::CreateFullScreenSprite(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> pSprites = FlowEngine::CreateInstance(pName, scene);
  if (!pSprites) return pSprites;
  float width, height;
  HudFrustumSize(width, height);
  if (XSpriteSetInstance* pSet = dynamic_cast<XSpriteSetInstance*>(pSprites.Get())) {
    pSet->SetNumSprites(1);
    // Half the frustum's size is stored, 240 by 136 for the 480 by 272 default.
    if (XVector2f* pSizes = pSet->EditSpriteSizes()) pSizes[0] = XVector2f{0.5f * width, 0.5f * height};
  }
  pSprites->SetPosition(g_App->GetHudCentre(), false);
  return pSprites;
}

ZymPtr<IXResourceInstance> LoadMan::CreateLegalText(const XVector3& position, const char* pText) {
  ZymPtr<IXResourceInstance> pLine = FlowEngine::CreateInstance("Font", kBaseScene + 1);
  if (!pLine) return pLine;
  pLine->SetPosition(position, false);
  if (XTextInstance* pTextInstance = dynamic_cast<XTextInstance*>(pLine.Get())) pTextInstance->SetShadowing(false);
  StyleText(pLine, kWhite, kTextScale, pText);
  return pLine;
}

void LoadMan::ShowIcon(uint32_t mode) {
  // While the logo instance exists, every request is dropped before the mode changes, so
  // LogicUpdate has to call ReleaseScreen before it asks for the legal screen.
  if (m_pLogo) return;
  m_nMode = mode;
  switch (mode) {
    case kMode_Loading:
      ShowLoading();
      break;
    case kMode_Logo:
      ShowLogo();
      break;
    case kMode_Legal:
      ShowLegal();
      break;
    default:
      break;
  }
}

void LoadMan::ShowLoading() {
  if (!m_pWipe) {
    // The variant is chosen only with a new wipe and kept while it lives, so that the later Out
    // animation matches the In that closed it.
    m_nWipeVariant = (uint8_t)(1 + XApp::SSRLogicalRandUInt(kNumWipeVariants));
    m_pWipe = FlowEngine::CreateInstance("Wipes", kBasePopupScene);
    if (m_pWipe) {
      m_pWipe->SetScale(Uniform(kWipeScale), false);
      m_pWipe->SetVisibility(true);
      m_pWipe->SetPosition(g_App->GetFrontendCentre(), false);
      PlayWipe("In");
    }
  } else {
    // Already closed: jump to the end of the closing animation so that it
    // stays shut instead of closing again.
    PlayWipe("In");
    if (XMeshInstance* pMesh = dynamic_cast<XMeshInstance*>(m_pWipe.Get())) {
      pMesh->SetAnimTimeWeight(m_szWipeAnim, pMesh->QueryAnimLength(m_szWipeAnim), 1.0f);
      pMesh->Update((float)kClosedWipeAdvance / 1000.0f);
    }
  }

  ZymPtr<IXResourceInstance> pText = FlowEngine::CreateInstance("Font", kBasePopupScene + 1);
  if (pText) {
    m_pText = pText;
    m_pText->SetPosition(XVector3{240.0f, 41.6f, 1.0f}, false);
    XString text = LocalText(kLoadingTextKey, kLoadingTextFallback);
    StyleText(m_pText, kWhite, kTextScale, text.c_str());
  }
}

void LoadMan::ShowLogo() {
  m_pBackground = CreateFullScreenSprite("white", kBaseScene);
  if (m_pBackground) m_pBackground->SetVisibility(false);
  m_pLogo = CreateFullScreenSprite("Zv4Logo", kBaseScene + 1);
  if (m_pLogo) m_pLogo->SetVisibility(true);
  const bool bInvited = g_Network->HasAcceptedInvitation();
  m_uAdvanceTime = Now() + (bInvited ? kInvitationAdvanceDelay : kAdvanceDelay);
}

void LoadMan::ShowLegal() {
  FlowEngine::UnloadBundle(kStartupTempBundle);
  m_pBackground = CreateFullScreenSprite("white", kBaseScene);
  if (m_pBackground) {
    if (XSpriteSetInstance* pSet = dynamic_cast<XSpriteSetInstance*>(m_pBackground.Get())) {
      if (XColor4ub* pColours = pSet->EditSpriteColors()) pColours[0] = kBlack;
    }
    m_pBackground->SetVisibility(true);
  }
  const XVector3 centre = g_App->GetHudCentre();
  for (uint32_t i = 0; i < kNumLegalLines; ++i) {
    char key[32];
    std::snprintf(key, sizeof(key), "FEText.LegalLine%u", (unsigned)(i + 1));
    XString text = LocalText(key, "");
    XVector3 position{centre.x, (1.5f - 0.1f * (float)i) * centre.y, 1.0f};
    ZymPtr<IXResourceInstance> pLine = CreateLegalText(position, text.c_str());
    if (!pLine) continue;
    // A line wider than the screen is shrunk to fit it.
    XTextInstance* pTextInstance = dynamic_cast<XTextInstance*>(pLine.Get());
    const float width = pTextInstance ? pTextInstance->GetWidth() : 0.0f;
    // With centre.x at 240 and a width of 600, the factor is 480 / 600, so the line gets 0.8 of
    // kTextScale.
    if (width > 2.0f * centre.x) pLine->SetScale(Uniform(kTextScale * (2.0f * centre.x) / width), false);
    m_pLegalLines[i] = pLine;
  }
  // This line holds no text. It is kept in m_pText, so ReleaseScreen drops it with the rest.
  ZymPtr<IXResourceInstance> pNinth = CreateLegalText(XVector3{centre.x, 0.5f * centre.y, 1.0f}, "");
  if (pNinth) m_pText = pNinth;
  const bool bInvited = g_Network->HasAcceptedInvitation();
  m_uAdvanceTime = Now() + (bInvited ? kInvitationAdvanceDelay : kAdvanceDelay);
}

// Leaves the wipe alone, because HideIcon still has to play its opening. The mode is lost here, so
// a caller that needs the old one must read it before, as LogicUpdate does.
void LoadMan::ReleaseScreen() {
  m_pLogo = nullptr;
  m_pBackground = nullptr;
  m_pText = nullptr;
  for (ZymPtr<IXResourceInstance>& pLine : m_pLegalLines) pLine = nullptr;
  m_nMode = kMode_None;
  m_uAdvanceTime = 0;
}

int32_t LoadMan::LogicUpdate(uint32_t) {
  if (m_nMode == kMode_Logo || m_nMode == kMode_Legal) {
    const uint32_t now = Now();
    bool bAdvance = false;
    if (GameInputService::Players()) {
      // The loop does not stop at the first release, so each pad's input is read in the same step.
      for (uint32_t i = 0; i < kNumPads; ++i) {
        m_Pads[i].GetPhysicalInput(0, i, nullptr);
        if (m_Pads[i].m_uReleased != 0) bAdvance = true;
      }
    }
    // Times are compared by their difference, so a wrap of the clock
    // between setting and reaching them does no harm.
    if (!bAdvance && m_uAdvanceTime != 0 && (int32_t)(now - m_uAdvanceTime) >= 0) bAdvance = true;
    // The minimum overrides both the pads and the timeout. It is set only on the way from the
    // logo; at 0 the legal screen never advances by itself and stays until HideIcon. With a
    // minimum of 16 and a clock at 0xFFFFFFF0 the difference is -32, so the screen still holds.
    if (m_nMode == kMode_Legal && (m_uLegalMinimumTime == 0 || (int32_t)(now - m_uLegalMinimumTime) < 0))
      bAdvance = false;
    if (bAdvance) {
      const bool bLegalNext = m_nMode == kMode_Logo;
      ReleaseScreen();
      if (bLegalNext) {
        m_uLegalMinimumTime = now + kLegalMinimum;
        ShowIcon(kMode_Legal);
      } else {
        m_uLegalMinimumTime = 0;
      }
    }
  }
  if (m_nMode == kMode_WipeOpening) {
    if (!m_pWipe) {
      m_nMode = kMode_None;
    } else if (IsWipeAnimComplete()) {
      m_pWipe = nullptr;
      m_nMode = kMode_None;
    }
  }
  // A hold set after the hide was scheduled makes HideIcon return early; the mode stays
  // kMode_HidePending and the hide is tried again on each update until the hold goes.
  if (m_nMode == kMode_HidePending && HiresNow() > m_uHideTime) HideIcon(0);
  return (int32_t)kUpdatePeriod;
}

// A delay of 0 hides at once; otherwise a deadline in HiresNow's units is stored and the screen
// stays up until LogicUpdate passes it. Calls during the opening are ignored, so the Out animation
// is not restarted. A second delayed call replaces the first deadline.
void LoadMan::HideIcon(uint32_t delay) {
  if (m_bHold || m_nMode == kMode_None || m_nMode == kMode_WipeOpening) return;
  if (delay != 0) {
    m_nMode = kMode_HidePending;
    m_uHideTime = HiresNow() + delay;
    return;
  }
  ReleaseScreen();
  if (m_pWipe) {
    PlayWipe("Out");
    // ReleaseScreen has just set kMode_None, so the opening mode must be set after it.
    m_nMode = kMode_WipeOpening;
  }
}
