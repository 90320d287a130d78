/*
 * Lets the player pick one of five golf challenge kinds from a column of buttons, and shows the
 * highlighted kind's icon, name and description on a panel beside it. Initialize builds the grid
 * first, then the panel and what hangs on it, and ends by highlighting the remembered kind. From
 * then on the buttons drive the screen through an index into ms_ChallengeInfo: OnHighlight refills
 * the panel, and OnSelect hands that row's game type to the hole screen. The remembered index is
 * static, so it outlives a single screen.
 */
#include "screens/career/RuvaChallengeTypeScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "screens/ScreenText.h"
#include "screens/career/RuvaChallengeHoleScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"
#include "widgets/TextButtonGridItem.h"

ZYM_DEFINE_CLASS_FULL(RuvaChallengeTypeScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x8ED7DD25, 0x4212, 0x48CC, 0x93B6, 0xE4A26FFA0E88);
ZYM_INTERFACE_MAP(RuvaChallengeTypeScreen, ZYM_INTERFACE(IXSerializable));

// The row number is the kind, and each row's game type is that number plus 3. The hole screen
// counts on this when it turns a game type back into a kind: 5 gives 5 - 3 = 2, the chip-in row.
// Buttons are added in this order too, so moving a row changes which kind a remembered index
// means.
const RuvaChallengeTypeScreen::ChallengeInfo RuvaChallengeTypeScreen::ms_ChallengeInfo[kNumKinds] = {
    {3, "FE_challenge", "FEText.SkillShot", "FEText.SkillShotInfo"},
    {4, "FE_challenge", "FEText.TimeAttack", "FEText.TimeAttackInfo"},
    {5, "FE_challenge", "FEText.ChipIn", "FEText.ChipInInfo"},
    {6, "FE_challenge", "FEText.Targets", "FEText.TargetsInfo"},
    {7, "FE_challenge", "FEText.KeepieUppies", "FEText.KeepieUppiesInfo"},
};

uint32_t RuvaChallengeTypeScreen::ms_uLastItem = 0;

namespace {
const XVector3 kKindGridPosition = {108.0f, 143.0f, 0.0f};
const XVector2f kKindGridSize = {156.0f, 204.0f};
const XVector3 kKindScrollBarOffset = {-15.0f, -3.0f, 0.0f};
const XVector3 kKindPanelPosition = {325.0f, 140.0f, 0.0f};
constexpr float kKindPanelWidth = 250.0f;
constexpr float kKindPanelHeight = 204.0f;
constexpr float kKindButtonSize = 18.0f;
constexpr float kKindTitleWidth = 350.0f;
constexpr uint8_t kKindScene = 25;
const XVector3 kKindNamePosition = {-35.0f, 51.0f, 0.0f};
const XVector3 kKindIconPosition = {-76.0f, 51.5f, 0.0f};
const XVector3 kKindIconScale = {36.0f, 36.0f, 0.0f};
constexpr float kKindDescriptionWrap = 210.0f;
}  // namespace

RuvaChallengeTypeScreen::RuvaChallengeTypeScreen() = default;

RuvaChallengeTypeScreen::~RuvaChallengeTypeScreen() = default;

void RuvaChallengeTypeScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<RuvaChallengeTypeScreen>(), "RuvaChallengeTypeScreen");
}

void RuvaChallengeTypeScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("SingleplayerIdle");
  GridList* pGrid =
      CreateGridListBox("RuvaSelectChallengeType", kKindGridPosition, kKindGridSize, float(kNumKinds), 1.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kKindScrollBarOffset, -1.0f);
    // OnHighlight overwrites ms_uLastItem, which is not read until the end of Initialize. A
    // cursor-over forwarded while the buttons are being added would therefore replace the
    // remembered kind.
    pGrid->SetForwardCursorOver(false);
    for (uint32_t i = 0; i < kNumKinds; ++i) {
      TextButtonGridItem* pButton = pGrid->AddTranslatedTextButtonGridItem(
          "ChallengeGameType", XString(ms_ChallengeInfo[i].m_pNameKey), kKindButtonSize,
          FE::Bind(&RuvaChallengeTypeScreen::OnSelect, this, i), GridList::kNextIdentifier);
      // Both callbacks carry the row index i, so they index ms_ChallengeInfo directly without
      // looking the button up.
      if (pButton) pButton->SetCallbackOnCursorOver(FE::Bind(&RuvaChallengeTypeScreen::OnHighlight, this, i));
    }
    pGrid->SetForwardCursorOver(true);
    SetCursor(pGrid);
    pGrid->SetCallbackOnDown(FE::Bind(&RuvaChallengeTypeScreen::FocusOnBack, this));
  }
  AddBackButton(FE::Bind(&RuvaChallengeTypeScreen::PopScreen, this), nullptr);
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&RuvaChallengeTypeScreen::PopScreen, this));

  m_pPanel = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pPanel) {
    m_pPanel->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pPanel.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
      m_pPanel->AttachToGraphic(m_pRootWindow->GetWindowPart().GetResource());
    m_pPanel->SetPosition(kKindPanelPosition);
    m_pPanel->SetSize(kKindPanelWidth, kKindPanelHeight);
    m_pPanel->SetVisibility(true);
    m_pPanel->SetAsListBox();
  }
  SetTitleString("FEText.SinglePlayer.Challenges", kKindTitleWidth);

  // Null when the panel could not be made; the name and description are then built but not
  // appended to it.
  IXResourceInstance* pPanelGraphic = m_pPanel ? m_pPanel->pResource() : nullptr;
  m_fNameWidth = kNameWidth;
  // Created empty, because OnHighlight supplies the text and a size that fits m_fNameWidth.
  m_pName = LimitedSizeText::Create("", m_fNameWidth, 13.0f, kKindScene, kKindNamePosition,
                                    XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
  if (m_pName) {
    m_pName->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pName.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (pPanelGraphic) m_pName->AppendToResource(pPanelGraphic);
    m_pName->SetJustification(TextJustificationEnum(4));
  }
  m_Description.Initialise(13.0f, 2.0f, XVector2f{-105.0f, -5.0f}, kKindScene, true, 80.0f, TextJustificationEnum(0),
                           true);
  if (pPanelGraphic) m_Description.AppendToResource(pPanelGraphic);
  m_Description.SetJustification(TextJustificationEnum(4));

  ZymPtr<IXResourceInstance> pIcon;
  // The resource type is checked before the static_cast, which checks nothing itself. On failure
  // m_pIcon stays null, and OnHighlight then skips the picture but still updates the texts.
  if (GRM::CreateInstance("IconPlaceHolder", pIcon, kKindScene, false) == ZYM_OK && pIcon &&
      pIcon->GetResourceType() == kResourceDescriptorType_Bitmap) {
    m_pIcon = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(pIcon.Get()));
    if (m_pPanel) m_pPanel->AttachChild(m_pIcon.Get());
    m_pIcon->SetScale(kKindIconScale, true);
    m_pIcon->SetPosition(kKindIconPosition, true);
    m_pIcon->SetVisibility(true);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("RuvaChallengeTypeScreen: no \"IconPlaceHolder\"\n");
  }

  // The index goes straight to the grid, while OnHighlight ignores anything out of range, so a bad
  // value would leave the panel blank.
  if (ms_uLastItem >= kNumKinds) ms_uLastItem = 0;
  if (pGrid) pGrid->SetCurrentItem(ms_uLastItem);
  // Called directly so that the panel is filled even if there is no grid. It has to come after the
  // name, description and icon are built, since it writes into all three.
  OnHighlight(ms_uLastItem);
}

int32_t RuvaChallengeTypeScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  m_Description.Update();
  return 16;
}

// Drops the text lines and the screen's own pointers first, then lets the base class clean up the
// rest.
void RuvaChallengeTypeScreen::CleanUp() {
  m_Description.ReleaseLines();
  m_pName = nullptr;
  m_pIcon = nullptr;
  m_pPanel = nullptr;
  RuvaBaseScreen::CleanUp();
}

// Translates a button index into a golf game type: kind 0 pushes the hole screen with 3, kind 4
// with 7.
void RuvaChallengeTypeScreen::OnSelect(uint32_t kind) {
  if (kind >= kNumKinds) return;
  RuvaChallengeHoleScreen::ScreenStackPush(ms_ChallengeInfo[kind].m_uGameType);
}

// Refills the panel for one kind and remembers it. The texts and the remembered index are updated
// even when the icon is missing or its path cannot be used.
void RuvaChallengeTypeScreen::OnHighlight(uint32_t kind) {
  if (kind >= kNumKinds) return;
  const ChallengeInfo& info = ms_ChallengeInfo[kind];
  if (m_pIcon) {
    char path[128];
    const int written = std::snprintf(path, sizeof path, kIconFormat, info.m_pIcon);
    IXBaseResourceDescriptor* pDescriptor = m_pIcon->GetDescriptor();
    // snprintf returns the length the full text needs, so a result of 128 or more means the path
    // was cut short and must not be loaded. "FE_challenge" gives
    // "common:/RuvaScreens/FE_challenge.tga", 36 characters.
    if (written > 0 && size_t(written) < sizeof path && pDescriptor &&
        pDescriptor->GetType() == kResourceDescriptorType_Bitmap) {
      static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(path);
      m_ShownIcon = XString(path);
    }
  }
  ms_uLastItem = kind;
  m_Description.SetText(info.m_pDescriptionKey, kKindDescriptionWrap, 0.0f, true);
  m_ShownDescription = ScreenText::Translate(info.m_pDescriptionKey);
  const XString name = ScreenText::Translate(info.m_pNameKey);
  // Picks a font size between 12 and 18 for the translated name, as its length differs from
  // language to language. The size is then applied as a uniform scale.
  const float size = GetGoodFontSize(name.c_str(), m_fNameWidth, kLargestName, kSmallestName);
  if (m_pName) {
    m_pName->SetScale(XVector3{size, size, size}, true);
    m_pName->SetUTF8String(name.c_str());
    m_pName->SetJustification(TextJustificationEnum(4));
  }
}

void RuvaChallengeTypeScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }
