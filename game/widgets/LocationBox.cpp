/*
 * Shows a pin on a map and lets a player move it and save the place. Initialize builds the map,
 * the pin and the menu; Init must come after it, since it adds its rows only to an existing menu.
 * The rows call EditLocation, which gives the box the cursor and lets ProcessInput steer
 * m_vLocation, and Save, which stores the result. LogicUpdate copies m_vLocation to the pin sprite
 * and, once an upload has ended, leaves the screen. In m_vLocation x is the longitude and y the
 * latitude, used directly as map coordinates.
 */
#include "widgets/LocationBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "data/UserProfileData.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/FrontendMan.h"
#include "input/VPadStatus.h"
#include "social/api/IGamerProfiles.h"
#include "widgets/ImageMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(LocationBox, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9D27E4B1, 0x35C8,
                      0x4E9F, 0x8B10, 0x73A2F5C9E614);
ZYM_INTERFACE_MAP(LocationBox, ZYM_INTERFACE(IXSerializable));

LocationBox* LocationBox::c_pTheInstance = nullptr;
LocationBox::ClockFn LocationBox::c_pClock = nullptr;

namespace {

ZymPtr<XSpriteSetInstance> MakeSprites(const char* pName, unsigned char layer) {
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance(pName, pInstance, layer, false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Warning().PrintF("LocationBox: no sprite set \"%s\"\n", pName);
    return nullptr;
  }
  return ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
}

// One sprite at the position with the size, orientation and frame.
void PlaceSprite(XSpriteSetInstance* pSprites, const XVector3& at, const XVector2f& size, float orientation,
                 uint8_t frame) {
  // The count is set first so that element 0 exists in the arrays edited below.
  if (pSprites->GetNumSprites() != 1) pSprites->SetNumSprites(1);
  if (XCoord3f* pAt = pSprites->EditSpritePositions()) pAt[0] = {at.x, at.y, at.z};
  if (XVector2f* pSize = pSprites->EditSpriteSizes()) pSize[0] = size;
  if (float* pTurn = pSprites->EditSpriteOrientations()) pTurn[0] = orientation;
  if (uint8_t* pFrame = pSprites->EditSpriteFrames()) pFrame[0] = frame;
  if (uint8_t* pVisible = pSprites->EditSpriteVisibilities()) pVisible[0] = 1;
}

}  // namespace

LocationBox::ClockFn LocationBox::SetClock(ClockFn pClock) {
  ClockFn pOld = c_pClock;
  // The previous clock is returned so that a caller can put it back; null selects the system clock
  // again.
  c_pClock = pClock;
  return pOld;
}

uint32_t LocationBox::Now() { return c_pClock ? c_pClock() : ZymGetSystemTime(); }

LocationBox::LocationBox() { c_pTheInstance = this; }

LocationBox::~LocationBox() {
  // Only the box registered last clears the pointer, so destroying an older box leaves a newer one
  // registered.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

ZymPtr<LocationBox> LocationBox::Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                        BaseWindow* pParent, BaseScreen* pScreen) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("LocationBox: \"%s\" has no parent window\n", pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_LocationBox);
  ZymPtr<LocationBox> pBox(pObject ? ZymFromPrimaryInterface<LocationBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("LocationBox: the class made no box\n");
    return nullptr;
  }
  pBox->WindowBox::SetRelativePosition(position, false);
  pBox->SetTitle(pTitleKey ? pTitleKey : "");
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->SetScreen(pScreen);
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  pParent->AddChildWindow(pBox.Get());
  return pBox;
}

void LocationBox::Initialize() {
  WindowBox::Initialize();
  FrontEndService* pMan = FrontEndService::Running();
  if (pMan) SetCallbackOnCircle(pMan->PopScreenCallback());
  SetDefButtonText(XString("FEText.Back"), 1);
  // An active screen replaces the one passed to Create.
  if (pMan && pMan->GetActiveScreen()) SetScreen(pMan->GetActiveScreen());
  InitMap();
  XString id = GetIdentifier();
  id += ".List";
  m_pMenu = ScrolledMenu::Create(id.c_str(), XVector3{0.0f, -80.0f, 0.0f}, false, 40.0f, kTextJustification_Centre,
                                 GetLayer(), this);
}

void LocationBox::InitMap() {
  IXResourceInstance* pGraphic = pResource();
  m_pMap = MakeSprites(kMapName, GetLayer());
  if (m_pMap) {
    ImageMenuItem::SetupSpriteSet(m_pMap, 1, 1, 1, XVector2f{128.0f, 256.0f}, 0.0f);
    PlaceSprite(m_pMap.Get(), XVector3{0.0f, kMapCentreY, 0.0f}, kMapSize, kMapOrientation, 0);
    if (pGraphic) pGraphic->AppendChild(m_pMap.Get(), nullptr);
  }
  m_pPin = MakeSprites(kPinName, GetLayer());
  if (m_pPin) {
    // The pin texture is cut into 4 columns by 32 rows of 32 texels, and the inset of 1 on each
    // side leaves 30 by 30 of each cell. The map above is a single uncut frame.
    ImageMenuItem::SetupSpriteSet(m_pPin, 1, 4, 32, XVector2f{32.0f, 32.0f}, 1.0f);
    PlaceSprite(m_pPin.Get(), m_vLocation, kvPinSize, 0.0f, kPinFrameRest);
    if (pGraphic) pGraphic->AppendChild(m_pPin.Get(), nullptr);
  }
}

void LocationBox::Init(uint64_t gamer, UserProfileData* pProfile) {
  m_uGamer = gamer;
  m_pProfile = pProfile;
  // A gamer's public place wins over the profile's; with neither, the location stays as it was.
  if (gamer) {
    // The public profile keeps doubles; the pin keeps floats.
    m_vLocation = {(float)g_GamerProfiles->GetLongitude(gamer), (float)g_GamerProfiles->GetLatitude(gamer), 0.0f};
  } else if (pProfile) {
    m_vLocation = {pProfile->GetLongitude(), pProfile->GetLatitude(), 0.0f};
  }
  // No gamer at all counts as editable, as does a gamer local to this machine; anyone else gets
  // the view-only box below, without rows.
  if (!gamer || g_GamerProfiles->IsLocalGamer(gamer)) {
    SetTitle("FEText.EditLocation");
    if (m_pMenu) {
      TextMenuItem* pSet =
          m_pMenu->AddTextItem("SetLocation", "FEText.SetLocation", 15.0f, FE::Bind(&LocationBox::EditLocation, this),
                               ScrolledMenu::kAppend, 0.0f);
      TextMenuItem* pAccept = m_pMenu->AddTextItem("SetLocation", "FEText.Accept", 15.0f,
                                                   FE::Bind(&LocationBox::Save, this), ScrolledMenu::kAppend, 0.0f);
      if (pSet) pSet->SetDefButtonText(2, "FEText.Select", "FEText.Back");
      if (pAccept) pAccept->SetDefButtonText(2, "FEText.Select", "FEText.Back");
      m_pMenu->SetCursor(0);
    }
    return;
  }
  SetTitle("FEText.ViewLocation");
  SetSize(kViewSize);
  if (m_pMap)
    if (XCoord3f* pAt = m_pMap->EditSpritePositions()) pAt[0].y -= kViewDrop;
  // Lowered by the same amount as the map, so the pin keeps its spot on it; LogicUpdate moves the
  // sprite. The map's drop adds to its present position, so Init is to be called once per box.
  m_vLocation.y -= kViewDrop;
}

void LocationBox::EditLocation() {
  m_bEditing = true;
  ShowPinFrame(kPinFrameMoving);
  // With the cursor on the box itself rather than on a menu row, the pad steers the pin.
  if (BaseScreen* pScreen = GetScreen()) pScreen->SetCursor(this);
  SetDefButtonText(XString("IntroWiz.Accept"), 1);
}

void LocationBox::ProcessInput(uint32_t, uint32_t mask, uint32_t) {
  if (!m_bEditing) return;
  m_Pad.GetPhysicalInput(mask, FrontendMan::kPhysicalPlayerID, this);
  ProcessPad();
}

void LocationBox::ProcessPad() {
  if (m_Pad.m_uReleased & VPadStatus::kCross) {
    // Ends editing before any step is applied, so input arriving with the release does not shift
    // the pin. The place is kept here but stored only by Save.
    m_bEditing = false;
    ShowPinFrame(kPinFrameRest);
    if (BaseScreen* pScreen = GetScreen()) pScreen->SetCursor(m_pMenu ? m_pMenu->ChildWindow() : nullptr);
    return;
  }
  const XVector3 step = ProcessInputDirection();
  // The limits across are symmetric about 0, while those for y lie around the map's centre: a
  // centre of 20 with a half-height of 100 would allow -80 to 120.
  m_vLocation.x = std::clamp(m_vLocation.x + step.x, -kMapDimensions.x, kMapDimensions.x);
  m_vLocation.y = std::clamp(m_vLocation.y + step.y, kMapCentreY - kMapDimensions.y, kMapCentreY + kMapDimensions.y);
}

// Adds up stick, tap and hold steps for one call. The steps are not scaled by time, so the pin's
// speed follows how often input is processed.
XVector3 LocationBox::ProcessInputDirection() {
  XVector3 step = {0.0f, 0.0f, 0.0f};
  const int sx = m_Pad.m_Axes[0];
  const int sy = m_Pad.m_Axes[1];
  const int s = std::abs(sx) + std::abs(sy);
  // Dividing by the summed deflection makes the step's total length constant, however far the
  // stick is pushed: axes of 30 and -10 give three quarters of kStickStep to the right and one
  // quarter up. The test also keeps a centred stick from dividing by zero.
  if (s > 0) {
    step.x += kStickStep * (float)sx / (float)s;
    step.y -= kStickStep * (float)sy / (float)s;
  }
  const uint32_t now = Now();
  const uint32_t pressed = m_Pad.m_uPressed;
  if (pressed & VPadStatus::kUp) step.y += kTapStep;
  if (pressed & VPadStatus::kDown) step.y -= kTapStep;
  if (pressed & VPadStatus::kLeft) step.x -= kTapStep;
  if (pressed & VPadStatus::kRight) step.x += kTapStep;
  // A fresh press in any direction restarts the wait for all of them, so a tap moves the pin by
  // one kTapStep before holding takes over.
  if (pressed & (VPadStatus::kUp | VPadStatus::kDown | VPadStatus::kLeft | VPadStatus::kRight)) m_uLastPress = now;
  // The unsigned difference stays right when the clock wraps: a press at 0xFFFFFFFB and a now of 5
  // are 10 apart.
  if (now - m_uLastPress > kHoldDelay) {
    const uint32_t held = m_Pad.m_uHeld;
    if (held & VPadStatus::kUp) step.y += kHoldStep;
    if (held & VPadStatus::kDown) step.y -= kHoldStep;
    if (held & VPadStatus::kLeft) step.x -= kHoldStep;
    if (held & VPadStatus::kRight) step.x += kHoldStep;
  }
  return step;
}

int32_t LocationBox::LogicUpdate(uint32_t time) {
  WindowBox::LogicUpdate(time);
  if (m_uGamer && m_bUploadPending && !g_GamerProfiles->IsUploadBusy(m_uGamer)) {
    // Cleared before the pop, so one upload leaves the screen only once.
    m_bUploadPending = false;
    // Leaving the screen may take the box with it at once: nothing of the
    // box is touched after.
    if (FrontEndService* pMan = FrontEndService::Running()) {
      pMan->ScreenStackPop(1);
      return 16;
    }
  }
  if (m_pPin) {
    if (m_pPin->GetNumSprites() == 1)
      if (XCoord3f* pAt = m_pPin->EditSpritePositions()) pAt[0] = {m_vLocation.x, m_vLocation.y, m_vLocation.z};
    if (m_bEditing) ShowPinFrame(kPinFrameMoving);
  }
  return 16;
}

// Profile and gamer are handled independently, so both may be written. With a gamer the screen
// stays until LogicUpdate finds the upload no longer busy; without one it is left at once.
void LocationBox::Save() {
  if (m_pProfile) {
    m_pProfile->SetLatitude(m_vLocation.y);
    m_pProfile->SetLongitude(m_vLocation.x);
    m_pProfile->SetNeedsSaved(true);
  }
  if (m_uGamer) {
    g_GamerProfiles->UploadLocation(m_uGamer, m_vLocation.y, m_vLocation.x);
    m_bUploadPending = true;
    return;
  }
  // The box may go with the screen: this is the last thing it does.
  FrontEndService::Instance().ScreenStackPop(1);
}

void LocationBox::ShowPinFrame(uint8_t frame) {
  // Element 0 is written only when the set holds exactly its one sprite.
  if (!m_pPin || m_pPin->GetNumSprites() != 1) return;
  if (uint8_t* pFrame = m_pPin->EditSpriteFrames()) pFrame[0] = frame;
}

void LocationBox::CleanUp() {
  IXResourceInstance* pGraphic = pResource();
  if (m_pPin) {
    // The graphic lets go of each sprite set before the box drops its own reference, mirroring the
    // AppendChild calls in InitMap.
    if (pGraphic) pGraphic->RemoveChild(m_pPin.Get());
    m_pPin = nullptr;
  }
  if (m_pMap) {
    if (pGraphic) pGraphic->RemoveChild(m_pMap.Get());
    m_pMap = nullptr;
  }
  m_bEditing = false;
  WindowBox::CleanUp();
}

// Does nothing, so a cursor leaving the box does not end editing; only ProcessPad and CleanUp
// clear m_bEditing.
void LocationBox::OnCursorOut() {}

void LocationBox::Deactivate() {
  WindowBox::Deactivate();
  if (m_pMenu) m_pMenu->Deactivate();
}

BaseWindow* LocationBox::ChildWindow() const { return m_pMenu ? m_pMenu->ChildWindow() : nullptr; }
