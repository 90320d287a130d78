/*
 * Draws a power bar from sprites: a plate, one segment for each element of the current club's
 * meter, a bright piece for the segment the power has partly filled, and a needle. All of it is
 * built in BuildPowerBar, which LogicUpdate calls every step and which returns early when the
 * meter matches what was last drawn. A new level, a finished appearance and the base's panel build
 * force it through. The same pass places the wind flag at a mark taken from the meter.
 */
#include "golfhud/PowerHudRuva3.h"

#include <cmath>

#include "XSOGLES/DisplaySettings.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlayEvents.h"
#include "golf/ClubMeterInfo.h"
#include "golf/RuvaClubs.h"
#include "golf/WeaponsService.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "shell/api/IApplication.h"
#include "turns/GameLogic.h"

namespace {

constexpr uint8_t kBarScene = 19;
constexpr uint8_t kFlagScene = 20;
// The plate's frame and sprite: texture rectangle and half size.
constexpr XCoord2f kPlateFramePosition{0.01953125f, 0.03125f};
constexpr XVector2f kPlateFrameSize{0.958984375f, 0.453125f};
constexpr XVector2f kPlateSize{75.0f, 15.0f};
// Segments start 3.25 units in from the plate's edge.
constexpr float kSegmentsInset = 3.25f;
// The segment art: 467 of the sheet's 512 texels from texel 22, in the
// lower half of the sheet.
constexpr float kArtTexels = 467.0f;
// Element positions from 0 to 1 run along these texels: 0 falls on 22 / 512 = 0.043 of the sheet,
// 0.5 on 255.5 / 512 = 0.499 and 1 on 489 / 512 = 0.955.
constexpr float kArtLeft = 22.0f;
constexpr float kSheetTexels = 512.0f;
constexpr float kSegmentFrameV = 0.53125f;
constexpr float kSegmentFrameHeight = 0.453125f;
constexpr float kHalfHeight = 15.0f;
constexpr float kNeedleHalfWidth = 0.75f;
constexpr float kNeedleFrameWidth = 0.00146484375f;
// The wind flag on the bar while putting.
constexpr float kFlagX = 171.65f;
constexpr float kFlagY = 2.37f;
constexpr float kFlagScale = 4.5f;
constexpr float kFlagRestScale = 3.0f;
// The mark that makes the first build after an appearance see a change.
constexpr float kPuttMarkUnseen = 9999.0f;
constexpr float kNoWind = -999999.0f;
// Winds this close below 0 count as blowing right.
constexpr float kWindZero = -0.00001f;

XSpriteSetInstance* AsSpriteSet(IXResourceInstance* p) {
  return p && p->GetResourceType() == kResourceDescriptorType_SpriteSet ? static_cast<XSpriteSetInstance*>(p) : nullptr;
}

// Half a screen pixel in HUD units; 0 while the window or projection is
// unknown.
float HalfPixel() {
  const XFrustum* pFrustum = g_App->GetHUDFrustum();
  const XRender::DisplaySettings* pDisplay = XRender::GetActiveDisplaySettings();
  if (!pFrustum || !pDisplay || pDisplay->m_nWidth == 0) return 0.0f;
  // With 480 units across 960 pixels this gives 0.25. Segments are narrowed by it at each end,
  // which leaves a gap of one pixel between neighbours.
  return 0.5f * (pFrustum->Right - pFrustum->Left) / (float)pDisplay->m_nWidth;
}

float SafeBottom() { return HudService::Instance().GetHudSafeRect().m_fBottom; }

}  // namespace

PowerHudRuva3::PowerHudRuva3(PlobTracker* pTracker) : m_pTracker(pTracker) { PlayEvents::Listen(this); }

PowerHudRuva3::~PowerHudRuva3() {
  PlayEvents::Unlisten(this);
  m_pBarSprites = nullptr;
  m_pWindFlag = nullptr;
}

XSpriteSetInstance* PowerHudRuva3::GetBarSprites() const { return AsSpriteSet(m_pBarSprites.Get()); }

const char* PowerHudRuva3::WindAnimName(float wind) {
  // Strength is tested before direction: 0.2 and -0.2 both give Flag01, while 0.5 gives Flag02,
  // -0.5 Flag03, 0.9 Flag04 and -0.9 Flag05.
  const float a = std::fabs(wind);
  if (a <= 0.33f) return "Flag01";
  if (wind >= kWindZero) return a <= 0.75f ? "Flag02" : "Flag04";
  return a <= 0.75f ? "Flag03" : "Flag05";
}

void PowerHudRuva3::SetupSprites() {
  m_uSpriteCount = 0;
  // The plate reaches 15 units below its centre, so at scale 1 its lower edge rests on the bottom
  // of the safe area. The base's SetupSprites is not called; the node is placed here.
  m_vAnchor = XVector2f{242.4f, 15.0f + SafeBottom()};
  m_vPanelSize = XVector2f{150.0f, 30.0f};
  m_fPanelScale = 0.3f;
  if (!m_pNode) return;
  m_pNode->SetPosition(XVector3{m_vAnchor.x, m_vAnchor.y, 0.0f}, false);
  m_pNode->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
}

void PowerHudRuva3::Initialize() {
  ZymPtr<IXResourceInstance> pBar;
  // Made before the base's Initialize, so that a build started from there through
  // BuildBackingPanelSprites would have sprites to fill.
  if (ZYM_SUCCEEDED(GRM::CreateInstance("RuvaPowerBar2", pBar, kBarScene, false)) && pBar) m_pBarSprites = pBar;
  BaseRuvaHudElement::Initialize();
  if (m_pBarSprites) {
    if (m_pNode) m_pNode->AppendChild(m_pBarSprites.Get(), nullptr);
    m_pBarSprites->SetVisibility(false);
    m_pBarSprites->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
  }
  ZymPtr<IXResourceInstance> pFlag;
  if (ZYM_SUCCEEDED(GRM::CreateInstance("EnglandFlagLow", pFlag, kFlagScene, false)) && pFlag) {
    m_pWindFlag = pFlag;
    m_pWindFlag->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
    m_pWindFlag->SetScale(XVector3{kFlagRestScale, kFlagRestScale, kFlagRestScale}, false);
    m_pWindFlag->SetVisibility(false);
  }
  // Forgetting the last wind makes the next build start a clip on the new flag mesh, even when the
  // wind itself has not changed.
  m_fLastWind = kNoWind;
  if (m_fLevel != 0.0f) {
    m_fLevel = 0.0f;
    BuildPowerBar(false, true);
  }
}

void PowerHudRuva3::CleanUp() {
  m_pBarSprites = nullptr;
  m_pWindFlag = nullptr;
  BaseRuvaHudElement::CleanUp();
}

void PowerHudRuva3::BuildBackingPanelSprites() { BuildPowerBar(false, true); }

void PowerHudRuva3::SetPowerLevel(float level) {
  if (level == m_fLevel) return;
  m_fLevel = level;
  BuildPowerBar(false, true);
}

void PowerHudRuva3::LogicUpdate() {
  BaseRuvaHudElement::LogicUpdate();
  // Unforced: a change of club or of the meter's live adjustments is picked up here, and a step
  // without one leaves the sprites alone.
  BuildPowerBar(false, false);
  if (m_pNode) m_pNode->SetScale(XVector3{m_fScale, m_fScale, 1.0f}, false);
}

void PowerHudRuva3::OnTransitionBegin() {
  if (m_uState == kAppearing) {
    m_uAppearDelay = kAppearDelay;
    if (m_pBarSprites) m_pBarSprites->SetVisibility(true);
    if (m_pWindFlag) m_pWindFlag->SetVisibility(false);
  } else if (m_uState == kDisappearing) {
    if (m_pBarSprites) m_pBarSprites->SetVisibility(false);
    if (m_pWindFlag) m_pWindFlag->SetVisibility(false);
  }
}

void PowerHudRuva3::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  if (m_uState == kDisappearing) {
    if (m_pBarSprites) m_pBarSprites->SetVisibility(false);
  } else if (m_uState == kAppearing) {
    if (m_pBarSprites) m_pBarSprites->SetVisibility(true);
    BuildPowerBar(false, true);
    // The build just above ran with the state still at kAppearing, which keeps the flag hidden.
    // This mark makes the next build with a meter see a change, so the flag can show once the
    // state is kShown.
    m_fPuttMark = kPuttMarkUnseen;
  }
}

void PowerHudRuva3::BuildPowerBar(bool, bool bForce) {
  const float h = HalfPixel();

  // The meter of the club in hand; no meter for no club. (The interactive
  // objects' power-up meter would take its place while one powers up.)
  const bool bPoweringUp = false;
  WeaponsService* pWeapons = WeaponsService::Running();
  const uint32_t current = pWeapons ? pWeapons->GetCurrentClub() : (uint32_t)kNoClub;
  const int32_t club = current < RuvaClubs::kNumClubs ? (int32_t)current : kNoClub;
  ClubMeterInfo* pMeter = club != kNoClub ? &pWeapons->GetClubs()->GetClub((uint32_t)club).m_Meter : nullptr;

  if (m_bRebuildRequest) {
    m_bRebuildRequest = false;
    bForce = true;
  }

  uint32_t n = 0;
  bool bChanged = false;
  if (pMeter) {
    n = pMeter->m_uNumElems;
    if (n > ClubMeterInfo::kMaxElems) n = ClubMeterInfo::kMaxElems;
    bChanged = pMeter->UpdateAdjustmentsLive(bPoweringUp);
    float p = 0.0f;
    if (!pMeter->GetPercentPreviewDots(p)) pMeter->GetPercentPutterFlag(p);
    if (p != m_fPuttMark) {
      m_fPuttMark = p;
      bChanged = true;
    }
  }

  // Frames are laid out again only when the division into segments may differ. A change of level
  // or adjustment reuses them.
  const bool bNewFrames = (int32_t)n != m_iShownSegments || bPoweringUp != m_bShownPoweringUp || club != m_iShownClub;
  // This return also passes over the wind flag, so its clip and place change only along with a
  // build.
  if (!bNewFrames && !bChanged && !bForce) return;
  m_iShownSegments = (int32_t)n;
  m_bShownPoweringUp = bPoweringUp;
  m_iShownClub = club;

  XSpriteSetInstance* pSet = GetBarSprites();
  if (pSet) {
    if (bNewFrames) {
      // Index 0 is the plate, 1 to n the segments, n + 1 the bright piece and n + 2 the needle.
      // Frame indices are stored as bytes, so n + 2 must not exceed 255.
      pSet->SetNumFrames(n + 3);
      pSet->EditFramePositions()[0] = kPlateFramePosition;
      pSet->EditFrameSizes()[0] = kPlateFrameSize;
    }
    pSet->SetNumSprites(n + 3);
    pSet->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, false);

    // Fetched after the counts are set, so that the pointers belong to arrays of the new size.
    uint8_t* pFrames = pSet->EditSpriteFrames();
    uint8_t* pVisible = pSet->EditSpriteVisibilities();
    XCoord3f* pPositions = pSet->EditSpritePositions();
    XVector2f* pSizes = pSet->EditSpriteSizes();
    XColor4ub* pColours = pSet->EditSpriteColors();
    XCoord2f* pFramePositions = pSet->EditFramePositions();
    XVector2f* pFrameSizes = pSet->EditFrameSizes();

    pVisible[0] = 1;
    pFrames[0] = 0;
    pPositions[0] = XCoord3f{0.0f, 0.0f, 0.0f};
    pSizes[0] = kPlateSize;
    pColours[0] = kOpaqueWhite;
    pVisible[n + 1] = 0;
    pVisible[n + 2] = 0;

    if (n > 0) {
      const uint32_t partial = n + 1;
      const float ahead = m_fLevel > 0.0f ? kDimAhead : kDim;
      // x runs along the plate from -71.75 and places the segments; a covers the same distances
      // from 0 and is compared with the level.
      float x = kSegmentsInset - kPlateSize.x;
      float a = 0.0f;
      for (uint32_t k = 0; k < n; ++k) {
        const uint32_t i = k + 1;
        const ClubMeterElem& e = pMeter->m_Elems[k];
        if (bNewFrames) {
          pFramePositions[i] = XCoord2f{(e.m_fStart * kArtTexels + kArtLeft) / kSheetTexels, kSegmentFrameV};
          pFrameSizes[i] = XVector2f{(e.m_fEnd - e.m_fStart) * kArtTexels / kSheetTexels, kSegmentFrameHeight};
        }
        const float w = 0.5f * (e.m_fEnd - e.m_fStart) * kBarLength;
        pVisible[i] = 1;
        pFrames[i] = (uint8_t)i;
        pSizes[i] = XVector2f{w - h, kHalfHeight};
        pPositions[i] = XCoord3f{x + w, 0.0f, 0.0f};
        // Each segment shows the grade its release would get here: its
        // adjustment with the lie and the aim taken in, so that a lie or an
        // aim that turns a stroke into a mishit shows on the bar before the
        // swing.
        const float v = pMeter->AdjustPowerFromZero(e.m_fLiveAdjustment);
        // The signed distance from the power to the segment's left edge. At 0 or more the power
        // has not entered the segment; below 0, it stands inside while the distance is less than
        // the segment's full width 2 * w.
        const float f = a - kBarLength * m_fLevel;
        if (f >= 0.0f) {
          ClubMeterInfo::CalcElementColor(v, pColours[i], ahead);
        } else if (2.0f * w > std::fabs(f)) {
          // The segment keeps its dim colour and a bright piece covers the part already passed.
          // For a bar length of 100, a level of 0.3 and a segment from 20 to 50, q is (30 - 20) /
          // 2 = 5: the piece is centred at 25 and is 10 wide, less the pixel gap.
          const float q = (kBarLength * m_fLevel - a) * 0.5f;
          pVisible[partial] = 1;
          pSizes[partial] = XVector2f{q - h, kHalfHeight};
          pPositions[partial] = XCoord3f{kBarLeft + a + q, 0.0f, 0.0f};
          pFrames[partial] = (uint8_t)partial;
          ClubMeterInfo::CalcElementColor(v, pColours[partial], kBright);
          pFramePositions[partial] = pFramePositions[i];
          // The texture width shrinks in the same proportion as the sprite, so the art is cut off
          // rather than squeezed.
          pFrameSizes[partial] = XVector2f{(q - h) / (w - h) * pFrameSizes[i].x, pFrameSizes[i].y};
          ClubMeterInfo::CalcElementColor(v, pColours[i], ahead);
        } else {
          ClubMeterInfo::CalcElementColor(v, pColours[i], kBright);
        }
        x += 2.0f * w;
        a += 2.0f * w;
      }

      const uint32_t needle = n + 2;
      if (!(m_fLevel < kNeedleMin || m_fLevel > kNeedleMax)) {
        pVisible[needle] = 1;
        pFrames[needle] = (uint8_t)needle;
        pSizes[needle] = XVector2f{kNeedleHalfWidth, kHalfHeight};
        pPositions[needle] = XCoord3f{kBarLeft + kBarLength * m_fLevel, 0.0f, 0.0f};
        pColours[needle] = kOpaqueWhite;
        // The needle takes a narrow strip of the segment art at its own position, measured from
        // the first segment's frame: a level of 0.5 adds 233.5 / 512 = 0.456.
        pFramePositions[needle] =
            XCoord2f{pFramePositions[1].x + kArtTexels * m_fLevel / kSheetTexels, pFramePositions[1].y};
        pFrameSizes[needle] = XVector2f{kNeedleFrameWidth, pFrameSizes[1].y};
      }
    }
  }

  if (m_pWindFlag) {
    UpdateWindAnim();
    if (m_fPuttMark > 0.0f && m_uState == kShown) {
      m_pWindFlag->SetVisibility(true);
      // The flag is not attached to the bar's node here, so its place is given in HUD coordinates.
      // Moving the bar's anchor means adjusting kFlagX and kFlagY with it.
      m_pWindFlag->SetPosition(XVector3{m_fPuttMark * kBarLength + kFlagX, kFlagY + SafeBottom(), 0.0f}, false);
      m_pWindFlag->SetScale(XVector3{kFlagScale, kFlagScale, kFlagScale}, false);
    } else {
      m_pWindFlag->SetVisibility(false);
    }
  }
}

void PowerHudRuva3::UpdateWindAnim() {
  const float wind = GameLogic::GetWindSpeed();
  // The clip loops, so it is started only when the wind differs; starting it at every build would
  // keep throwing the flag back to its first pose.
  if (wind == m_fLastWind) return;
  m_fLastWind = wind;
  if (!m_pWindFlag || m_pWindFlag->GetResourceType() != kResourceDescriptorType_Mesh) return;
  unsigned int id = 0;
  static_cast<XMeshInstance*>(m_pWindFlag.Get())->PlayAnim(WindAnimName(wind), id, 1.0f, 0.0f, 0.0f, true, false);
}
