/*
 * Shows a controller picture chosen by language. The constructor picks the bundle and loads it,
 * Initialize creates the mesh from it and puts it in the layout's grid box, and CleanUp unloads
 * the bundle. The load has to come before Initialize, which asks for the mesh by name.
 */
#include "screens/settings/ControllerScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/MeshMenuItem.h"

ZYM_DEFINE_CLASS_FULL(ControllerScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB6DCA43C,
                      0x6F28, 0x4CC6, 0x9255, 0xA89898B90856);
ZYM_INTERFACE_MAP(ControllerScreen, ZYM_INTERFACE(IXSerializable));

// Indexed directly by language number, so the order matters: 0 is English, 4 French, 10 Swedish.
const char* const ControllerScreen::kLanguageBundle[kNumLanguageBundles] = {
    "bundles:/ControllerEng.bdl", "bundles:/ControllerDan.bdl", "bundles:/ControllerFin.bdl",
    "bundles:/ControllerNed.bdl", "bundles:/ControllerFra.bdl", "bundles:/ControllerGer.bdl",
    "bundles:/ControllerSpa.bdl", "bundles:/ControllerIta.bdl", "bundles:/ControllerJap.bdl",
    "bundles:/ControllerNor.bdl", "bundles:/ControllerSwe.bdl"};

// An index past the table falls back to entry 0: language 12 is not below 11 and gets the English
// bundle.
const char* ControllerScreen::BundleFor(uint32_t language) {
  // The text service knows more languages than there are pictures.
  return kLanguageBundle[language < kNumLanguageBundles ? language : 0];
}

ControllerScreen::ControllerScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  FrontEndService& frontEnd = FrontEndService::Instance();
  // Without a text manager there is no language to ask for, so index 0 is used. The path is kept
  // so that CleanUp unloads the same bundle even if the language has changed since.
  m_pBundle = BundleFor(frontEnd.HasTextManager() ? frontEnd.GetLanguage() : 0);
  GRM::LoadBundle(m_pBundle);
}

ControllerScreen::~ControllerScreen() { m_pPicture = nullptr; }

void ControllerScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pWindow = m_pRootWindow ? m_pRootWindow->FindChild("ControllerMesh") : nullptr;
  // A missing root window, a missing child and a child of another type all end as a null pBox, so
  // one check covers the three.
  GridBox* pBox = dynamic_cast<GridBox*>(pWindow);
  if (pBox) {
    pBox->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
    ZymPtr<IXResourceInstance> pInstance;
    // The resource type is tested before the static_cast below, which does no check of its own.
    if (GRM::CreateInstance("controller_screen", pInstance, GetFirstLayer(), false) == ZYM_OK && pInstance &&
        pInstance->GetResourceType() == kResourceDescriptorType_Mesh) {
      m_pPicture = ZymPtr<XMeshInstance>(static_cast<XMeshInstance*>(pInstance.Get()));
    } else {
      g_PlobsVAZ_LogContext.Warning().PrintF("ControllerScreen: the picture \"controller_screen\" did not load\n");
    }
    if (GridMenu* pMenu = pBox->GetMenu())
      if (MeshMenuItem* pItem = pMenu->AddMeshItem("controller_screen", "controller_screen", m_pPicture,
                                                   XVector2f{200.0f, 165.0f}, 30.0f, nullptr, nullptr, true))
        pItem->SetMeshOffset(kvPictureOffset);
    SetCursor(pBox);
  }
  // Set outside the grid box branch, so the Back label appears even when the layout has no such
  // box.
  if (m_pRootWindow) m_pRootWindow->SetDefButtonText(XString("FEText.Back"), 1);
}

int32_t ControllerScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void ControllerScreen::CleanUp() {
  BaseScreen::CleanUp();
  if (m_pBundle) GRM::UnloadBundle(m_pBundle);
}
