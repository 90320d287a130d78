#include "input/RawInputTranslator.h"

#include <cmath>

#include "XApp/InputService.h"
#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/JoystickPovMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MouseEventMessage.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "XInput/XMouseDeviceIPhone.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XTextInstance.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "flow/api/IGameFlow.h"
#include "frontend/api/IFrontEnd.h"
#include "frontend/api/IWindows.h"
#include "input/KeyboardInputHelper.h"
#include "input/PlayerMan.h"
#include "profile/ControlMappingItem.h"
#include "screens/api/IScreens.h"
#include "shell/api/IApplication.h"
#include "widgets/api/IAlerts.h"

ZYM_DEFINE_CLASS_FULL(RawInputTranslator, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x3D9B6F14,
                      0xE2A7, 0x4C81, 0x9F05, 0x6A1BD83E27C9);
ZYM_INTERFACE_MAP(RawInputTranslator, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

RawInputTranslator* RawInputTranslator::c_pTheInstance = nullptr;
bool RawInputTranslator::c_bControlDown = false;

namespace {

using CMI = ControlMappingItem;

bool HasActiveScreen() { return g_FrontEnd->HasFrontendMan() && g_FrontEnd->HasActiveScreen(); }
bool IsAlertOnScreen() { return g_FrontEnd->HasFrontendMan() && g_Alerts->IsAlertOnScreen(); }

// The mouse-location overlay's text in scene 33: resource "Font", scale
// (10, 10, 0), its top left corner at its position, no text. Null while the
// graphical resource manager is not up or has no such resource.
ZymPtr<IXResourceInstance> CreateLocationText() {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pGrm || !pGrm->IsInitialised()) return {};
  ZymPtr<IXResourceInstance> pText;
  if (ZYM_FAILED(GRM::CreateInstance("Font", pText, 33, false)) || !pText) return {};
  if (XTextInstance* p = dynamic_cast<XTextInstance*>(pText.Get()))
    p->SetJustification(TextJustificationEnum(kTextJustification_Top | kTextJustification_Left));
  pText->SetScale(XVector3{10.0f, 10.0f, 0.0f}, false);
  return pText;
}

// Its place every frame: 10 right of the front end's left edge and 25 below
// its top (the design area's edges while the application has no front-end
// view).
void PlaceLocationText(IXResourceInstance* pText) {
  const XFrustum* pFrustum = g_App->GetFrontendFrustum();
  const float left = pFrustum ? pFrustum->Left : 0.0f;
  const float top = pFrustum ? pFrustum->Top : 0.0f;
  pText->SetPosition(XVector3{left + 10.0f, top + 25.0f, 0.0f}, false);
}

// Joystick buttons that drive a pad bit when no binding took them.
struct ButtonBit {
  int32_t m_nButton;
  uint32_t m_uMask;
};
constexpr ButtonBit kJoystickButtons[] = {
    {12, VPadStatus::kUp},      {15, VPadStatus::kLeft},  {13, VPadStatus::kRight}, {14, VPadStatus::kDown},
    {6, VPadStatus::kStart},    {7, VPadStatus::kSelect}, {0, VPadStatus::kCross},  {2, VPadStatus::kSquare},
    {3, VPadStatus::kTriangle}, {1, VPadStatus::kCircle}, {4, VPadStatus::kL},      {5, VPadStatus::kR},
};

// trunc(v) as an int, with NaN giving 0 and out-of-range values saturating,
// so that no driver value makes the conversion undefined.
int32_t Trunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}

// The pad axis of a joystick axis value -1..1: a dead zone of 32 and full
// deflection beyond 95 on a scale of 159.
int8_t AxisByte(float value) {
  double v = 159.0 * (double)value;
  if (!(v == v)) return 0;
  if (v >= -32.0 && v <= 32.0) return 0;
  if (v > 95.0) return 127;
  if (v < -95.0) return -127;
  return (int8_t)Trunc(v);
}

}  // namespace

RawInputTranslator::RawInputTranslator() {
  c_pTheInstance = this;
  m_Pad.m_nSource = VPadStatus::kSource_None;
  m_Pad.m_nPlayerId = 0;
}

RawInputTranslator::~RawInputTranslator() {
  m_pCaptureItem = nullptr;
  m_pLocationText = nullptr;
  m_Observer.Detach();
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

uint32_t RawInputTranslator::GetUpdateType() { return kUpdateTimed | kUpdatePerFrame; }

VPadStatus* RawInputTranslator::GetPad(unsigned) { return &m_Pad; }

uint32_t RawInputTranslator::GetInputTime() {
  const InputService* pService = InputService::c_pTheInstance;
  return pService && pService->HasRead() ? pService->GetReadTime() : ZymGetSystemTime();
}

XVector3 RawInputTranslator::GetMouseLocation() const { return XVector3{(float)m_nMouseX, (float)m_nMouseY, 0.0f}; }

void RawInputTranslator::OnFocusLost() {
  m_Pad.m_uButtons = 0;
  for (uint8_t& n : m_auPendingPresses) n = 0;
  m_bTrackMouse = false;
}

void RawInputTranslator::CheckForPrimaryMouseChange() { m_bTrackMouse = true; }

void RawInputTranslator::SetCaptureItem(ControlMappingItem* pItem) { m_pCaptureItem = pItem; }

void RawInputTranslator::SetButton(uint32_t mask, bool bDown) {
  if (bDown) {
    // A button that goes down counts as a press; one already held (two keys
    // bound to it) does not.
    for (uint32_t bit = 0; bit < 32; ++bit)
      if ((mask & ~m_Pad.m_uButtons) & (1u << bit) && m_auPendingPresses[bit] < kMaxPendingPresses)
        ++m_auPendingPresses[bit];
    m_Pad.m_uButtons |= mask;
    m_bPadChanged = true;
  } else {
    m_Pad.m_uButtons &= ~mask;
  }
}

ZRESULT RawInputTranslator::HandleMessage(const Message* pMessage) {
  if (!pMessage) return ZYM_E_POINTER;
  const uint16_t type = pMessage->GetType();

  // 1. A key-binding item waiting for a binding takes every input message.
  if (m_pCaptureItem && type >= KeyboardMessage::kType && type <= JoystickPovMessage::kType) {
    if (m_pCaptureItem->SwallowInput(pMessage)) m_pCaptureItem = nullptr;
    return ZYM_OK;
  }

  // 2. While text is typed, only the direct handling runs. An alert takes
  // the keyboard from the editor, which drops every key under it: its keys
  // are the front end's then, so that the alert can be answered.
  const bool bTyping = KeyboardInputHelper::c_pTheInstance && !IsAlertOnScreen();
  if (bTyping && type == KeyboardMessage::kType) {
    // A key let go while typing lets go of what it pressed under an alert
    // (Return answering an alert that closed on it); the editor still sees
    // the release.
    const KeyboardMessage* p = static_cast<const KeyboardMessage*>(pMessage);
    if (!p->m_bPressed) {
      if (p->m_nKey == kKey_Return) SetButton(VPadStatus::kCross, false);
      if (p->m_nKey == kKey_Escape) SetButton(VPadStatus::kCircle, false);
      ApplyBindings(pMessage);
    }
  }
  if (!bTyping) {
    // 3. Front-end mode.
    const bool bFrontend = HasActiveScreen() || IsAlertOnScreen();

    // 4. Control-click, a right click for the camera and aiming code.
    if (type == MouseEventMessage::kType) {
      const MouseEventMessage* p = static_cast<const MouseEventMessage*>(pMessage);
      if (p->m_nButton == 0 && p->m_nEvent == MouseEventMessage::kEventButtonPress) {
        if (c_bControlDown) m_bCtrlClickHeld = true;
      } else if (p->m_nButton == 0 && p->m_nEvent == MouseEventMessage::kEventButtonRelease) {
        if (m_bCtrlClickHeld) m_bCtrlClicked = true;
        m_bCtrlClickHeld = false;
      }
    }

    if (type == KeyboardMessage::kType) {
      const KeyboardMessage* p = static_cast<const KeyboardMessage*>(pMessage);
      const bool bPressed = p->m_bPressed != 0;
      // 5. The front end's Return and Escape.
      if (bFrontend) {
        if (p->m_nKey == kKey_Return) SetButton(VPadStatus::kCross, bPressed);
        if (p->m_nKey == kKey_Escape) SetButton(VPadStatus::kCircle, bPressed);
      }
      // 6. Modifiers and shortcuts.
      if (p->m_nModifiers & kMod_Control) {
        c_bControlDown = true;
      } else if (c_bControlDown) {
        c_bControlDown = false;
        m_bCtrlClickHeld = false;
      }
      // Command is the Super key on Linux, where Control-Q is the usual
      // quit shortcut, so Control-Q quits as Command-Q does.
      if (p->m_nModifiers & kMod_Command) {
        if (p->m_nKey == kKey_M && bPressed) {
          m_Pad.m_uButtons = 0;
          if (ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance()) pApp->MinimizeApp();
        }
      }
      if ((p->m_nModifiers & (kMod_Command | kMod_Control)) && p->m_nKey == kKey_Q) {
        g_Flow->ChangeStateRequest(kRequestQuit);
      }
    }

    // 7. The key bindings.
    if (ApplyBindings(pMessage)) return ZYM_OK;
  }

  // 8. The direct handling.
  return HandleDirect(pMessage);
}

bool RawInputTranslator::ApplyBindings(const Message* pMessage) {
  CMI::SControlMappingInfo info = CMI::kUnbound;
  bool bPressed = false;
  if (!CMI::ControlMappingInfoFromMsg(pMessage, info, bPressed, false)) return false;

  uint32_t sets[2];
  uint32_t numSets = 0;
  // An alert takes the keyboard as a screen does: in a game the game's
  // bindings would add their own buttons to the front end's (Return opens
  // the weapons panel, read by the alert as a Circle before its Cross).
  if (HasActiveScreen() || IsAlertOnScreen()) {
    sets[numSets++] = CMI::kSet_FrontendKeyboard;
  } else {
    sets[numSets++] = CMI::kSet_GameKeyboard;
    sets[numSets++] = CMI::kSet_Joystick;
  }

  bool bMatched = false;
  for (uint32_t s = 0; s < numSets; ++s) {
    for (uint32_t a = 0; a < CMI::kNumActions; ++a) {
      if (!CMI::ControlMappingsMatch(CMI::s_ControlMappingInfo[sets[s]][a], info, true)) continue;
      bMatched = true;
      const uint32_t target = CMI::uMappedActions[a];
      if ((target & 0xF00) == 0) {
        SetButton(1u << target, bPressed);
      } else {
        const int8_t value = (target & 0xF0) ? 127 : -127;
        m_Pad.m_Axes[target & 1] = bPressed ? value : 0;
      }
    }
  }
  return bMatched;
}

ZRESULT RawInputTranslator::HandleDirect(const Message* pMessage) {
  switch (pMessage->GetType()) {
    case kMsgTaskBirth: {
      if (Service::HandleMessage(pMessage) < 0) return ZYM_E_FAIL;
      if (InputService::c_pTheInstance && !m_Observer.IsAttached())
        InputService::c_pTheInstance->AddObserver(this, &m_Observer, 0, nullptr);
      m_Pad.m_nPlayerId = 255;
      m_Pad.m_nSource = VPadStatus::kSource_Local;
      m_nSumX = m_nSumY = 0;
      m_bTrackMouse = true;
      return ZYM_OK;
    }
    case KeyboardMessage::kType: {
      const KeyboardMessage* p = static_cast<const KeyboardMessage*>(pMessage);
      const bool bPressed = p->m_bPressed != 0;
      if (p->m_nKey == kKey_F11) {
        if (bPressed)
          m_Pad.m_uExtraButtons |= VPadStatus::kExtraF11;
        else
          m_Pad.m_uExtraButtons &= ~VPadStatus::kExtraF11;
      }
      if (p->m_nKey == kKey_F12) {
        if (bPressed)
          m_Pad.m_uExtraButtons |= VPadStatus::kExtraF12;
        else
          m_Pad.m_uExtraButtons &= ~VPadStatus::kExtraF12;
      }
      if (bPressed) m_bPadChanged = true;
      if (p->m_nKey == kKey_F13) {
        ZymHelp::Zym3dAppBase* pApp = bPressed ? ZymHelp::Zym3dAppBase::Instance() : nullptr;
        if (pApp) pApp->SaveScreenShot(nullptr, nullptr);
      } else if (p->m_nKey == kKey_End) {
        if (bPressed)
          m_Pad.m_uButtons |= VPadStatus::kTalk;
        else
          m_Pad.m_uButtons &= ~VPadStatus::kTalk;
      }
      if (KeyboardInputHelper::c_pTheInstance && !IsAlertOnScreen())
        KeyboardInputHelper::c_pTheInstance->HandleInput(p);
      return ZYM_OK;
    }
    case JoystickButtonMessage::kType: {
      const JoystickButtonMessage* p = static_cast<const JoystickButtonMessage*>(pMessage);
      for (const ButtonBit& b : kJoystickButtons) {
        if (b.m_nButton != p->m_nButton) continue;
        SetButton(b.m_uMask, p->m_bPressed != 0);
        break;
      }
      return ZYM_OK;
    }
    case JoystickAxisMessage::kType: {
      const JoystickAxisMessage* p = static_cast<const JoystickAxisMessage*>(pMessage);
      if (HasActiveScreen() || IsAlertOnScreen() || g_Screens->IsControlsScreenOpen()) return ZYM_OK;
      if (p->m_nAxis == 3) m_Pad.m_Axes[0] = AxisByte(p->m_fValue);
      if (p->m_nAxis == 4) m_Pad.m_Axes[1] = AxisByte(p->m_fValue);
      return ZYM_OK;
    }
    case MouseEventMessage::kType: {
      const MouseEventMessage* p = static_cast<const MouseEventMessage*>(pMessage);
      switch (p->m_nEvent) {
        case MouseEventMessage::kEventMove:
          m_bPointerSeen = true;
          m_nSumX += p->m_nDeltaX;
          m_nSumY -= p->m_nDeltaY;
          break;
        case MouseEventMessage::kEventButtonPress:
        case MouseEventMessage::kEventButtonRelease: {
          const bool bDown = p->m_nEvent == MouseEventMessage::kEventButtonPress;
          if (p->m_nButton == 0) SetButton(VPadStatus::kLMB, bDown);
          if (p->m_nButton == 2) SetButton(VPadStatus::kRMB, bDown);
          if (p->m_nButton == 1) SetButton(VPadStatus::kMMB, bDown);
          break;
        }
        case MouseEventMessage::kEventWheel:
          if (!g_FrontEnd->HasFrontendMan()) break;
          if (p->m_fWheel > 0.0f) {
            g_Windows->SetWheelUp();
            SetButton(VPadStatus::kL, true);
          } else if (p->m_fWheel < 0.0f) {
            g_Windows->SetWheelDown();
            SetButton(VPadStatus::kR, true);
          } else if (p->m_fWheel == 0.0f) {
            m_Pad.m_uButtons &= ~(VPadStatus::kL | VPadStatus::kR);
          }
          break;
        default:
          break;
      }
      return ZYM_OK;
    }
    case JoystickPovMessage::kType: {
      const JoystickPovMessage* p = static_cast<const JoystickPovMessage*>(pMessage);
      int32_t x = 0, y = 0;
      if (p->m_fAngle != -1.0f) {
        x = Trunc(std::sin(p->m_fAngle) * 127.0f);
        y = Trunc(std::cos(p->m_fAngle) * -127.0f);
      }
      SetButton(VPadStatus::kLeft, x < 0);
      SetButton(VPadStatus::kRight, x > 0);
      SetButton(VPadStatus::kUp, y < 0);
      SetButton(VPadStatus::kDown, y > 0);
      return ZYM_OK;
    }
    default:
      return Service::HandleMessage(pMessage);
  }
}

int32_t RawInputTranslator::LogicUpdate(uint32_t time) {
  if (m_bTrackMouse) {
    // The pointer's place in the window (window pixels from the top left,
    // as the mouse device last reported it) is mapped onto the front-end
    // area the window shows, so that the mouse position is the front-end
    // point drawn under the pointer whatever the window's size and shape.
    // Until the pointer has reported a place it rests in the middle of the
    // area the pad has always started from.
    const ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
    const XFrustum* pArea = g_App->GetFrontendFrustum();
    if (m_bPointerSeen && pApp && pApp->GetWidth() != 0 && pApp->GetHeight() != 0 && pArea) {
      const float fx = gMousePos.x / (float)pApp->GetWidth();
      const float fy = gMousePos.y / (float)pApp->GetHeight();
      m_nMouseX = Trunc(pArea->Left + fx * (pArea->Right - pArea->Left));
      m_nMouseY = Trunc(pArea->Bottom - fy * (pArea->Bottom - pArea->Top));
    } else if (const InputService* pService = InputService::c_pTheInstance) {
      // The input service's position runs -1..1 with up positive.
      const float fx = (pService->GetMouseX() + 1.0f) * 0.5f;
      const float fy = (1.0f - pService->GetMouseY()) * 0.5f;
      m_nMouseX = Trunc(fx * 700.0f - 100.0f);
      m_nMouseY = Trunc(fy * -320.0f + 320.0f);
    }
    m_Pad.m_nMouseX = (int16_t)m_nMouseX;
    m_Pad.m_nMouseY = (int16_t)m_nMouseY;
    m_Pad.m_nMouseDX = (int8_t)(uint8_t)(m_nSumX & 0xFF);
    m_Pad.m_nMouseDY = (int8_t)(uint8_t)(m_nSumY & 0xFF);
    m_nSumX = m_nSumY = 0;
  }
  Service::LogicUpdate(time);
  m_bPadChanged = false;
  VPadStatus pad = m_Pad;
  pad.m_uButtons = TakeButtonsToForward();
  if (PlayerMan::c_pTheInstance) PlayerMan::c_pTheInstance->ForwardInput(0, &pad);
  m_Pad.m_nPlayerId = pad.m_nPlayerId;
  return 16;
}

uint32_t RawInputTranslator::TakeButtonsToForward() {
  uint32_t buttons = m_Pad.m_uButtons;
  for (uint32_t bit = 0; bit < 32; ++bit) {
    const uint32_t b = 1u << bit;
    if (m_auPendingPresses[bit] == 0) continue;
    if (m_uForwardedButtons & b) {
      // Held last step: let go for this one, so the press waiting shows as
      // a press next step.
      buttons &= ~b;
    } else {
      buttons |= b;
      --m_auPendingPresses[bit];
    }
  }
  m_uForwardedButtons = buttons;
  return buttons;
}

int32_t RawInputTranslator::GraphicUpdate(uint32_t) {
  if (!g_bShowMouseLocation) {
    m_pLocationText = nullptr;
    return 0;
  }
  if (!m_pLocationText) {
    m_pLocationText = CreateLocationText();
    // Tried again every frame; the warning is given once until it works.
    if (!m_pLocationText && !m_bLocationTextMissing)
      g_PlobsVAZ_LogContext.Warning().PrintF("RawInputTranslator: no \"Font\" for the mouse location\n");
    m_bLocationTextMissing = !m_pLocationText;
  }
  if (m_pLocationText) PlaceLocationText(m_pLocationText.Get());
  return 0;
}

void AppRestored() {
  if (ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance()) pApp->AppRestored();
}
