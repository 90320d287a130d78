/*
 * Dresses a lobby's rows by hanging texts and icons on named nodes of one panel mesh. Create has
 * to come first, because Place reads its node positions from that mesh and falls back to zeros
 * without it. ShowRow then builds or refreshes a row, ClearRow hides it and gives up its pieces
 * except the name, and ShowSelection only flips highlights that ShowRow has made. Pieces that fail
 * to load stay null, so their pointers are tested before use.
 */
#include "online/LobbyPanel.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "tasks/TaskMan.h"
#include "widgets/GridMenu.h"
#include "widgets/MeshMenuItem.h"

const XVector3 LobbyPanel::vOffset = {0.0f, 120.0f, 0.0f};
const XVector3 LobbyPanel::vIHateThisFEOffset = {0.0f, 29.5f, 0.0f};
const XVector3 LobbyPanel::vFirstFillOffset = {240.0f, 120.0f, 0.0f};

namespace {

const XVector2f kScreenMeshSize = {200.0f, 165.0f};
const XVector3 kIconScale = {30.0f, 30.0f, 1.0f};
const XColor4ub kWhite = {255, 255, 255, 255};
const XColor4ub kBlack = {0, 0, 0, 255};

ZymPtr<IXResourceInstance> Icon(const char* pName, uint8_t layer, const XVector3& at, bool bShown) {
  ZymPtr<IXResourceInstance> p;
  if (GRM::CreateInstance(pName, p, layer, false) != ZYM_OK || !p) {
    g_PlobsVAZ_LogContext.Warning().PrintF("LobbyPanel: the icon \"%s\" did not load\n", pName);
    return ZymPtr<IXResourceInstance>();
  }
  p->SetPosition(at, true);
  p->SetScale(kIconScale, true);
  p->SetVisibility(bShown);
  return p;
}

// Hides the instance before giving up the reference, so that it stops showing even if something
// else still holds it.
void Drop(ZymPtr<IXResourceInstance>& p) {
  if (p) p->SetVisibility(false);
  p = nullptr;
}

}  // namespace

LobbyPanel::~LobbyPanel() { Release(); }

// ClearRow runs first because it hides the name text, which is let go only here.
void LobbyPanel::Release() {
  for (uint32_t i = 0; i < kRows; ++i) {
    ClearRow(i);
    m_pNames[i] = nullptr;
  }
  m_pPanel = nullptr;
}

bool LobbyPanel::Create(const char* pMesh, GridMenu* pMenu, BaseScreen& screen) {
  ZymPtr<IXResourceInstance> pInstance;
  // The resource type is tested before the cast, so a name that loads as something other than a
  // mesh counts as not loaded.
  if (pMesh && *pMesh && GRM::CreateInstance(pMesh, pInstance, screen.GetFirstLayer(), false) == ZYM_OK && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_Mesh) {
    m_pPanel = ZymPtr<XMeshInstance>(static_cast<XMeshInstance*>(pInstance.Get()));
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("LobbyPanel: the panel \"%s\" did not load\n", pMesh ? pMesh : "");
  }
  if (pMenu) {
    if (MeshMenuItem* pItem = pMenu->AddMeshItem("LobbyPlayerScreen", "LobbyPlayerScreen", m_pPanel, kScreenMeshSize,
                                                 30.0f, nullptr, nullptr, true))
      pItem->SetMeshOffset(vOffset);
  }
  return m_pPanel;
}

// The menu item shifts the mesh by vOffset, so that shift and twice the panel's own position come
// off the node's translation before the extra offset goes on. With a node at y 200 and the panel
// at y 50, the result is 200 - (120 + 100) + 29.5 = 9.5, or 100 on the first fill, where x also
// gains 240.
XVector3 LobbyPanel::Place(const char* pPattern, uint32_t row) const {
  char node[32];
  std::snprintf(node, sizeof node, pPattern, (int)row);
  XVector3 t = {0.0f, 0.0f, 0.0f};
  XVector3 at = {0.0f, 0.0f, 0.0f};
  if (m_pPanel) {
    XMatrix43 m;
    if (m_pPanel->QueryNodeTransform(node, m) == ZYM_OK) t = m.GetTranslation();
    at = m_pPanel->GetPosition();
  }
  const XVector3& extra = m_bFirstFill ? vFirstFillOffset : vIHateThisFEOffset;
  return XVector3{t.x - (vOffset.x + 2.0f * at.x) + extra.x, t.y - (vOffset.y + 2.0f * at.y) + extra.y,
                  t.z - (vOffset.z + 2.0f * at.z) + extra.z};
}

ZymPtr<XTextInstance> LobbyPanel::MakeText(const char* pText, const XVector3& at, uint8_t layer) {
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance("Font", pInstance, layer, false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_Text)
    return ZymPtr<XTextInstance>();
  ZymPtr<XTextInstance> p(static_cast<XTextInstance*>(pInstance.Get()));
  p->SetPosition(at, true);
  p->SetJustification(kTextJustification_Centre);
  p->SetShadowing(true);
  p->SetColor(kWhite);
  p->SetUTF8String(pText, nullptr);
  p->SetScale(XVector3{15.0f, 15.0f, 15.0f}, true);
  p->SetVisibility(true);
  return p;
}

void LobbyPanel::ShowRow(uint32_t index, const LobbySlot& slot, bool bSelected, BaseScreen& screen,
                         const Style& style) {
  if (index >= kRows) return;
  const uint32_t row = index + 1;
  const uint8_t layer = screen.GetFirstLayer();
  if (!m_pNames[index]) {
    // The name is made once per row and joins the screen as a child task; later calls reuse it and
    // reset its text and its place, which moves with the first-fill flag.
    m_pNames[index] = LimitedSizeText::Create(slot.m_name.c_str(), 70.0f, 10.0f, layer, Place("name%02d", row), kWhite,
                                              kBlack, false);
    if (m_pNames[index]) {
      m_pNames[index]->Initialize();
      if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(&screen, m_pNames[index].Get());
    }
  }
  if (LimitedSizeText* pName = m_pNames[index].Get()) {
    pName->SetPosition(Place("name%02d", row));
    pName->SetUTF8String(slot.m_name.c_str());
    pName->SetJustification(kTextJustification_Left);
    pName->SetVisibility(true);
  }
  if (style.m_bSides) {
    Drop(m_pDark[index]);
    Drop(m_pLight[index]);
    // Both icons are made but at most one shows: affiliation 1 is dark, 2 is light, and any other
    // value hides both.
    m_pDark[index] = Icon("darkside", layer, Place("faction%02d", row), slot.m_affiliation == 1);
    m_pLight[index] = Icon("lightside", layer, Place("faction%02d", row), slot.m_affiliation == 2);
  }
  Drop(m_pSpeak[index]);
  m_pSpeak[index] = Icon("speak_icon", layer, Place("speak%02d", row), false);
  const bool bReady = slot.m_ready == LobbySlot::kReady_Accepted;
  // Holds the text key, not the translated text; both choices are string literals, so the raw
  // pointer stays valid.
  m_pReadyText[index] = bReady ? "Text.NetworkIcon" : " ";
  if (m_pReady[index]) m_pReady[index]->SetVisibility(false);
  m_pReady[index] =
      MakeText(bReady ? TextMan::GetText("Text.NetworkIcon").c_str() : " ", Place("ready%02d", row), layer);
  Drop(m_pHighlight[index]);
  // Layer 0 has none below it: subtracting there would wrap the 8-bit layer to 255, so the
  // highlight stays on 0.
  const uint8_t below = style.m_bHighlightBelow && layer > 0 ? (uint8_t)(layer - 1) : layer;
  m_pHighlight[index] = Icon(style.m_pHighlight, below, Place("highlight%02d", row), bSelected);
}

void LobbyPanel::ClearRow(uint32_t index) {
  if (index >= kRows) return;
  // The name is only hidden, since ShowRow reuses it; the other pieces are dropped and made anew.
  if (m_pNames[index]) m_pNames[index]->SetVisibility(false);
  if (m_pReady[index]) m_pReady[index]->SetVisibility(false);
  m_pReady[index] = nullptr;
  m_pReadyText[index] = nullptr;
  Drop(m_pSpeak[index]);
  Drop(m_pHighlight[index]);
  Drop(m_pDark[index]);
  Drop(m_pLight[index]);
}

// A selected value of kRows or more matches no row and hides every highlight.
void LobbyPanel::ShowSelection(uint32_t selected) {
  for (uint32_t i = 0; i < kRows; ++i)
    if (m_pHighlight[i]) m_pHighlight[i]->SetVisibility(i == selected);
}

LimitedSizeText* LobbyPanel::GetName(uint32_t index) const { return index < kRows ? m_pNames[index].Get() : nullptr; }
XTextInstance* LobbyPanel::GetReady(uint32_t index) const { return index < kRows ? m_pReady[index].Get() : nullptr; }
IXResourceInstance* LobbyPanel::GetHighlight(uint32_t index) const {
  return index < kRows ? m_pHighlight[index].Get() : nullptr;
}
IXResourceInstance* LobbyPanel::GetSide(uint32_t index, bool bLight) const {
  if (index >= kRows) return nullptr;
  return bLight ? m_pLight[index].Get() : m_pDark[index].Get();
}
const char* LobbyPanel::GetReadyText(uint32_t index) const {
  return index < kRows && m_pReadyText[index] ? m_pReadyText[index] : "";
}
