/*
 * Shows one golfer in a menu box: a dressed model with club and ball, a list of facts, and bars of
 * pips for the stats of the club in hand. Build comes first, because it makes the box the other
 * parts are attached to. UpdatePlobInfo then dresses the model, fills the list and sets the bar
 * targets, towards which UpdatePowerBars moves the shown values. IdleStep chooses the next
 * animation, while GraphicUpdate rolls the ball and fades the list's flash. The selection
 * kNewGolfer stands for no golfer yet and turns the facts into question marks and the bars empty.
 */
#include "screens/golfers/PlobPreview.h"

#include <cmath>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSAnim/IXPaperClipInstance.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/EntityVisualsService.h"
#include "widgets/EditMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

// Static, so the index of the last delete reaction is remembered across all previews.
int32_t PlobPreview::c_nLastReaction = 0;

const PlobPreview::Layout PlobPreview::kSelectLayout = {"flimzo",
                                                        "ClubHeld",
                                                        "ItemPlaceHolder15",
                                                        {325.0f, 140.0f, 0.0f},
                                                        {250.0f, 204.0f},
                                                        true,
                                                        {4.5f, 6.982764f},
                                                        16.0f,
                                                        216.0f / 29.0f,
                                                        {-74.0f, -92.0f, -110.0f},
                                                        true,
                                                        226.0f,
                                                        0.5f,
                                                        0.47f,
                                                        4.0f,
                                                        0.0f,
                                                        false,
                                                        {330.0f, 103.0f, 0.0f},
                                                        {230.0f, 140.0f}};

namespace {

constexpr const char* kPreviewPips = "FE_menus";
// The golfer and the pips are created in this scene, the club and the ball in kPreviewTopScene.
constexpr uint8_t kPreviewScene = 23;
constexpr uint8_t kPreviewTopScene = 24;
constexpr float kPreviewPi = 3.14159265358979f;

// The seven rows: name and label key.
struct PreviewRow {
  const char* m_pName;
  const char* m_pLabel;
};
// The names are also the keys by which UpdatePlobInfo and GetRowValue find a row. A name changed
// only here makes its updates do nothing, without an error.
constexpr PreviewRow kPreviewRows[] = {
    {"Control", "FEText.Control"},          {"SpeechBank", "FEText.Speech"}, {"ClubType", "FEText.ClubType"},
    {"ClubName", "FEText.ClubName"},        {"Power", "FEText.Power"},       {"Charge", "FEText.Charge"},
    {"Difficulty", "FEText.ShotDifficulty"}};
// Indexed by m_uClub, so the order must match m_uClubSkin: driver, iron, wedge, putter.
constexpr const char* kPreviewClubTypes[] = {"TEXT.Driver", "TEXT.Iron", "TEXT.SandWedge", "TEXT.Putter"};
// IdleStep picks with a mask of 7, so there must be eight entries. A name listed twice comes up
// twice as often.
constexpr const char* kPreviewReactions[] = {"Noooo",   "DoubleTake", "Noooo",  "LookFwdUp",
                                             "Tantrum", "LookFwdUp",  "Scared", "Attention"};
// IdleStep uses a roll from 0 to 99 directly as the index and plays a fidget up to 13, so the
// fourteen entries have a chance of one in a hundred each, and Sneeze has three.
constexpr const char* kPreviewFidgets[] = {"Sneeze",     "Sneeze",     "Sneeze",      "NodPlayer",    "Bored",
                                           "Clap",       "Sleep",      "LookAround",  "LookBackDown", "LookBackMid",
                                           "LookBackUp", "LookPlayer", "LookFwdDown", "LookFwdUp"};
constexpr const char* kPreviewClubIdles[] = {"ClubIdle1", "ClubIdle2", "ClubIdle3", "ClubIdle4"};
// Catalogue ids of the two control methods; the item's name becomes the text of the control row.
constexpr uint32_t kControlItemTapTap = 701;
constexpr uint32_t kControlItemPlain = 700;

XString PreviewText(const char* pKey) { return TextMan::GetText(pKey); }

// The name line is the list's first item; the seven rows follow with
// spacers between them.
EditMenuItem* PreviewRowItem(ListBox* pList, const char* pName) {
  ScrolledMenu* pMenu = pList ? pList->pMenu() : nullptr;
  if (!pMenu) return nullptr;
  for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
    BaseMenuItem* pItem = pMenu->GetItem(i);
    // BuildInfoList adds the name line under "Control" too, so the name alone does not decide: an
    // item that is no EditMenuItem is passed over and the search goes on to the real row.
    if (pItem && pItem->GetIdentifier() == pName)
      if (EditMenuItem* pEdit = dynamic_cast<EditMenuItem*>(pItem)) return pEdit;
  }
  return nullptr;
}

}  // namespace

PlobPreview::PlobPreview(const Layout& layout) : m_Layout(layout) {}

PlobPreview::~PlobPreview() = default;

// Spends the value pip by pip: a whole unit fills one, the rest becomes the alpha of the next, and
// those after it are empty. For 2.5 the first two pips get 255 and the third 127. Empty pips stay
// faintly visible for a real golfer and are hidden for a new one.
std::array<PlobPreview::Pip, PlobPreview::kPipsPerBar> PlobPreview::DrawBar(float value, bool bNewGolfer) {
  std::array<Pip, kPipsPerBar> pips{};
  float v = value;
  for (uint32_t i = 0; i < kPipsPerBar; ++i) {
    if (v <= 0.0f) {
      pips[i] = Pip{!bNewGolfer, kEmptyPipAlpha};
    } else if (v >= 1.0f) {
      pips[i] = Pip{true, 255};
      v -= 1.0f;
    } else {
      pips[i] = Pip{true, (uint8_t)(v * 255.0f)};
      v = 0.0f;
    }
  }
  return pips;
}

// Blue rises as the flash runs out, from yellowish back to white: 500 left gives 127, 250 gives
// 191 and 0 gives 255.
uint8_t PlobPreview::FlashBlue(uint32_t flashLeft) {
  return (uint8_t)(((float)flashLeft / -500.0f + 1.0f) * 128.0f + 127.0f);
}

// Skins count from 0 within a club, the result from 1 across all clubs in blocks of five: skin 2
// of the wedge (club 2) gives 3 + 10 = 13. Only the lookup wraps the club, so pass one below
// kNumClubs.
uint8_t PlobPreview::ClubSkinNumber(const PlobDetails& details, uint32_t club) {
  return (uint8_t)((details.m_uClubSkin[club % kNumClubs] + 1) + 5 * club);
}

// Takes a snapshot: later changes to the team show up only after another call. The slot order of
// m_uClubSkin set here is the one m_uClub and the club names rely on.
void PlobPreview::SetTeamInformation(const TeamData& team, PlobDetails& details, uint32_t index) {
  const StringName* pTitle = team.GetTitle();
  details.m_Name = pTitle ? pTitle->GetName() : XString("");
  details.m_uIndex = index;
  details.m_uSpeechBank = team.GetSpeechBank();
  details.m_uHat = team.GetHelmet();
  details.m_uBall = team.GetBalls();
  details.m_uClubSkin[0] = team.GetDriver();
  details.m_uClubSkin[1] = team.GetIron();
  details.m_uClubSkin[2] = team.GetWedge();
  details.m_uClubSkin[3] = team.GetPutter();
  details.m_bTapTap = team.GetbRuvaTeamControlTapTap() ? 1 : 0;
}

// Returns null when the object cannot be made. A returned BaseMesh may still lack its m_pMesh,
// which is why the callers test both.
ZymPtr<BaseMesh> PlobPreview::MakeMesh(const char* pName, unsigned char scene, BaseScreen* pScreen) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  pMesh->InitialiseMesh(pName);
  pMesh->CreateMesh(scene);
  pMesh->m_bUseStepClock = 1;
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(pScreen, pMesh.Get());
  return pMesh;
}

// The menu box is made first, since the models and the pips are attached to it as children. Each
// part is optional: if one cannot be made, the others are still built and later calls skip the
// missing one.
void PlobPreview::Build(BaseScreen* pScreen, BaseWindow* pRoot) {
  m_pMenuBox = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pMenuBox) {
    m_pMenuBox->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(pScreen, m_pMenuBox.Get());
    if (IXResourceInstance* pGraphic = pRoot ? pRoot->pResource() : nullptr) m_pMenuBox->AttachToGraphic(pGraphic);
    m_pMenuBox->SetPosition(m_Layout.m_vMenuBoxPosition);
    m_pMenuBox->SetSize(m_Layout.m_vMenuBoxSize.x, m_Layout.m_vMenuBoxSize.y);
    m_pMenuBox->SetVisibility(true);
    m_pMenuBox->SetAsListBox();
  }
  if (m_Layout.m_bWithModel) {
    m_pGolfer = MakeMesh(m_Layout.m_pGolferMesh, kPreviewScene, pScreen);
    if (m_pGolfer && m_pGolfer->m_pMesh) {
      XMeshInstance* pInstance = m_pGolfer->m_pMesh.Get();
      pInstance->SetPosition(XVector3{0.0f, 38.0f, 0.0f}, true);
      pInstance->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
      pInstance->SetVisibility(true);
      pInstance->SetScale(XVector3{10.0f, 10.0f, 0.0f}, true);
      if (m_pMenuBox) m_pMenuBox->AttachChild(pInstance);
    }
    m_pClub = MakeMesh(m_Layout.m_pClubMesh, kPreviewTopScene, pScreen);
    if (m_pClub && m_pClub->m_pMesh) {
      XMeshInstance* pInstance = m_pClub->m_pMesh.Get();
      pInstance->SetPosition(XVector3{0.0f, 36.0f, 0.0f}, true);
      pInstance->SetOrientation(XVector3{0.0f, kPreviewPi, 0.0f}, true);
      // Hidden until IdleStep plays a club idle; in the other animations the golfer has no club.
      pInstance->SetVisibility(false);
      pInstance->SetScale(XVector3{10.0f, 10.0f, 0.0f}, true);
      if (m_pMenuBox) m_pMenuBox->AttachChild(pInstance);
    }
    // Looked up once for GraphicUpdate, which compares it with the running animation; a negative
    // id means no sneeze ever launches the ball.
    m_nSneezeId = m_pGolfer ? m_pGolfer->GetAnimID("Sneeze") : -1;
    ZymPtr<IXResourceInstance> pBall;
    if (ZYM_SUCCEEDED(GRM::CreateInstance(m_Layout.m_pBall, pBall, kPreviewTopScene, false)) && pBall) {
      m_pBall = pBall;
      if (m_pMenuBox) m_pMenuBox->AttachChild(pBall.Get());
      pBall->SetPosition(XVector3{kBallRest, 38.0f, 0.0f}, true);
      pBall->SetScale(XVector3{7.0f, 7.0f, 7.0f}, true);
      pBall->SetVisibility(false);
    }
  }
  m_pInfoList = ListBox::Create("InfoBox", m_Layout.m_vInfoListPosition, "", m_Layout.m_vInfoListSize,
                                (TextJustificationEnum)0, true, pRoot, pScreen);
  if (m_pInfoList) {
    m_pInfoList->SetFrameTransparent(true);
    m_pInfoList->SetBackground("none");
    // Only shows: the pointer over it takes no cursor.
    m_pInfoList->SetSelectable(false);
  }
  InitialisePowerBars();
}

// Puts the pips of all bars into one sprite set, bar after bar, so pip i of a bar has the index
// bar * kPipsPerBar + i; RedrawBar counts the same way. On failure m_pPips is left as it was.
void PlobPreview::InitialisePowerBars() {
  ZymPtr<IXResourceInstance> pInstance;
  if (ZYM_FAILED(GRM::CreateInstance(kPreviewPips, pInstance, kPreviewScene, false)) || !pInstance) return;
  XSpriteSetInstance* pSet = dynamic_cast<XSpriteSetInstance*>(pInstance.Get());
  if (!pSet) return;
  m_pPips = pSet;
  pSet->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
  pSet->SetScale(XVector3{1.0f, 0.8f, 1.0f}, true);
  pSet->SetVisibility(true);
  if (m_pMenuBox) m_pMenuBox->AttachChild(pSet);
  pSet->SetNumSprites(kNumPips);
  pSet->SetNumFrames(1);
  // The pip is cut from a 512 by 512 picture: 29 by 45 pixels starting at 6, 9, written as
  // fractions.
  if (XCoord2f* pFrame = pSet->EditFramePositions()) pFrame[0] = XCoord2f{6.0f / 512.0f, 9.0f / 512.0f};
  if (XVector2f* pFrameSize = pSet->EditFrameSizes()) pFrameSize[0] = XVector2f{29.0f / 512.0f, 45.0f / 512.0f};
  uint8_t* pFrames = pSet->EditSpriteFrames();
  XColor4ub* pColours = pSet->EditSpriteColors();
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  float* pTurns = pSet->EditSpriteOrientations();
  XVector2f* pSizes = pSet->EditSpriteSizes();
  XCoord3f* pPositions = pSet->EditSpritePositions();
  for (uint32_t k = 0; k < kNumPips; ++k) {
    const uint32_t bar = k / kPipsPerBar, i = k % kPipsPerBar;
    if (pFrames) pFrames[k] = 0;
    if (pColours) pColours[k] = m_ListColour;
    // Pips start hidden and appear when RedrawBar first draws their bar.
    if (pVisible) pVisible[k] = 0;
    if (pTurns) pTurns[k] = 0.0f;
    if (pSizes) pSizes[k] = m_Layout.m_vPipSize;
    if (pPositions)
      pPositions[k] = XCoord3f{m_Layout.m_fPipX + (float)i * m_Layout.m_fPipStep, m_Layout.m_fPipY[bar], 0.0f};
  }
}

void PlobPreview::RedrawBar(uint32_t bar, uint32_t selection) {
  if (!m_pPips || bar >= kNumBars) return;
  const std::array<Pip, kPipsPerBar> pips = DrawBar(m_fShown[bar], selection == kNewGolfer);
  uint8_t* pVisible = m_pPips->EditSpriteVisibilities();
  XColor4ub* pColours = m_pPips->EditSpriteColors();
  for (uint32_t i = 0; i < kPipsPerBar; ++i) {
    const uint32_t k = bar * kPipsPerBar + i;
    if (pVisible) pVisible[k] = pips[i].m_bVisible ? 1 : 0;
    if (pColours) pColours[k].a = pips[i].m_uAlpha;
  }
}

// Moves each shown value towards its target at kPipsPerSecond, whatever the frame rate. When less
// than a step is left it lands exactly on the target: with a step of 0.2, 1.9 goes to 2 and not to
// 2.1. Without that the equality test would not settle and the bar would swing around its target.
// Bars at rest are not redrawn.
void PlobPreview::UpdatePowerBars(uint32_t elapsed, uint32_t selection) {
  const float step = (float)elapsed / 1000.0f * kPipsPerSecond;
  for (uint32_t bar = 0; bar < kNumBars; ++bar) {
    if (m_fShown[bar] == m_fTarget[bar]) continue;
    const float d = m_fTarget[bar] - m_fShown[bar];
    if (std::fabs(d) < step)
      m_fShown[bar] = m_fTarget[bar];
    else
      m_fShown[bar] += d > 0.0f ? step : -step;
    RedrawBar(bar, selection);
  }
}

// A missing mesh or an animation the mesh does not have is ignored, so the current animation goes
// on.
void PlobPreview::PlayOn(BaseMesh* pMesh, const char* pAnim, float speed) {
  if (!pMesh) return;
  const int32_t id = pMesh->GetAnimID(pAnim);
  if (id < 0) return;
  pMesh->PlayAnim((uint32_t)id, speed, false, false, 0.0f, false);
}

void PlobPreview::ShowClub(bool bShow) {
  if (m_pClub && m_pClub->m_pMesh) m_pClub->m_pMesh->SetVisibility(bShow);
}

void PlobPreview::ShowBall(bool bShow) {
  if (m_pBall) m_pBall->SetVisibility(bShow);
}

// Dresses the golfer and puts the scene back to its starting pose, with the club hidden. It runs
// on every UpdatePlobInfo, so each refresh also restarts the golfer's animation. A new golfer has
// no ball and gets a fresh countdown of 5 to 24 for IdleStep.
void PlobPreview::SetupPlobsLook(uint32_t selection, const PlobDetails& details) {
  if (!m_pGolfer) return;
  EntityVisualsService::Instance().DressPlob((unsigned char)details.m_uHat, 0, 4, m_pGolfer.Get(), true, false);
  if (m_pGolfer->m_pMesh) m_pGolfer->m_pMesh->SetOrientation(XVector3{0.0f, kPreviewPi, 0.0f}, true);
  if (selection == kNewGolfer) {
    m_bToggle = false;
    m_nCountdown = (int32_t)(XApp::SSRLogicalRand() % 20) + 5;
    PlayOn(m_pGolfer.Get(), "Win", 1.0f);
    ShowClub(false);
    ShowBall(false);
    return;
  }
  PlayOn(m_pGolfer.Get(), "Breathe", 1.0f);
  ShowClub(false);
  if (m_pBall) {
    char path[64];
    // Balls count from 0 but the pictures from 1, in three digits: ball 0 loads ball001.tga.
    std::snprintf(path, sizeof(path), "common:/Cust/Balls/Small/ball%03u.tga", details.m_uBall + 1);
    if (IXBaseResourceDescriptor* pDescriptor = m_pBall->GetDescriptor())
      if (pDescriptor->GetType() == kResourceDescriptorType_Bitmap &&
          static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(path) < 0)
        g_PlobsVAZ_LogContext.Warning().PrintF("Golfer preview: the ball picture \"%s\" did not load\n", path);
  }
  ShowBall(true);
}

void PlobPreview::BuildInfoList() {
  ScrolledMenu* pMenu = m_pInfoList ? m_pInfoList->pMenu() : nullptr;
  if (!pMenu) return;
  pMenu->ClearItems();
  // UpdatePlobInfo takes item 0 for the name line, so this must stay the first item added.
  if (m_Layout.m_bNameLine) {
    pMenu->AddTextItem("Control", "", 15.0f, nullptr);
    pMenu->AddMenuItem_Padding("Pad", 12.0f);
  }
  bool bFirst = true;
  for (const PreviewRow& row : kPreviewRows) {
    if (!bFirst && m_Layout.m_fPadBetween > 0.0f) pMenu->AddMenuItem_Padding("Pad", m_Layout.m_fPadBetween);
    bFirst = false;
    EditMenuItem* pItem = pMenu->AddMenuItem(row.m_pName, PreviewText(row.m_pLabel).c_str(), "", m_Layout.m_fRowWidth,
                                             12.0f, m_Layout.m_fRowRatio, nullptr);
    if (pItem) {
      pItem->SetValueJustification(kTextJustification_Left);
      pItem->SetColumnRatio(m_Layout.m_fColumnRatio, m_Layout.m_fColumnRatio);
      if (m_Layout.m_bFitControl && std::strcmp(row.m_pName, "Control") == 0) pItem->AutoScaleContents();
    }
    if (m_Layout.m_fPadAfter > 0.0f) pMenu->AddMenuItem_Padding("Pad", m_Layout.m_fPadAfter);
  }
  // Comes last so that it covers the rows added above.
  pMenu->MakeNoneSelectable();
}

XString PlobPreview::GetRowValue(const char* pRow) const {
  if (EditMenuItem* pItem = PreviewRowItem(m_pInfoList.Get(), pRow)) return pItem->GetValueKey();
  return XString("");
}

// Brings model, list and bar targets in line with the details; call it after a change of golfer,
// item or club. The bars do not jump to the new stats, since only the targets are set and
// UpdatePowerBars does the rest.
void PlobPreview::UpdatePlobInfo(uint32_t selection, const PlobDetails& details) {
  SetupPlobsLook(selection, details);
  ScrolledMenu* pMenu = m_pInfoList ? m_pInfoList->pMenu() : nullptr;
  // The rows are built once and afterwards only get new values.
  if (pMenu && pMenu->CountItems() == 0) BuildInfoList();
  if (m_Layout.m_bNameLine && pMenu && pMenu->CountItems() > 0)
    if (TextMenuItem* pName = dynamic_cast<TextMenuItem*>(pMenu->GetItem(0))) pName->SetValue(details.m_Name);

  const bool bNew = selection == kNewGolfer;
  auto setRow = [&](const char* pRow, const XString& value) {
    if (EditMenuItem* pItem = PreviewRowItem(m_pInfoList.Get(), pRow)) pItem->SetValue(bNew ? XString("???") : value);
  };
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // Stays as the text when there is no catalogue or it holds no item of that id.
  XString control("ERROR 034");
  const uint32_t controlItem = details.m_bTapTap ? kControlItemTapTap : kControlItemPlain;
  // The catalogue answers a missing item with its empty last record.
  if (const RuvaShopCatalogue::ShopItemInfo* pItem = pData ? pData->GetShopItemFromID(controlItem) : nullptr)
    if (pItem->m_GlobalItemID == controlItem) control = PreviewText(pItem->m_ItemName.c_str());
  setRow("Control", control);
  const char* pBank = details.m_uSpeechBank < SoundMan::kNumSpeechBanks
                          ? SoundMan::GetSpeechTextArray()[details.m_uSpeechBank]
                          : nullptr;
  setRow("SpeechBank", pBank ? PreviewText(pBank) : XString(""));
  setRow("ClubType", PreviewText(m_uClub < kNumClubs ? kPreviewClubTypes[m_uClub] : "Unknown"));
  // Wrapped so that a large skin number stays within the clubs of its kind.
  const uint32_t skin = details.m_uClubSkin[m_uClub % kNumClubs] % ClubTweakCatalogue::kClubsPerKind;
  const ClubTweakCatalogue::ClubTweakModifiers* pClub =
      pData ? &pData->GetClubTweakModifiers(m_uClub % kNumClubs, skin) : nullptr;
  setRow("ClubName", pClub ? PreviewText(pClub->m_Name.c_str()) : XString(""));
  UpdateClub(details);
  setRow("Power", XString(""));
  setRow("Charge", XString(""));
  setRow("Difficulty", XString(""));
  if (bNew) {
    for (uint32_t bar = 0; bar < kNumBars; ++bar) {
      m_fTarget[bar] = 0.0f;
      // Slightly off the target on purpose: UpdatePowerBars skips bars already at their target,
      // and this difference makes it redraw them once, which hides the pips.
      m_fShown[bar] = 0.01f;
    }
  } else if (pClub) {
    m_fTarget[0] = pClub->m_StatMaxPower;
    m_fTarget[1] = pClub->m_StatPowerUpRate;
    m_fTarget[2] = pClub->m_StatShotDifficulty;
  }
  // A difficulty of 0 shows no full pips, so its row is dimmed to alpha 160; a new golfer's row
  // stays bright.
  if (EditMenuItem* pItem = PreviewRowItem(m_pInfoList.Get(), "Difficulty"))
    pItem->SetColour(!bNew && pClub && pClub->m_StatShotDifficulty == 0 ? XColor4ub{255, 255, 255, 160}
                                                                        : XColor4ub{255, 255, 255, 255});
}

void PlobPreview::UpdateClub(const PlobDetails& details) {
  if (!m_pClub || !m_pClub->m_pMesh) return;
  XMeshInstance* pInstance = m_pClub->m_pMesh.Get();
  if (IXPaperClipInstance* pPaper = pInstance->GetPaperClipInstance()) {
    const XColor4ub hands = {254, 165, 133, 255};
    // Packed with red in the lowest byte and alpha in the highest, giving 0xFF85A5FE here.
    const unsigned int colour = (unsigned int)hands.r | ((unsigned int)hands.g << 8) | ((unsigned int)hands.b << 16) |
                                ((unsigned int)hands.a << 24);
    const int hand1 = pInstance->GetPaperNodeID("Hand1");
    const int hand2 = pInstance->GetPaperNodeID("Hand2");
    if (hand1 >= 0) pPaper->SetNodeModifier(hand1, 0, 0.0f, 0.0f, 0.0f, colour);
    if (hand2 >= 0) pPaper->SetNodeModifier(hand2, 1, 0.0f, 0.0f, 0.0f, colour);
  }
  // The store puts the new shader on the club's mesh as its paper shader.
  EntityVisualsService::Instance().DressClub(ClubSkinNumber(details, m_uClub), m_pClub.Get());
}

// Steps through the clubs in a circle, the putter leading back to the driver. The refresh hides
// the club and starts "Breathe", so m_bClubChanged is raised for the next IdleStep to break in and
// show the new club at once.
void PlobPreview::ChangeClub(uint32_t selection, const PlobDetails& details) {
  m_uClub = (m_uClub + 1) % kNumClubs;
  FrontEndService::Instance().PlaySound(0);
  UpdatePlobInfo(selection, details);
  m_bClubChanged = true;
}

// Does nothing while an animation runs, so it chooses one per finished animation and not one per
// frame. A changed club is the exception and may interrupt.
void PlobPreview::IdleStep(uint32_t selection, bool bCursorOnDelete) {
  if (!m_pGolfer) return;
  if (m_pGolfer->GetCurrentAnim() != BaseMesh::kNoAnim && !m_bClubChanged) return;
  if (selection == kNewGolfer) {
    // Counts animations, not time. At zero the mood flips: LowHealth is played three times, then
    // Win 10 to 39 times before the next flip.
    if (--m_nCountdown <= 0) {
      const bool bWasOn = m_bToggle;
      m_bToggle = !m_bToggle;
      m_nCountdown = bWasOn ? (int32_t)(XApp::SSRLogicalRand() % 30) + 10 : 3;
    }
    if (m_bToggle)
      PlayOn(m_pGolfer.Get(), "LowHealth", 2.0f);
    else
      PlayOn(m_pGolfer.Get(), "Win", 1.0f);
    ShowClub(false);
    return;
  }
  if (bCursorOnDelete) {
    // Rolls again until the index differs from the last one. Indices are compared, not names, so 0
    // followed by 2 still plays "Noooo" twice.
    int32_t r = (int32_t)(XApp::SSRLogicalRand() & 7);
    while (r == c_nLastReaction) r = (int32_t)(XApp::SSRLogicalRand() & 7);
    c_nLastReaction = r;
    ShowClub(false);
    PlayOn(m_pGolfer.Get(), kPreviewReactions[r], 1.0f);
    return;
  }
  // Without a club change, 14 rolls in 100 give a fidget. Of the rest, 51 in 100 give a club idle
  // and the others "Breathe", which makes about 44 and 42 in 100 overall.
  const uint32_t r = XApp::SSRLogicalRand() % 100;
  if (r <= 13 && !m_bClubChanged) {
    PlayOn(m_pGolfer.Get(), kPreviewFidgets[r], 1.0f);
    ShowClub(false);
    return;
  }
  const uint32_t r2 = XApp::SSRLogicalRand() % 100;
  if (r2 <= 50 || m_bClubChanged) {
    const char* pIdle = kPreviewClubIdles[XApp::SSRLogicalRand() & 3];
    // Golfer and club get the same animation name at the same speed, so that the club follows the
    // hands.
    PlayOn(m_pGolfer.Get(), pIdle, 1.0f);
    PlayOn(m_pClub.Get(), pIdle, 1.0f);
    ShowClub(true);
    m_bClubChanged = false;
  } else {
    PlayOn(m_pGolfer.Get(), "Breathe", 1.0f);
    ShowClub(false);
  }
}

void PlobPreview::OverDelete() {
  PlayOn(m_pGolfer.Get(), "Attention", 1.0f);
  ShowClub(false);
}

// A resting ball waits for the golfer's sneeze to reach the window between kSneezeFrom and
// kSneezeTo; that call only sets speed and start time, and the ball moves from the next call on.
// It then slows, bounces off kBallWall and rolls back towards kBallRest.
void PlobPreview::GraphicUpdate(uint32_t now) {
  if (m_Layout.m_bWithModel) {
    if (m_fBallSpeed == 0.0f || !m_pBall) {
      if (m_pGolfer && m_nSneezeId >= 0 && m_pGolfer->GetCurrentAnim() == m_nSneezeId) {
        const float t = m_pGolfer->GetAnimTime();
        if (t > kSneezeFrom && t < kSneezeTo) {
          m_fBallSpeed = kSneezeSpeed;
          m_uBallMoveTime = now;
        }
      }
    } else {
      // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFFB to 5
      // is 10.
      const float dt = (float)(uint32_t)(now - m_uBallMoveTime) / 1000.0f;
      float& v = m_fBallSpeed;
      if (v > 0.0f) {
        m_fBallX += dt * v;
        v = v - 0.5f * v * dt;
        if (m_fBallX > kBallWall) {
          // The overshoot is mirrored, so a ball 2 beyond the wall ends 2 before it; a speed of 40
          // then becomes -39.
          m_fBallX = kBallWall - (m_fBallX - kBallWall);
          v = 1.0f - v;
        }
      } else if (v < 0.0f) {
        m_fBallX += dt * v;
        if (m_fBallX < kBallRest) {
          // Held at the resting place with speed 0, which lets the next sneeze launch it again.
          m_fBallX = kBallRest;
          v = 0.0f;
        } else {
          v = v - 2.1f * v * dt;
        }
      }
      // The turn follows the distance covered, a tenth of a radian per unit, and the minus sign
      // makes it turn the way it travels.
      m_fBallRoll += dt * v / -10.0f;
      m_uBallMoveTime = now;
      m_pBall->SetPosition(XVector3{m_fBallX, 38.0f, 0.0f}, true);
      m_pBall->SetOrientation(XVector3{0.0f, 0.0f, m_fBallRoll}, true);
    }
  }
  if (m_uFlashLeft != 0) {
    if (m_uFlashStep == 0) {
      // The first call only notes the time; without a starting point the whole clock value would
      // count as passed and end the flash at once.
      m_uFlashStep = now;
    } else {
      const uint32_t passed = now - m_uFlashStep;
      // Compared before subtracting, because the unsigned remainder would otherwise wrap to a huge
      // value.
      m_uFlashLeft = passed >= m_uFlashLeft ? 0 : m_uFlashLeft - passed;
      m_uFlashStep = now;
    }
    UpdateListColours();
  }
}

void PlobPreview::UpdateListColours() {
  m_ListColour = XColor4ub{255, 255, FlashBlue(m_uFlashLeft), 255};
  if (ScrolledMenu* pMenu = m_pInfoList ? m_pInfoList->pMenu() : nullptr) pMenu->SetListsColour(m_ListColour);
  if (!m_pPips) return;
  if (XColor4ub* pColours = m_pPips->EditSpriteColors())
    for (uint32_t k = 0; k < kNumPips; ++k) {
      // Alpha is left alone: it belongs to RedrawBar, which keeps each pip's fill level in it.
      pColours[k].r = m_ListColour.r;
      pColours[k].g = m_ListColour.g;
      pColours[k].b = m_ListColour.b;
    }
}

// The rest of the preview tests m_pBall before use, so it carries on without a ball.
void PlobPreview::ReleaseBall() { m_pBall = nullptr; }

// Drops the menu box only; the other pointers keep their values.
void PlobPreview::CleanUp() { m_pMenuBox = nullptr; }
