/*
 * Shows one page of ten rewards at a time by reading named node positions from the rewards mesh
 * and standing separate text, bar and mark instances on them. The grid sends the button presses
 * here: a page change rebuilds all ten slots, while a move of the selection changes only an index,
 * which LogicUpdate turns into a time in the mesh's highlight clip. Cross loads the reward's title
 * and description into two strings, and the pop-up callbacks then use up the description box by
 * box until it is empty and the cursor returns to the grid.
 */
#include "screens/modes/WarzoneRewardsScreen.h"

#include <algorithm>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XMath/XMatrix43.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/WarZoneRewardsProgress.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "screens/ScreenText.h"
#include "screens/modes/MissionMap.h"
#include "shell/api/IApplication.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/WizardBox.h"

ZYM_DEFINE_CLASS_FULL(WarzoneRewardsScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x58E1B3C7, 0x0D4A, 0x4296, 0xA7E5, 0x9B3C61F02D84);
ZYM_INTERFACE_MAP(WarzoneRewardsScreen, ZYM_INTERFACE(IXSerializable));

namespace {
const XVector2f kCampaignSize = {200.0f, 165.0f};
// Given to the menu item as its mesh offset and taken off again in NodePlace, so both uses must
// keep the same value.
const XVector3 vOffset = {0.0f, 120.0f, 0.0f};
const XVector3 vIHateThisFEOffset = {0.0f, 29.5f, 0.0f};
}  // namespace

WarzoneRewardsScreen::WarzoneRewardsScreen() { m_iLayoutFile = kLayoutFileIndex; }

// CleanUp does not release the instances of the page, so the last page built is held until here.
WarzoneRewardsScreen::~WarzoneRewardsScreen() {
  m_pPopUp = nullptr;
  for (int32_t n = 0; n < kSlotsPerPage; ++n) {
    m_pNames[n] = nullptr;
    m_pBars[n] = nullptr;
    m_pPadlocks[n] = nullptr;
    m_pTicks[n] = nullptr;
  }
  m_pMesh = nullptr;
}

void WarzoneRewardsScreen::ScreenStackPush() {
  ScreenText::PushByClass<WarzoneRewardsScreen>("WarzoneRewardsScreen", CLSID_WarzoneRewardsScreen);
}

// Page 0 uses the slot directly as the versus-play index; the later pages run through the weapon
// rewards ten at a time, so page 2, slot 4 is weapon reward (2 - 1) * 10 + 4 = 14. Page and slot
// are not checked here and must be in range.
float WarzoneRewardsScreen::Progress(int32_t page, int32_t slot) {
  if (page == 0) return WarZoneRewardsProgress::GetPvpRewardProgress(uint32_t(slot));
  return WarZoneRewardsProgress::GetWeaponRewardProgress(uint32_t((page - 1) * kSlotsPerPage + slot));
}

// Uses the same mapping as Progress, so a name and its bar belong to the same reward. The result
// is a text key, which the callers still pass through TextMan.
XString WarzoneRewardsScreen::NameKey(int32_t page, int32_t slot) {
  if (page == 0) return WarZoneRewardsProgress::GetPvpRewardName(uint32_t(slot));
  return WarZoneRewardsProgress::GetWeaponRewardName(uint32_t((page - 1) * kSlotsPerPage + slot));
}

void WarzoneRewardsScreen::Initialize() {
  BaseScreen::Initialize();
  m_iSelection = 0;
  // Without a "RewardMeshes" grid the pointer stays null, no mesh or page is made, and only the
  // button captions below are set.
  m_pGrid = m_pRootWindow ? dynamic_cast<GridBox*>(m_pRootWindow->FindChild("RewardMeshes")) : nullptr;
  if (m_pGrid && m_pGrid->GetMenu()) {
    m_pGrid->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
    m_pGrid->SetCallbackOnCross(FE::Bind(&WarzoneRewardsScreen::OnCross, this));
    m_pGrid->SetCallbackOnL(FE::Bind(&WarzoneRewardsScreen::OnL, this));
    m_pGrid->SetCallbackOnR(FE::Bind(&WarzoneRewardsScreen::OnR, this));
    m_pGrid->SetCallbackOnLeft(FE::Bind(&WarzoneRewardsScreen::OnLeft, this));
    m_pGrid->SetCallbackOnRight(FE::Bind(&WarzoneRewardsScreen::OnRight, this));
    m_pGrid->SetCallbackOnUp(FE::Bind(&WarzoneRewardsScreen::OnUp, this));
    m_pGrid->SetCallbackOnDown(FE::Bind(&WarzoneRewardsScreen::OnDown, this));
    m_pMesh = MissionMap::CreateMesh("pvp_rewards_screen", GetFirstLayer());
    if (MeshMenuItem* pItem = m_pGrid->GetMenu()->AddMeshItem("pvp_rewards_screen", "pvp_rewards_screen", m_pMesh,
                                                              kCampaignSize, 30.0f, nullptr, nullptr, true))
      pItem->SetMeshOffset(vOffset);
    SetCursor(m_pGrid);
    m_iPage = 0;
    // PopulatePage works from the mesh's position, so the layout has to be settled before it runs.
    MissionMap::LayOutGrid(m_pGrid);
    PopulatePage();
  }
  if (m_pRootWindow) m_pRootWindow->SetDefButtonText(3, "FEText.Select", "FEText.Back", "FEText.LRChangePage");
}

// Turns a numbered node of the mesh into a position for a separate instance: the node's
// translation, less twice the mesh's position, less vOffset, plus the small extra drop. With a
// node at y 300 and the mesh at y 50 this gives 300 - 100 - 120 + 29.5 = 109.5. A node that is not
// found counts as a translation of zero, so its instance still gets a place, though not a
// meaningful one.
XVector3 WarzoneRewardsScreen::NodePlace(const char* pFormat, int32_t number) const {
  char node[32];
  std::snprintf(node, sizeof node, pFormat, number);
  XVector3 t{0.0f, 0.0f, 0.0f};
  XVector3 at{0.0f, 0.0f, 0.0f};
  if (m_pMesh) {
    XMatrix43 m;
    if (m_pMesh->QueryNodeTransform(node, m) == ZYM_OK) t = m.GetTranslation();
    at = m_pMesh->GetPosition();
  }
  // The grid is laid out before the first page is built, so every page
  // stands on the same places: a drop of its own for the first page, made
  // up for a layout not yet made, would put it 79 units below its nodes.
  const XVector3& extra = vIHateThisFEOffset;
  return XVector3{t.x - 2.0f * at.x - vOffset.x + extra.x, t.y - 2.0f * at.y - vOffset.y + extra.y,
                  t.z - 2.0f * at.z - vOffset.z + extra.z};
}

namespace {
// A padlock or a tick at the place, shown or hidden: an instance of the
// resource of the name, whatever its kind; null when there is none.
ZymPtr<IXResourceInstance> Mark(const char* pName, uint8_t scene, const XVector3& at, bool bShown) {
  ZymPtr<IXResourceInstance> p;
  if (GRM::CreateInstance(pName, p, scene, false) != ZYM_OK || !p) return ZymPtr<IXResourceInstance>();
  p->SetPosition(at, true);
  p->SetScale(XVector3{30.0f, 30.0f, 1.0f}, true);
  p->SetVisibility(bShown);
  return p;
}
}  // namespace

// Builds the ten slots of m_iPage anew; assigning the new instances lets go of those of the page
// shown before. Called at set-up and after each page change.
void WarzoneRewardsScreen::PopulatePage() {
  // Without the rewards mesh there are no nodes to place the page by.
  if (!m_pMesh) return;
  const uint8_t scene = GetFirstLayer();
  // The mesh numbers its nodes from 1 and the slots count from 0, so slot 0 stands on "name01" and
  // slot 9 on "name10".
  for (int32_t n = 1; n <= kSlotsPerPage; ++n) {
    const int32_t slot = n - 1;
    const float progress = Progress(m_iPage, slot);
    // Cleared first because it is set again only when a text instance is made; otherwise a failure
    // would leave the previous page's name standing.
    m_pNames[slot] = nullptr;
    ZymPtr<IXResourceInstance> pInstance;
    // The type check is what makes the cast to XTextInstance below valid.
    if (GRM::CreateInstance("Font", pInstance, scene, false) == ZYM_OK && pInstance &&
        pInstance->GetResourceType() == kResourceDescriptorType_Text) {
      m_pNames[slot] = ZymPtr<XTextInstance>(static_cast<XTextInstance*>(pInstance.Get()));
      XTextInstance* pName = m_pNames[slot].Get();
      pName->SetPosition(NodePlace("name%02d", n), true);
      pName->SetJustification(TextJustificationEnum(4));
      pName->SetShadowing(true);
      pName->SetColor(XColor4ub{255, 255, 255, 255});
      pName->SetUTF8String(TextMan::GetText(NameKey(m_iPage, slot).c_str()).c_str(), nullptr);
      pName->SetVisibility(true);
      pName->SetScale(XVector3{10.0f, 10.0f, 10.0f}, true);
    }
    m_pBars[slot] = MissionMap::CreateMesh("PercentageBar", scene);
    if (XMeshInstance* pBar = m_pBars[slot].Get()) {
      const XVector3 at = NodePlace("percentage%02d", n);
      pBar->SetPosition(XVector3{at.x - 4.0f, at.y + 1.0f, at.z}, true);
      pBar->SetScale(XVector3{27.0f, 30.0f, 1.0f}, true);
      pBar->SetVisibility(true);
      // The bar is filled by standing its "Go" clip at a share of its length: with a clip of 2
      // seconds, a progress of 0.25 stands at 0.5. Progress above 1 is capped, so the time never
      // passes the end of the clip.
      MissionMap::SetTimeWeight(pBar, "Go", MissionMap::ClipLength(pBar, "Go") * std::min(progress, 1.0f), 1.0f);
    }
    const XVector3 mark = NodePlace("unlocked%02d", n);
    // Both marks are made at the same node and their tests split at 1.0, so 0.99 shows the padlock
    // and 1.0 the tick.
    m_pPadlocks[slot] = Mark("padlock", scene, mark, progress < 1.0f);
    // The tick is the scorecard's "Tick": resource names that differ only
    // in their letters' case share one path in the name trie, so a second
    // resource "tick" could never be found beside it, and the lowercase
    // name finds the scorecard's only while the trie happens to hold it at
    // its full depth.
    m_pTicks[slot] = Mark("Tick", scene, mark, progress >= 1.0f);
  }
}

int32_t WarzoneRewardsScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // Each slot owns one unit of the clip's time, and the half aims at the middle of it: slot 3
  // stands at 3.5. As this is set on each update, the direction handlers need only change
  // m_iSelection.
  MissionMap::SetTimeWeight(m_pMesh.Get(), "Default", float(m_iSelection) + 0.5f, 1.0f);
  return 16;
}

// Adding 9 modulo 10 steps back by one without ever making a negative remainder: 5 becomes 4 and 0
// becomes 9.
void WarzoneRewardsScreen::OnUp() { m_iSelection = (m_iSelection + 9) % kSlotsPerPage; }
void WarzoneRewardsScreen::OnDown() { m_iSelection = (m_iSelection + 1) % kSlotsPerPage; }
// The slots form two halves of five, so a step of 5 reaches the same row of the other half from
// either side: 2 goes to 7 and 7 back to 2. Left and Right are therefore the same move.
void WarzoneRewardsScreen::OnLeft() { m_iSelection = (m_iSelection + 5) % kSlotsPerPage; }
void WarzoneRewardsScreen::OnRight() { m_iSelection = (m_iSelection + 5) % kSlotsPerPage; }

// Wraps from page 0 to the last page. The selected slot number is kept, so the highlight stays in
// place while the rewards under it change.
void WarzoneRewardsScreen::OnL() {
  m_iPage = m_iPage == 0 ? kNumPages - 1 : m_iPage - 1;
  PopulatePage();
}

void WarzoneRewardsScreen::OnR() {
  m_iPage = m_iPage == kNumPages - 1 ? 0 : m_iPage + 1;
  PopulatePage();
}

void WarzoneRewardsScreen::OnCross() {
  m_strPopUpTitle = TextMan::GetText(NameKey(m_iPage, m_iSelection).c_str());
  char key[40];
  // The descriptions are numbered straight through all the pages: page 2, slot 3 reads
  // "FEText.WRContent23".
  std::snprintf(key, sizeof key, "FEText.WRContent%d", m_iPage * kSlotsPerPage + m_iSelection);
  m_strPopUpText = TextMan::GetText(key);
  OnRewardNext();
}

// Shows the next part of the description. Each call closes the open box, puts the remaining text
// in a new one and keeps only what did not fit. A text needing two boxes thus takes three calls:
// first part, second part, then the empty remainder that closes the pop-up.
void WarzoneRewardsScreen::OnRewardNext() {
  if (m_pPopUp) {
    m_pPopUp->Close();
    m_pPopUp = nullptr;
  }
  // Also reached at once when a reward has no description, in which case no box is opened at all.
  if (m_strPopUpText.IsEmpty()) {
    if (m_pGrid) SetCursor(m_pGrid);
    return;
  }
  m_pPopUp = WizardBox::Create(g_App->GetHudCentre(), GetFirstLayer(), m_pRootWindow.Get(), kPopUpTextSize);
  if (!m_pPopUp) {
    m_strPopUpText = XString();
    return;
  }
  m_pPopUp->AddText(m_strPopUpText.c_str());
  m_pPopUp->AddTitle(m_strPopUpTitle.c_str());
  m_pPopUp->Show(true);
  // Overwrites m_strPopUpText with the remainder, so the text has to be handed to the box before
  // this.
  m_pPopUp->GetOverflow(m_strPopUpText);
  m_pPopUp->SetCallbackOnCross(FE::Bind(&WarzoneRewardsScreen::OnRewardNext, this));
  m_pPopUp->SetCallbackOnCircle(FE::Bind(&WarzoneRewardsScreen::OnRewardClose, this));
  // A remainder means Cross leads to another box; without one, Cross closes the pop-up.
  if (!m_strPopUpText.IsEmpty())
    m_pPopUp->SetDefButtonText(2, "FEText.NextButton", "FEText.Back");
  else
    m_pPopUp->SetDefButtonText(1, "FEText.CloseCross");
}

// Emptying the text first sends OnRewardNext down its closing path, so closing the box and
// returning the cursor are done in one place.
void WarzoneRewardsScreen::OnRewardClose() {
  m_strPopUpText = XString();
  OnRewardNext();
}

void WarzoneRewardsScreen::CleanUp() {
  // A plain pointer into the window tree, dropped before the base class cleans up.
  m_pGrid = nullptr;
  BaseScreen::CleanUp();
}
