#include "flow/LoadMan.h"

#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/XString.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "flow/FlowHooks.h"
#include "flow/GameFlowHooks.h"
#include "input/PlayerMan.h"

ZYM_DEFINE_CLASS_FULL(LoadMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x5A0C93E7, 0x1D42,
                      0x4F86, 0xA3B9, 0x7E61D04C28F5);
ZYM_INTERFACE_MAP(LoadMan, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

LoadMan* LoadMan::c_pTheInstance = nullptr;

namespace {

constexpr XColor4ub kWhite = {255, 255, 255, 255};
constexpr XColor4ub kBlack = {0, 0, 0, 255};

// GRM::CreateInstance through its hook; null when it fails.
ZymPtr<IXResourceInstance> CreateInstance(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> out;
  if (!g_FlowHooks.CreateInstance || g_FlowHooks.CreateInstance(pName, out, scene) < 0) return {};
  return out;
}

XVector3 Uniform(float s) { return XVector3{s, s, s}; }

XVector3 HudCentre() {
  if (g_GameFlowHooks.GetHudCentre) return g_GameFlowHooks.GetHudCentre();
  return XVector3{240.0f, 136.0f, 0.0f};
}

void HudFrustumSize(float& width, float& height) {
  width = 480.0f;
  height = 272.0f;
  if (g_GameFlowHooks.GetHudFrustumSize) g_GameFlowHooks.GetHudFrustumSize(width, height);
}

// The justification, colour, scale and text of a text instance.
void StyleText(IXResourceInstance* pText, const XColor4ub& colour, float scale, const char* pString) {
  if (g_FlowHooks.SetTextJustification) g_FlowHooks.SetTextJustification(pText, 0);
  if (g_FlowHooks.SetTextColour) g_FlowHooks.SetTextColour(pText, colour);
  pText->SetScale(Uniform(scale), false);
  if (g_FlowHooks.SetTextString) g_FlowHooks.SetTextString(pText, pString);
}

}  // namespace

LoadMan::LoadMan() {
  c_pTheInstance = this;
  for (GamePad& pad : m_Pads) pad.Clear();
  m_nMode = kMode_Initial;
}

LoadMan::~LoadMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

uint32_t LoadMan::GetUpdateType() { return kUpdateTimed; }

uint32_t LoadMan::Now() const {
  return g_GameFlowHooks.GetSystemTimeMs ? g_GameFlowHooks.GetSystemTimeMs() : ZymGetSystemTime();
}

uint64_t LoadMan::HiresNow() const {
  return g_GameFlowHooks.GetHiresTime ? g_GameFlowHooks.GetHiresTime() : ZymGetHiresTime();
}

void LoadMan::PlayWipe(const char* pPrefix) {
  char name[16];
  std::snprintf(name, sizeof(name), "%s%02u", pPrefix, (unsigned)m_nWipeVariant);
  if (g_GameFlowHooks.PlayAnim) g_GameFlowHooks.PlayAnim(m_pWipe, name, 1.0f, false);
}

ZymPtr<IXResourceInstance> LoadMan::CreateFullScreenSprite(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> pSprites = CreateInstance(pName, scene);
  if (!pSprites) return pSprites;
  float width, height;
  HudFrustumSize(width, height);
  if (g_GameFlowHooks.SetSpriteSize) g_GameFlowHooks.SetSpriteSize(pSprites, 0.5f * width, 0.5f * height);
  pSprites->SetPosition(HudCentre(), false);
  return pSprites;
}

ZymPtr<IXResourceInstance> LoadMan::CreateLegalText(const XVector3& position, const char* pText) {
  ZymPtr<IXResourceInstance> pLine = CreateInstance("Font", kBaseScene + 1);
  if (!pLine) return pLine;
  pLine->SetPosition(position, false);
  if (g_GameFlowHooks.SetTextShadow) g_GameFlowHooks.SetTextShadow(pLine, false);
  StyleText(pLine, kWhite, kTextScale, pText);
  return pLine;
}

void LoadMan::ShowIcon(uint32_t mode) {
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
    m_nWipeVariant = (uint8_t)(1 + XApp::SSRLogicalRandUInt(kNumWipeVariants));
    m_pWipe = CreateInstance("Wipes", kBasePopupScene);
    if (m_pWipe) {
      m_pWipe->SetScale(Uniform(kWipeScale), false);
      m_pWipe->SetVisibility(true);
      XVector3 centre =
          g_GameFlowHooks.GetFrontendCentre ? g_GameFlowHooks.GetFrontendCentre() : XVector3{240.0f, 160.0f, 0.0f};
      m_pWipe->SetPosition(centre, false);
      PlayWipe("In");
    }
  } else {
    // Already closed: jump to the end of the closing animation so that it
    // stays shut instead of closing again.
    PlayWipe("In");
    if (g_GameFlowHooks.SetAnimToEnd) g_GameFlowHooks.SetAnimToEnd(m_pWipe);
    if (g_GameFlowHooks.AdvanceMesh) g_GameFlowHooks.AdvanceMesh(m_pWipe, kClosedWipeAdvance);
  }

  ZymPtr<IXResourceInstance> pText = CreateInstance("Font", kBasePopupScene + 1);
  if (pText) {
    m_pText = pText;
    m_pText->SetPosition(XVector3{240.0f, 41.6f, 1.0f}, false);
    XString text = g_FlowHooks.GetText ? g_FlowHooks.GetText(kLoadingTextKey) : XString(kLoadingTextFallback);
    StyleText(m_pText, kWhite, kTextScale, text.c_str());
  }
}

void LoadMan::ShowLogo() {
  m_pBackground = CreateFullScreenSprite("white", kBaseScene);
  if (m_pBackground) m_pBackground->SetVisibility(false);
  m_pLogo = CreateFullScreenSprite("Zv4Logo", kBaseScene + 1);
  if (m_pLogo) m_pLogo->SetVisibility(true);
  bool bInvited = g_GameFlowHooks.HasAcceptedInvitation && g_GameFlowHooks.HasAcceptedInvitation();
  m_uAdvanceTime = Now() + (bInvited ? kInvitationAdvanceDelay : kAdvanceDelay);
}

void LoadMan::ShowLegal() {
  if (g_FlowHooks.UnloadBundle) g_FlowHooks.UnloadBundle(kStartupTempBundle);
  m_pBackground = CreateFullScreenSprite("white", kBaseScene);
  if (m_pBackground) {
    if (g_GameFlowHooks.SetSpriteColour) g_GameFlowHooks.SetSpriteColour(m_pBackground, kBlack);
    m_pBackground->SetVisibility(true);
  }
  const XVector3 centre = HudCentre();
  for (uint32_t i = 0; i < kNumLegalLines; ++i) {
    char key[32];
    std::snprintf(key, sizeof(key), "FEText.LegalLine%u", (unsigned)(i + 1));
    XString text = g_FlowHooks.GetText ? g_FlowHooks.GetText(key) : XString();
    XVector3 position{centre.x, (1.5f - 0.1f * (float)i) * centre.y, 1.0f};
    ZymPtr<IXResourceInstance> pLine = CreateLegalText(position, text.c_str());
    if (!pLine) continue;
    // A line wider than the screen is shrunk to fit it.
    float width = g_GameFlowHooks.GetTextWidth ? g_GameFlowHooks.GetTextWidth(pLine) : 0.0f;
    if (width > 2.0f * centre.x) pLine->SetScale(Uniform(kTextScale * (2.0f * centre.x) / width), false);
    m_pLegalLines[i] = pLine;
  }
  ZymPtr<IXResourceInstance> pNinth = CreateLegalText(XVector3{centre.x, 0.5f * centre.y, 1.0f}, "");
  if (pNinth) m_pText = pNinth;
  bool bInvited = g_GameFlowHooks.HasAcceptedInvitation && g_GameFlowHooks.HasAcceptedInvitation();
  m_uAdvanceTime = Now() + (bInvited ? kInvitationAdvanceDelay : kAdvanceDelay);
}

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
    if (PlayerMan::c_pTheInstance) {
      for (uint32_t i = 0; i < kNumPads; ++i) {
        m_Pads[i].GetPhysicalInput(0, i, nullptr);
        if (m_Pads[i].m_uReleased != 0) bAdvance = true;
      }
    }
    // Times are compared by their difference, so a wrap of the clock
    // between setting and reaching them does no harm.
    if (!bAdvance && m_uAdvanceTime != 0 && (int32_t)(now - m_uAdvanceTime) >= 0) bAdvance = true;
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
    } else if (!g_GameFlowHooks.QueryAnimComplete || g_GameFlowHooks.QueryAnimComplete(m_pWipe)) {
      m_pWipe = nullptr;
      m_nMode = kMode_None;
    }
  }
  if (m_nMode == kMode_HidePending && HiresNow() > m_uHideTime) HideIcon(0);
  return (int32_t)kUpdatePeriod;
}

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
    m_nMode = kMode_WipeOpening;
  }
}
