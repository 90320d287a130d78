/*
 * Runs the credits page: Initialize loads the bundle, then builds the framed panel, the rolling
 * text inside it and the logo, in that order, because the logo's place is worked out from the
 * panel and the text. Each LogicUpdate moves the text first and then has PositionAndScaleLogo
 * follow line kLogoLine. m_fLogoStartHeight and m_bLogoFinished carry the logo's state from one
 * tick to the next. CleanUp drops the logo and unloads the bundle, while the panel and the text
 * lines live until the destructor.
 */
#include "screens/help/CreditsScreen.h"

#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "screens/ScreenText.h"
#include "shell/api/IApplication.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(CreditsScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x37B09161,
                      0xC032, 0x4A2C, 0xB84B, 0xCB3E5F29EE18);
ZYM_INTERFACE_MAP(CreditsScreen, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr uint8_t kCreditsTextLayer = 32;
constexpr uint8_t kLogoScene = 24;
// The empty lines above the credits, as the text's line breaks.
constexpr const char* kLeadingLines = "\\n\\n\\n\\n\\n";

}  // namespace

CreditsScreen::CreditsScreen() = default;

// The text lines were appended to the panel's resource, so they are released before the panel's
// pointer is dropped.
CreditsScreen::~CreditsScreen() {
  m_Credits.ReleaseLines();
  m_pLogo = nullptr;
  m_pPanel = nullptr;
}

void CreditsScreen::ScreenStackPush() { ScreenText::PushByClass<CreditsScreen>("CreditsScreen", CLSID_CreditsScreen); }

void CreditsScreen::Initialize() {
  BaseScreen::Initialize();
  GRM::LoadBundle(kBundle);
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("19thHole");
  backdrop.PlayMenuBackdropFocus("Go");
  SetTitleString("FEText.Credits", 460.0f);
  m_pPanel = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pPanel) {
    m_pPanel->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pPanel.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    // The panel is attached only when the root window has a resource of its own.
    if (m_pRootWindow && m_pRootWindow->pResource()) m_pPanel->AttachToGraphic(m_pRootWindow->pResource());
    m_pPanel->SetPosition(XVector3{240.0f, 140.0f, 0.0f});
    m_pPanel->SetSize(420.0f, 260.0f);
    m_pPanel->SetVisibility(true);
  }
  if (m_pRootWindow) {
    m_pRootWindow->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
    m_pRootWindow->SetDefButtonText(XString("FEText.Back"), 1);
    m_pRootWindow->SetDefButtonText(XString(""), 0);
  }
  m_Credits.Initialise(15.0f, 2.0f, XVector2f{0.0f, 104.0f}, kCreditsTextLayer, true, 205.0f,
                       static_cast<TextJustificationEnum>(0), false);
  if (m_pPanel && m_pPanel->pResource()) m_Credits.AppendToResource(m_pPanel->pResource());
  const std::string text = std::string(kLeadingLines) + ScreenText::Translate("FEText.FullCredits").c_str();
  m_Credits.SetText(text.c_str(), 380.0f, 0.0f, false);
  CreateLogo();
  m_bLogoFinished = false;
  PositionAndScaleLogo(true);
  AddBackButton(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)), nullptr);
  FocusOnBack();
  g_App->SetupCameras();
}

// A failed load is only logged: m_pLogo stays null, the other methods test for that, and the
// credits roll without a logo.
void CreditsScreen::CreateLogo() {
  ZymPtr<IXResourceInstance> pLogo;
  if (GRM::CreateInstance("FEPlobsLogo", pLogo, kLogoScene, false) != ZYM_OK || !pLogo) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CreditsScreen: the logo \"FEPlobsLogo\" did not load\n");
    return;
  }
  m_pLogo = pLogo;
  m_pLogo->SetPosition(XVector3{240.0f, 222.0f, 0.0f}, false);
  m_pLogo->SetScale(XVector3{kLogoWidth, kLogoHeight, 1.0f}, false);
  m_pLogo->SetVisibility(true);
}

void CreditsScreen::PositionAndScaleLogo(bool bRestart) {
  if (m_bLogoFinished) return;
  const XVector3 panel = m_pPanel ? m_pPanel->GetPosition() : XVector3{240.0f, 140.0f, 0.0f};
  const XVector3 line = m_Credits.GetLinePosition(kLogoLine);
  const float x = panel.x + line.x;
  const float y = panel.y + line.y;
  const float z = panel.z + line.z;
  if (bRestart) m_fLogoStartHeight = y + 16.0f;
  const auto finish = [this] {
    if (m_pLogo) m_pLogo->SetVisibility(false);
    m_bLogoFinished = true;
  };
  if (y < 0.0f) {
    finish();
    return;
  }
  if (!m_pLogo) return;
  if (y < m_fLogoStartHeight) {
    m_pLogo->SetPosition(XVector3{x, y + kLogoRise, z}, false);
    return;
  }
  // With y 40 past the start, e is 40: the logo is 20 high, sits at y + 36 and has alpha 127. At y
  // equal to the start, e is 80, which gives height 40 and y + 56, the same as the riding logo, so
  // there is no jump. That match needs kLogoHeight to be half of kShrinkSpan and kLogoRise to be
  // that half plus 16.
  const float e = kShrinkSpan - (y - m_fLogoStartHeight);
  if (e <= 0.0f) {
    finish();
    return;
  }
  m_pLogo->SetPosition(XVector3{x, y + 0.5f * e + 16.0f, z}, false);
  m_pLogo->SetScale(XVector3{kLogoWidth, 0.5f * e, 1.0f}, false);
  // The type is checked before the cast because only a bitmap instance takes the colour; a logo of
  // another type still shrinks but does not fade.
  if (m_pLogo->GetResourceType() == kResourceDescriptorType_Bitmap)
    static_cast<XBitmapInstance*>(m_pLogo.Get())
        ->SetColor(XColor4ub{255, 255, 255, static_cast<uint8_t>(static_cast<int>(e / kShrinkSpan * 255.0f))});
}

int32_t CreditsScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // The text moves first so that the logo is placed by this tick's line position, not the last
  // one's.
  m_Credits.Update();
  PositionAndScaleLogo(false);
  return 16;
}

int32_t CreditsScreen::GraphicUpdate(uint32_t time) {
  BaseScreen::GraphicUpdate(time);
  return 0;
}

void CreditsScreen::CleanUp() {
  BaseScreen::CleanUp();
  // The logo came from the bundle, so the reference is dropped before the bundle is unloaded.
  m_pLogo = nullptr;
  GRM::UnloadBundle(kBundle);
}
