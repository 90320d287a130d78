/*
 * Shows the host's landscape set-up screen and turns its buttons into changes on the preview task.
 * Initialize clones the game's scheme and landscape reference, then builds the tool bars; the
 * buttons edit those clones and tell the LandscapeScreenWrapper which theme, seed, mask or race to
 * show. LogicUpdate keeps the button states in step with the landscape type and the pending work,
 * and starts the game itself when the deadline passes. StartGame sends the choices to the other
 * peers and pops the screen, and CleanUp makes the edited scheme the game's own.
 */
#include "screens/landscape/NewLandscapeScreen.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FocusHelper.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/LandscapeUtils.h"
#include "landscape/ThemeMan.h"
#include "online/api/ILobby.h"
#include "online/api/INetwork.h"
#include "online/api/INetworkedMatch.h"
#include "profile/UserProfileMan.h"
#include "screens/landscape/CustomLandscape.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "shell/api/IApplication.h"
#include "tasks/TaskMan.h"
#include "turns/GameKind.h"
#include "turns/GameLogic.h"
#include "turns/GameLogicService.h"
#include "widgets/FileSaveWindow.h"
#include "widgets/FileSelectionWindow.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/ImageMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(NewLandscapeScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7C2E90D4,
                      0x1A65, 0x4F3B, 0x8E27, 0xB14D6A09F3C2);
ZYM_INTERFACE_MAP(NewLandscapeScreen, ZYM_INTERFACE(IXSerializable));

// Indexed by theme number, giving the frame of the theme button. Its length must stay equal to
// that of bThemeOk below.
const std::array<uint8_t, NewLandscapeScreen::kNumThemes> NewLandscapeScreen::kFrameNo = {
    0, 1, 2, 3, 4, 5, 5, 33, 34, 32, 37, 35, 36, 0, 0, 0, 0};
// NextTheme skips the false entries: number 6 and the last four.
const std::array<bool, NewLandscapeScreen::kNumThemes> NewLandscapeScreen::bThemeOk = {
    true, true, true, true, true, true, false, true, true, true, true, true, true, false, false, false, false};
// Maps a row of the race list to a race number. Row 0 is race 4, shown with the text key
// "Text.Land.Race5". The list and the selection must both go through this table or the wrong race
// would load.
const std::array<uint8_t, NewLandscapeScreen::kNumRaces> NewLandscapeScreen::g_uRopeRaceFannyOrder = {4, 6, 5, 0, 9,
                                                                                                      7, 8, 2, 1, 3};
// Each press moves one place along a cycle and wraps after the fourth value. The starting places
// are set in Initialize.
const std::array<uint8_t, 4> NewLandscapeScreen::kBarrelCycle = {0, 2, 4, 6};
const std::array<uint8_t, 4> NewLandscapeScreen::kMineCycle = {0, 3, 5, 8};
const std::array<uint8_t, 4> NewLandscapeScreen::kObjectCycle = {0, 1, 5, 10};
// The main buttons' keys come first, in button order, followed by the second tool bar's;
// SetToolTipTextAux depends on that split.
const std::array<const char*, NewLandscapeScreen::kNumToolTips> NewLandscapeScreen::kToolTipKeys = {
    "Text.LandGen.Theme",
    "Text.LandGen.Gen",
    "Text.LandGen.Mask",
    "Text.LandGen.Select",
    "Text.LandGen.Load",
    "Text.LandGen.Save",
    "Text.LandGen.Start",
    "FEText.Exit",
    "FEText.WaterUp",
    "FEText.WaterDown",
    "FEText.LE.SetNumBarrels",
    "FEText.LE.SetNumMines",
    "FEText.LE.SetNumLandObjects"};

// The working landscape reference is static so that the preview task can make it current without
// knowing the screen object.
ZymPtr<LandRefData> NewLandscapeScreen::c_pLandRef;
bool NewLandscapeScreen::c_bIsUsingCustomLandscape = false;
// Raised just around one call in TogglePlacedObjects, where it forces a rebuild although the seed
// has not changed.
bool NewLandscapeScreen::c_bChangingNumObjects = false;
uint32_t NewLandscapeScreen::g_auto_complete = NewLandscapeScreen::kNever;

namespace {

// The buttons' frames in "iconspc03".
constexpr std::array<uint32_t, NewLandscapeScreen::kNumButtons> kButtonFrames = {0, 6, 12, 19, 8, 9, 10, 27};
// In the order of the second tool bar: water up, water down, barrels, mines, objects.
constexpr std::array<uint32_t, NewLandscapeScreen::kNumAuxButtons> kAuxFrames = {40, 44, 24, 22, 38};
constexpr uint32_t kRaceSelectFrame = 18;
constexpr float kItemSize = 15.0f;
constexpr float kListTextSize = 15.0f;
constexpr uint32_t kSetUpRopeRaceType = 2;
constexpr uint32_t kSetUpPracticeRange = 7;
constexpr uint8_t kTipPanelScene = 21;
constexpr uint8_t kTipTextScene = 18;
constexpr uint8_t kCountScene = 25;
const XVector3 kTipPanelScale = {35.0f, 38.0f, 1.0f};
const XVector3 kTipPanelShift = {18.0f, -20.0f, 0.0f};
const XVector3 kTipTextPosition = {240.0f, 24.0f, 0.0f};
const XVector3 kTipTextScale = {12.0f, 12.0f, 0.0f};
const XVector3 kCountScale = {9.0f, 9.0f, 0.0f};
// Mines, barrels, placed objects.
const std::array<XVector3, 3> kCountPositions = {XVector3{448.0f, 60.0f, 0.0f}, XVector3{448.0f, 87.0f, 0.0f},
                                                 XVector3{448.0f, 26.0f, 0.0f}};

LandscapeScreenWrapper* Wrapper() { return LandscapeScreenWrapper::c_pTheInstance; }

uint32_t SetUpLandscapeType() {
  const LandRefData* p = CommonGameData::c_pTheInstance ? CommonGameData::GetLandRefData() : nullptr;
  return p ? uint32_t(p->GetLandscapeType()) : uint32_t(kLandRefType_ElectRand);
}

bool IsRandom() { return CommonGameData::c_pTheInstance && CommonGameData::IsLandscapeRandom(); }

template <class T>
T* FindWindow(BaseWindow* pRoot, const char* pId) {
  // Null comes back both for a missing window and for one of another type, so a changed layout
  // shows up as a null pointer, which the users of these pointers test for.
  return pRoot ? dynamic_cast<T*>(pRoot->FindChild(pId)) : nullptr;
}

// The grid menu of the framed tool bar of the identifier.
GridMenu* ToolBar(BaseWindow* pRoot, const char* pId) {
  GridBox* pBox = FindWindow<GridBox>(pRoot, pId);
  if (!pBox) return nullptr;
  pBox->SetFrameTransparent(true);
  return pBox->GetMenu();
}

void SetTextString(IXResourceInstance* p, const char* pText) {
  // The resource type is checked first because the cast below it does no checking of its own.
  if (p && p->GetResourceType() == kResourceDescriptorType_Text) static_cast<XTextInstance*>(p)->SetAsciiString(pText);
}

}  // namespace

NewLandscapeScreen::NewLandscapeScreen() { m_iLayoutFile = kLayoutFileIndex; }

NewLandscapeScreen::~NewLandscapeScreen() {
  // Covers a screen destroyed without CleanUp. CleanUp drops m_bLocked after leaving, so the lock
  // is not left twice.
  if (m_bLocked) g_Network->LeaveMatchLock();
}

// ---- Push -------------------------------------------------------------------

void NewLandscapeScreen::ScreenStackPush() {
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("NewLandscapeScreen: no front end to push the set-up on\n");
    return;
  }
  pMan->ScreenStackPush(NewScreenDescriptor<NewLandscapeScreen>("NewLandscape", [](NewLandscapeScreen&) {}));
}

void NewLandscapeScreen::MakeLandRefCurrent() {
  if (!c_pLandRef || !CommonGameData::c_pTheInstance) return;
  CommonGameData::SetLandRefData(c_pLandRef.Get());
  // The pointer is read back after the hand-over, so later edits through c_pLandRef reach the
  // object that the game data now gives out.
  c_pLandRef = CommonGameData::GetLandRefDataZymPtr();
}

// ---- Pure steps -------------------------------------------------------------

uint8_t NewLandscapeScreen::NextTheme(uint8_t theme) {
  // Walks forward with wrap-around until an allowed theme turns up: 5 goes to 7, because 6 is not
  // allowed, and 12 passes the last four and returns to 0. If none were allowed, the theme would
  // come back unchanged.
  uint32_t t = theme;
  for (uint32_t i = 0; i < kNumThemes; ++i) {
    t = (t + 1) % kNumThemes;
    if (bThemeOk[t]) return uint8_t(t);
  }
  return theme;
}

uint8_t NewLandscapeScreen::NextMask(uint8_t mask, uint32_t currentTheme) {
  // The Hell theme has one mask fewer, so its cycle is 0 to 4 and the others run 0 to 5. A mask of
  // 5 left from another theme also goes to 0.
  const uint8_t last = currentTheme == kThemeHell ? 4 : 5;
  return mask >= last ? 0 : uint8_t(mask + 1);
}

float NewLandscapeScreen::RaiseWater(float level) {
  // A level at or above the maximum is returned as it is, and so is a NaN, because the comparison
  // is negated. The last step is clamped, so it may be shorter than kWaterStep.
  if (!(level < kMaxWater)) return level;
  level += kWaterStep;
  return level > kMaxWater ? kMaxWater : level;
}

float NewLandscapeScreen::LowerWater(float level) {
  // The mirror of RaiseWater: a level at or below zero stays as it is and the last step stops at
  // 0.
  if (!(level > 0.0f)) return level;
  level -= kWaterStep;
  return level < 0.0f ? 0.0f : level;
}

uint8_t NewLandscapeScreen::StepCount(uint32_t& counter, const std::array<uint8_t, 4>& cycle) {
  // The counter moves before the lookup, so it names the value now in use. A counter of 2 on the
  // barrel cycle becomes 3 and returns 6; the next press wraps to 0 and returns 0.
  counter = (counter + 1) % 4;
  return cycle[counter];
}

// ---- Helpers ----------------------------------------------------------------

bool NewLandscapeScreen::IsRopeRace() const {
  return CommonGameData::c_pTheInstance && CommonGameData::GetGameType() == kSetUpRopeRaceType;
}

bool NewLandscapeScreen::IsPracticeRange() const {
  return CommonGameData::c_pTheInstance && GameKind::SinglePlayerMode() == kSetUpPracticeRange;
}

// A forced ranked match leaves the second tool bar unbuilt and its buttons untouched.
bool NewLandscapeScreen::IsRankedForced() const { return std::strcmp(g_pszForceMatchType, "RANKED") == 0; }

ZymPtr<IXResourceInstance> NewLandscapeScreen::MakeInstance(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> p;
  // A failed call and a null result are treated alike: one warning and a null pointer, which the
  // callers check before using the instance.
  if (GRM::CreateInstance(pName, p, scene, false) < 0 || !p) {
    g_PlobsVAZ_LogContext.Warning().PrintF("NewLandscapeScreen: no resource \"%s\"\n", pName);
    return nullptr;
  }
  return p;
}

void NewLandscapeScreen::EnableButton(uint32_t button, bool bEnable) {
  BaseMenuItem* p = m_pTools ? m_pTools->GetItem(button) : nullptr;
  if (!p) return;
  if (bEnable)
    p->Enable();
  else
    p->Disable();
}

void NewLandscapeScreen::EnableAuxButton(uint32_t button, bool bEnable) {
  // Returns before the item lookup, since PopulateToolBar adds no items to this bar in a forced
  // ranked match.
  if (IsRankedForced()) return;
  BaseMenuItem* p = m_pAuxTools ? m_pAuxTools->GetItem(button) : nullptr;
  if (!p) return;
  if (bEnable)
    p->Enable();
  else
    p->Disable();
}

bool NewLandscapeScreen::IsButtonEnabled(uint32_t button) const {
  const BaseMenuItem* p = m_pTools ? m_pTools->GetItem(button) : nullptr;
  return p && p->IsEnabled();
}

bool NewLandscapeScreen::IsAuxButtonEnabled(uint32_t button) const {
  const BaseMenuItem* p = m_pAuxTools ? m_pAuxTools->GetItem(button) : nullptr;
  return p && p->IsEnabled();
}

void NewLandscapeScreen::SetButtonFrame(uint32_t button, uint32_t frame) {
  // The cast yields null for a missing bar, a missing item or an item that is not an image, and
  // the call then does nothing.
  if (auto* p = dynamic_cast<ImageMenuItem*>(m_pTools ? m_pTools->GetItem(button) : nullptr)) p->SetFrame(frame);
}

uint32_t NewLandscapeScreen::GetButtonFrame(uint32_t button) const {
  const auto* p = dynamic_cast<const ImageMenuItem*>(m_pTools ? m_pTools->GetItem(button) : nullptr);
  return p ? p->GetFrame() : 0;
}

void NewLandscapeScreen::ShowCounts(bool bShow) {
  for (const auto& p : m_pCountTexts)
    if (p) p->SetVisibility(bShow);
}

void NewLandscapeScreen::UpdateCounts() {
  // The order mines, barrels, objects must match kCountPositions, since both are used with the
  // same index.
  const uint32_t values[3] = {m_pScheme ? m_pScheme->GetNumMines() : 0u, m_pScheme ? m_pScheme->GetNumBarrels() : 0u,
                              c_pLandRef ? c_pLandRef->GetNumPlacedObjects() : 0u};
  for (uint32_t i = 0; i < 3; ++i) {
    char text[16];
    std::snprintf(text, sizeof(text), "%u", values[i]);
    SetTextString(m_pCountTexts[i].Get(), text);
  }
}

void NewLandscapeScreen::ShowHighlight(bool bMain, bool bVisible) {
  XSpriteSetInstance* p = bMain ? m_pHighlight.Get() : m_pHighlightAux.Get();
  if (p) p->SetVisibility(bVisible);
}

// ---- Opening ----------------------------------------------------------------

void NewLandscapeScreen::Initialize() {
  // Taken before anything else and noted in m_bLocked, so that either CleanUp or the destructor
  // gives it back.
  g_Network->EnterMatchLock();
  m_bLocked = true;
  BaseScreen::Initialize();

  ZymPtr<IXResourceInstance> pHighlight = MakeInstance("iconshighlight", kCountScene);
  // The instance is kept just when it is a sprite set; otherwise the highlight stays null and
  // ShowHighlight skips it.
  if (pHighlight && pHighlight->GetResourceType() == kResourceDescriptorType_SpriteSet)
    m_pHighlight = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pHighlight.Get()));
  ZymPtr<IXResourceInstance> pHighlightAux = MakeInstance("iconshighlight", kCountScene);
  if (pHighlightAux && pHighlightAux->GetResourceType() == kResourceDescriptorType_SpriteSet)
    m_pHighlightAux = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pHighlightAux.Get()));
  m_pToolTipPanel = MakeInstance("BlackBorder", kTipPanelScene);
  if (m_pToolTipPanel) {
    const XVector3 centre = g_App->GetHudCentre();
    m_pToolTipPanel->SetScale(kTipPanelScale, false);
    m_pToolTipPanel->SetPosition(
        XVector3{centre.x + kTipPanelShift.x, centre.y + kTipPanelShift.y, centre.z + kTipPanelShift.z}, false);
    m_pToolTipPanel->SetVisibility(false);
  }
  m_pToolTipText = MakeInstance("Font", kTipTextScene);
  if (m_pToolTipText) {
    m_pToolTipText->SetPosition(kTipTextPosition, false);
    m_pToolTipText->SetScale(kTipTextScale, false);
    m_pToolTipText->SetVisibility(false);
  }

  BaseWindow* pRoot = GetRootWindow();
  m_pTools = ToolBar(pRoot, "Tools");
  m_pAuxTools = ToolBar(pRoot, "AuxTools");
  m_pFileList = FindWindow<ListBox>(pRoot, "FileList");
  if (!m_pTools) g_PlobsVAZ_LogContext.Error().PrintF("NewLandscapeScreen: the layout has no tool bar \"Tools\"\n");

  // It is the first round when no slot has a tally yet. This decides whether the tool bar has an
  // Exit button and whether Exit returns to the front end or opens the home menu.
  m_bFirstRound = true;
  GameLogicService& logic = GameLogicService::Instance();
  for (uint32_t slot = 0; slot < GameLogic::kNumSlots; ++slot)
    for (uint32_t word = 0; word < GameLogic::kTallyWords; ++word)
      if (logic.GetTally(slot, word) != 0) m_bFirstRound = false;
  if (!g_Network->IsMatchActive() && m_pTools) m_pTools->SetCallbackOnCircle(FE::Bind(&NewLandscapeScreen::Exit, this));

  // Starting places in the cycles. The first press therefore gives 8 mines, 6 barrels and 0
  // objects.
  m_uMinesCounter = 2;
  m_uBarrelsCounter = 2;
  m_uObjectsCounter = 3;
  if (!BackdropService::Instance().GetWaterLevel(m_fWaterLevel)) m_fWaterLevel = kStartWater;
  if (CommonGameData::c_pTheInstance) {
    // The buttons work on a clone, so the game's scheme stays as it was until CleanUp hands the
    // clone over.
    if (const SchemeData* pScheme = CommonGameData::GetScheme())
      m_pScheme = ZymPtr<SchemeData>(static_cast<SchemeData*>(pScheme->CreateClone()));
    if (const LandRefData* pRef = CommonGameData::GetLandRefData()) {
      c_pLandRef = ZymPtr<LandRefData>(static_cast<LandRefData*>(pRef->CreateClone()));
      // The clone becomes current right away, because the type checks here and in the preview task
      // read the landscape reference from the game data.
      MakeLandRefCurrent();
    }
  }

  for (uint32_t i = 0; i < 3; ++i) {
    m_pCountTexts[i] = MakeInstance("Font", kCountScene);
    if (!m_pCountTexts[i]) continue;
    m_pCountTexts[i]->SetPosition(kCountPositions[i], false);
    m_pCountTexts[i]->SetScale(kCountScale, false);
    // The counts matter for random landscapes alone, so they start hidden for the others.
    m_pCountTexts[i]->SetVisibility(IsRandom());
  }
  if (m_pScheme) {
    m_pScheme->SetNumMines(kStartMines);
    m_pScheme->SetNumBarrels(kStartBarrels);
  }
  if (c_pLandRef) c_pLandRef->SetNumPlacedObjects(kStartObjects);
  UpdateCounts();

  // The keys are copied into the object so that a rope race can replace three of them without
  // touching the shared table.
  m_ToolTipKeys = kToolTipKeys;
  if (IsRopeRace()) {
    m_ToolTipKeys[kGenerate] = "Text.LandGen.Gen.Race";
    m_ToolTipKeys[kMask] = "Text.LandGen.Mask.Race";
    m_ToolTipKeys[kSelect] = "Text.LandGen.Select.Race";
  }

  // Needs the tool bars, the first-round flag and the working references from above. The mask
  // frame set further down needs the items that this call creates.
  PopulateToolBar();
  if (m_pFileList) m_pFileList->SetVisible(false);

  if (const LandscapeScreenWrapper* pWrapper = Wrapper()) SetButtonFrame(kMask, kMaskFrame + pWrapper->GetMask());
  // The screen opens at kStartWater whatever level was read earlier, and the backdrop is set to
  // match.
  m_fWaterLevel = kStartWater;
  BackdropService::Instance().SetWaterLevel(kStartWater);
}

void NewLandscapeScreen::PopulateToolBar() {
  // The rules below run from general to special and later assignments overwrite earlier ones, so
  // their order matters. With kLandRefType_MaskChooseTheme, for example, the loop turns Exit off
  // and the offline branch turns it back on.
  std::array<bool, kNumButtons> disabled{};
  const uint32_t type = SetUpLandscapeType();
  const bool bRace = IsRopeRace();
  const bool bPractice = IsPracticeRange();
  const bool bNet = g_Network->IsMatchActive();
  if (type == kLandRefType_MaskChooseTheme) {
    for (uint32_t i = kGenerate; i < kNumButtons; ++i) disabled[i] = true;
    // A rope race can still offer another course under this type, so generating, selecting and
    // loading are opened again.
    if (bRace) disabled[kGenerate] = disabled[kSelect] = disabled[kLoad] = false;
  }
  if (type == kLandRefType_ZippedQap || type == kLandRefType_ImageFull) disabled[kSave] = true;
  disabled[kMask] = bRace;
  disabled[kSelect] = bPractice;
  // In the practice range the player may change the theme, start or leave; everything from
  // Generate to Save is closed.
  if (bPractice) {
    disabled[kTheme] = false;
    for (uint32_t i = kGenerate; i <= kSave; ++i) disabled[i] = true;
    disabled[kStart] = disabled[kExit] = false;
  }
  if (bNet) {
    // In a networked match the selection list serves rope races alone, and saving and leaving are
    // closed.
    disabled[kSelect] = !bRace;
    if (g_Network->GetSteamGameStyle() == 0) disabled[kLoad] = true;
    disabled[kSave] = disabled[kExit] = true;
  } else {
    disabled[kExit] = false;
  }
  // Start begins open in each case; on the host LogicUpdate then closes it while the preview is
  // not ready.
  disabled[kStart] = false;

  if (m_pTools) {
    // The old items go first, so filling the bar again does not double the buttons.
    m_pTools->ClearItems();
    ZymPtr<IXResourceInstance> pIcons = MakeInstance("iconspc03", m_pTools->GetLayer());
    if (pIcons && pIcons->GetResourceType() == kResourceDescriptorType_SpriteSet) {
      m_pIcons = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pIcons.Get()));
      ImageMenuItem::SetupSpriteSet(m_pIcons, kNumButtons, 4, 15, 64u, 0.0f);
    }
    // Indexed by button number like kButtonFrames and the tool tip keys; a new button must take
    // the same place in all three.
    const std::array<void (NewLandscapeScreen::*)(), kNumButtons> actions = {
        &NewLandscapeScreen::IncrementTheme,
        &NewLandscapeScreen::GenerateLandscape,
        &NewLandscapeScreen::SetMask,
        &NewLandscapeScreen::FileSelect,
        &NewLandscapeScreen::PopulateLoadLandscapes,
        &NewLandscapeScreen::PopulateSaveLandscape,
        &NewLandscapeScreen::StartGame,
        &NewLandscapeScreen::Exit};
    // Exit is the last entry, so counting one fewer leaves it out after the first round.
    const uint32_t count = m_bFirstRound ? kNumButtons : kNumButtons - 1;
    for (uint32_t i = 0; i < count && m_pIcons; ++i) {
      uint32_t frame = kButtonFrames[i];
      if (i == kSelect && bRace) frame = kRaceSelectFrame;
      ImageMenuItem* pItem = m_pTools->AddImageItem("", "", m_pIcons, i, frame, XVector2f{kItemSize, kItemSize},
                                                    FE::Bind(actions[i], this));
      if (!pItem) continue;
      // The index is bound into the callback, so moving the cursor over an item shows that item's
      // own tip.
      pItem->SetCallbackOnCursorOver(FE::Bind(&NewLandscapeScreen::SetToolTipText, this, i));
      if (disabled[i]) {
        pItem->Disable();
        if (g_NetworkedMatch->IsNetworkModeUp()) pItem->SetDefButtonText(XString("Net.Unavail"));
      }
    }
    m_pTools->SetCursor(0);
    SetCursor(m_pTools);
  }
  // The remainder keeps the lookup inside the table whatever number the preview task holds.
  if (const LandscapeScreenWrapper* pWrapper = Wrapper())
    SetButtonFrame(kTheme, kFrameNo[pWrapper->GetWantedTheme() % kNumThemes]);
  // Overrules the array above: mask shapes apply to random landscapes, and not when the type
  // already fixes the mask.
  EnableButton(kMask, IsRandom() && type != kLandRefType_MaskChooseTheme);

  if (IsRankedForced()) return;
  // A rope race gets no second tool bar items, as its course comes from a script together with its
  // water level.
  if (!bRace && m_pAuxTools) {
    m_pAuxTools->ClearItems();
    ZymPtr<IXResourceInstance> pIcons = MakeInstance("iconspc03", m_pAuxTools->GetLayer());
    if (pIcons && pIcons->GetResourceType() == kResourceDescriptorType_SpriteSet) {
      m_pIconsAux = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pIcons.Get()));
      ImageMenuItem::SetupSpriteSet(m_pIconsAux, kNumAuxButtons, 4, 15, 64u, 0.25f);
    }
    const std::array<void (NewLandscapeScreen::*)(), kNumAuxButtons> actions = {
        &NewLandscapeScreen::IncreaseWaterLevel, &NewLandscapeScreen::DecreaseWaterLevel,
        &NewLandscapeScreen::ToggleBarrels, &NewLandscapeScreen::ToggleMines, &NewLandscapeScreen::TogglePlacedObjects};
    for (uint32_t i = 0; i < kNumAuxButtons && m_pIconsAux; ++i) {
      ImageMenuItem* pItem = m_pAuxTools->AddImageItem("", "", m_pIconsAux, i, kAuxFrames[i],
                                                       XVector2f{kItemSize, kItemSize}, FE::Bind(actions[i], this));
      if (pItem) pItem->SetCallbackOnCursorOver(FE::Bind(&NewLandscapeScreen::SetToolTipTextAux, this, i));
    }
  }
  RandomLandAuxButtons(IsRandom());
  // In the practice range the player sees the counts but cannot change them. RandomLandAuxButtons
  // has just hidden the texts, so showing them has to come after it.
  if (bPractice) {
    for (uint32_t i = 0; i < kNumAuxButtons; ++i) EnableAuxButton(i, false);
    ShowCounts(true);
  }
}

void NewLandscapeScreen::RandomLandAuxButtons(bool bEnable) {
  if (IsRopeRace()) return;
  // These two cases overrule the caller, so passing true cannot open the count buttons there. The
  // water buttons are left alone by this method.
  if (SetUpLandscapeType() == kLandRefType_MaskChooseTheme || IsPracticeRange()) bEnable = false;
  ShowCounts(bEnable);
  EnableAuxButton(kBarrels, bEnable);
  EnableAuxButton(kMines, bEnable);
  EnableAuxButton(kObjects, bEnable);
}

// ---- Buttons ----------------------------------------------------------------

void NewLandscapeScreen::IncrementTheme() {
  c_bIsUsingCustomLandscape = false;
  if (!IsRopeRace() && !IsPracticeRange()) EnableAuxButton(kObjects, true);
  // Lets the deadline in LogicUpdate start the game; sending a loaded landscape to the members
  // turns this off.
  m_bAutoStart = true;
  // Choosing a theme leaves a landscape picked from a list or file and goes back to a random one.
  // The game data and the working reference are both changed so that they agree.
  if (CommonGameData::c_pTheInstance && SetUpLandscapeType() != kLandRefType_MaskChooseTheme)
    CommonGameData::SetLandscapeType(kLandRefType_ElectRand);
  if (c_pLandRef && SetUpLandscapeType() != kLandRefType_MaskChooseTheme)
    c_pLandRef->SetLandscapeType(kLandRefType_ElectRand);
  LandscapeScreenWrapper* pWrapper = Wrapper();
  if (!pWrapper) return;
  pWrapper->SetWantedTheme(NextTheme(pWrapper->GetWantedTheme()));
  // The theme is not applied here. The preview task waits until the presses stop, and setting the
  // counter to 0 restarts that wait.
  pWrapper->SetThemeCounter(0);
  SetButtonFrame(kTheme, kFrameNo[pWrapper->GetWantedTheme() % kNumThemes]);
}

void NewLandscapeScreen::GenerateLandscape() {
  c_bIsUsingCustomLandscape = false;
  if (!IsRopeRace() && !IsPracticeRange()) EnableAuxButton(kObjects, true);
  m_bAutoStart = true;
  if (!IsRandom() && !IsRopeRace() && c_pLandRef && !IsPracticeRange()) {
    // Made current before the type is edited, so that the change lands in the object the game data
    // uses.
    MakeLandRefCurrent();
    c_pLandRef->SetLandscapeType(kLandRefType_ElectRand);
  }
  LandscapeScreenWrapper* pWrapper = Wrapper();
  if (!pWrapper) return;
  if (IsRopeRace()) {
    // Any race may come up, including the one on show; LoadRopeRace then just refreshes it.
    pWrapper->LoadRopeRace(uint8_t(XApp::SSRLogicalRand() % kNumRaces));
  } else {
    // The clock is brought below the seed limit and its low three bits are cleared for the mask. A
    // clock of 1234567 gives 1234560, and with mask 4 the generator receives 1234564.
    const uint32_t seed = (ZymGetSystemTime() % LandscapeScreenWrapper::kMaxSeed) & ~7u;
    pWrapper->SetSeed(seed);
    if (CommonGameData::c_pTheInstance && CommonGameData::GetTheme() == kThemeArmageddon) {
      // kThemeArmageddon is replaced by the arctic theme, and GenerateLandscapeFromSeed below
      // applies that at once through UpdateTheme, without the usual delay.
      pWrapper->SetWantedTheme(kThemeArctic);
      pWrapper->SetThemeCounter(0);
      SetButtonFrame(kTheme, kFrameNo[kThemeArctic]);
    }
    pWrapper->GenerateLandscapeFromSeed(seed | pWrapper->GetMask());
  }
  pWrapper->ResetCamera();
  EnableButton(kMask, SetUpLandscapeType() != kLandRefType_MaskChooseTheme);
  RandomLandAuxButtons(true);
}

void NewLandscapeScreen::SetMask() {
  LandscapeScreenWrapper* pWrapper = Wrapper();
  if (!pWrapper) return;
  // The limit depends on the theme that is current now, not on one still waiting to be applied.
  pWrapper->SetMask(NextMask(pWrapper->GetMask(), ThemeMan::GetTheme()));
  SetButtonFrame(kMask, kMaskFrame + pWrapper->GetMask());
  // Takes a new seed as well, so pressing the mask button changes both the mask and the details of
  // the landscape.
  GenerateLandscape();
}

void NewLandscapeScreen::FileSelect() {
  c_bIsUsingCustomLandscape = false;
  if (!m_pFileList) return;
  // The same button opens and closes the list, and the list's circle callback also comes here. The
  // cursor must follow in both directions, or the input would stay on a hidden list.
  if (m_pFileList->IsVisible()) {
    m_pFileList->SetVisible(false);
    SetCursor(m_pTools);
    return;
  }
  PopulateUnlockedLandscapes();
  m_pFileList->SetVisible(true);
  SetCursor(m_pFileList);
}

void NewLandscapeScreen::PopulateUnlockedLandscapes() {
  if (IsFileDialogOpen() || !m_pFileList) return;
  ScrolledMenu* pMenu = m_pFileList->pMenu();
  if (!pMenu) return;
  m_pFileList->SetCallbackOnCircle(FE::Bind(&NewLandscapeScreen::FileSelect, this));
  pMenu->ClearItems();
  char key[48];
  if (IsRopeRace()) {
    for (uint32_t i = 0; i < kNumRaces; ++i) {
      // Race names count from 1, hence the added one, while the table holds numbers from 0.
      std::snprintf(key, sizeof(key), "Text.Land.Race%d", int(g_uRopeRaceFannyOrder[i]) + 1);
      pMenu->AddTextItem("q", key, kListTextSize, FE::Bind(&NewLandscapeScreen::SelectedFile, this));
    }
  } else {
    for (uint32_t i = 0; i < kNumUnlocks; ++i) {
      std::snprintf(key, sizeof(key), "Text.Land.Unlock%u", i + 1);
      TextMenuItem* pItem =
          pMenu->AddTextItem("q", key, kListTextSize, FE::Bind(&NewLandscapeScreen::SelectedFile, this));
      // Locked landscapes stay in the list but cannot be chosen. Leaving them out would shift the
      // rows, and SelectedFile builds the file name from the row number.
      if (pItem && !UserProfileMan::GetIsUnlocked(kFirstUnlockId + i)) pItem->Disable();
    }
  }
}

void NewLandscapeScreen::SelectedFile() {
  if (!m_pFileList || !m_pFileList->pMenu()) return;
  const uint32_t i = m_pFileList->pMenu()->GetCursor();
  LandscapeScreenWrapper* pWrapper = Wrapper();
  if (IsRopeRace()) {
    // Reads the same table that filled the list, so the row the player sees is the race that
    // loads.
    if (pWrapper && i < kNumRaces) pWrapper->LoadRopeRace(g_uRopeRaceFannyOrder[i]);
  } else if (i < kNumUnlocks) {
    GameFlowService::Instance().ShowLoadingIcon(2);
    if (CommonGameData::c_pTheInstance) {
      if (LandRefData* pRef = CommonGameData::GetLandRefData()) {
        char name[16];
        // Row 2 gives "Unlock3". The name, the cavern value and the type must be in the reference
        // before LoadLevel below is called.
        std::snprintf(name, sizeof(name), "Unlock%u", i + 1);
        pRef->SetLandscapeFile(XString(name));
        pRef->SetCavernLandscape(2);
        pRef->SetLandscapeType(kLandRefType_ImageFull);
      }
    }
    ThemeMan::SetTheme(kThemeArmageddon);
    LandscapeService::Instance().LoadThemeResources(1);
    if (LandscapeService* pLand = LandscapeService::Running()) pLand->LoadLevel();
    GameFlowService::Instance().HideLoadingIcon();
    if (pWrapper) pWrapper->SetCameraForLandscape();
  }
  m_pFileList->SetVisible(false);
  SetCursor(m_pTools);
  // The chosen landscape is a fixed one, so the mask and count buttons close until a random one is
  // generated again.
  EnableButton(kMask, false);
  RandomLandAuxButtons(false);
}

void NewLandscapeScreen::PopulateLoadLandscapes() {
  if (IsFileDialogOpen() || (m_pFileList && m_pFileList->IsVisible())) return;
  // The highlight marks the tool bar's cursor, which the file window takes over. It comes back on
  // the failure path here or in the cancel callback.
  ShowHighlight(true, false);
  const bool bFlag = !g_Network->IsMatchActive() && m_pScheme && m_pScheme->GetGameType() != 0;
  m_pSelectWindow = FileSelectionWindow::Create(this, bFlag);
  if (!m_pSelectWindow) {
    ShowHighlight(true, true);
    return;
  }
  m_pSelectWindow->SetSelectionCallback(&LandscapeSelectedCallback);
  m_pSelectWindow->SetCancelCallback(&LandscapeCancelledCallback);
  // The pad and the pointer choose in the window's list while it is open.
  if (m_pSelectWindow->GetListBox()) SetCursor(m_pSelectWindow->GetListBox());
}

void NewLandscapeScreen::PopulateSaveLandscape() {
  if (IsFileDialogOpen()) return;
  ShowHighlight(true, false);
  m_pSaveWindow = FileSaveWindow::CreateSave(this);
  // If the window cannot be made, the highlight is restored and the cursor has not moved yet, so
  // the tool bar goes on working.
  if (!m_pSaveWindow) {
    ShowHighlight(true, true);
    return;
  }
  m_pSaveWindow->SetSavedCallback(&LandscapeSavedCallback);
  m_pSaveWindow->SetCancelCallback(&LandscapeCancelledCallback);
  if (m_pSaveWindow->GetListBox()) SetCursor(m_pSaveWindow->GetListBox());
}

void NewLandscapeScreen::LandscapeSelectedCallback(BaseScreen* pScreen, const char* pName) {
  // The window offers the files by their names, extension included. A
  // name without one ("<name>.lds" alone) would read the received
  // landscape instead: refused.
  auto* p = dynamic_cast<NewLandscapeScreen*>(pScreen);
  if (!p) return;
  // A null name is turned into an empty one first and then meets the same refusal.
  const XString name = FileSelectionWindow::StripExtension(XString(pName ? pName : ""));
  if (name.IsEmpty()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("NewLandscapeScreen: no landscape file name chosen\n");
    return;
  }
  p->LoadLandscape(name);
}

void NewLandscapeScreen::LandscapeSavedCallback(BaseScreen* pScreen, const char* pName) {
  if (auto* p = dynamic_cast<NewLandscapeScreen*>(pScreen)) p->SaveLandscape(pName);
}

void NewLandscapeScreen::LandscapeCancelledCallback(BaseScreen* pScreen) {
  // The focus is released before the screen is checked, so it happens even when the screen is of
  // another type.
  if (FrontEndService::Running()) WindowsService::Instance().FocusOn(nullptr, false);
  auto* p = dynamic_cast<NewLandscapeScreen*>(pScreen);
  if (!p) return;
  p->m_pSelectWindow = nullptr;
  p->m_pSaveWindow = nullptr;
  // The window took the cursor and the highlight with it: both go back to
  // the tool bar, or the screen would take no more input.
  if (p->m_pTools) p->SetCursor(p->m_pTools);
  p->ShowHighlight(true, true);
}

bool NewLandscapeScreen::SaveLandscape(const char* pName) {
  // The name is checked before anything is composed, and a refused name writes no file.
  if (!LandscapeUtils::IsSaveName(pName)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("NewLandscapeScreen: refused the landscape file name \"%s\"\n",
                                           pName ? pName : "");
    return false;
  }
  LandscapeService* pLand = LandscapeService::Running();
  std::vector<uint8_t> blob;
  // The water the player sees: the water manager's level (a loaded file
  // sets it too), else the last level set here.
  float water = m_fWaterLevel;
  BackdropService::Instance().GetWaterLevel(water);
  // The negated test sends a NaN to 0 along with negative levels. After the cap the cast below
  // drops the fraction, so 42.9 is stored as 42.
  if (!(water >= 0.0f)) water = 0.0f;
  if (water > kMaxWater) water = kMaxWater;
  if (!pLand || !pLand->ComposeBlob((int16_t)water, blob)) return false;
  return LandscapeUtils::SavePC(pName, blob.data(), (uint32_t)blob.size());
}

void NewLandscapeScreen::LoadLandscape(const XString& name) {
  if (!IsRopeRace() && !IsPracticeRange()) EnableAuxButton(kObjects, true);
  const bool bRace = IsRopeRace();
  void* pCopy = nullptr;
  uint32_t size = 0;
  // Just the peer that owns the session in a networked match needs the raw bytes, so a copy is
  // requested for it alone.
  const bool bHostNet = g_Network->IsMatchActive() && g_NetworkedMatch->IsSessionLocal();
  if (LandscapeService* pLand = LandscapeService::Running())
    pLand->LoadLandscapeCurrentFile(true, bRace ? 2u : 0u, name, bHostNet ? &pCopy : nullptr,
                                    bHostNet ? &size : nullptr);
  if (LandscapeScreenWrapper* pWrapper = Wrapper()) {
    // Hands the rest to the preview task: UpdateLoading waits for the load to end and then applies
    // the theme.
    pWrapper->SetLoading(true);
    // Forgetting the race makes LoadRopeRace treat the next choice as new, so even the same course
    // is loaded from its script again and replaces this file.
    pWrapper->SetRopeRace(LandscapeScreenWrapper::kNoRace);
  }
  EnableButton(kMask, SetUpLandscapeType() != kLandRefType_MaskChooseTheme);
  if (!bHostNet) {
    // No copy was requested on this path, so the pointer is still null and the delete does
    // nothing.
    delete[] static_cast<uint8_t*>(pCopy);
    return;
  }
  // The deadline must not start the game while members are still receiving the landscape.
  m_bAutoStart = false;
  CustomLandscape::SetHostData(static_cast<const uint8_t*>(pCopy), pCopy ? size : 0);
  // The buffer belongs to this method and is released as soon as SetHostData has returned. If no
  // copy came back, the size passed is 0.
  delete[] static_cast<uint8_t*>(pCopy);
  CustomLandscape::Send(CustomLandscape::WriteEmpty(CustomLandscape::kMsgLoaded));
  g_Lobby->ServerLoadedCustomLandscape();
  // The buttons stay closed until LogicUpdate finds that each lobby member has the data.
  for (uint32_t i = 0; i < kNumButtons; ++i) EnableButton(i, false);
  ShowHighlight(true, false);
  GenericScreen::ShowAlertEx(kPopupWin, "FEText.SendingLandDataToClients", nullptr, nullptr, nullptr, nullptr, true);
  m_bSendingLandscape = true;
}

void NewLandscapeScreen::IncreaseWaterLevel() {
  float level = m_fWaterLevel;
  BackdropService& backdrop = BackdropService::Instance();
  // The backdrop's level takes the place of the remembered one when it has one, so the step starts
  // from the water on show, for instance after a file has set it.
  backdrop.GetWaterLevel(level);
  m_fWaterLevel = RaiseWater(level);
  backdrop.SetWaterLevel(m_fWaterLevel);
}

void NewLandscapeScreen::DecreaseWaterLevel() {
  float level = m_fWaterLevel;
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.GetWaterLevel(level);
  m_fWaterLevel = LowerWater(level);
  backdrop.SetWaterLevel(m_fWaterLevel);
}

void NewLandscapeScreen::ToggleBarrels() {
  const uint8_t n = StepCount(m_uBarrelsCounter, kBarrelCycle);
  // Changes the cloned scheme alone; the game takes it over when the screen closes.
  if (m_pScheme) m_pScheme->SetNumBarrels(n);
  UpdateCounts();
}

void NewLandscapeScreen::ToggleMines() {
  const uint8_t n = StepCount(m_uMinesCounter, kMineCycle);
  if (m_pScheme) m_pScheme->SetNumMines(n);
  UpdateCounts();
}

void NewLandscapeScreen::TogglePlacedObjects() {
  const uint8_t n = StepCount(m_uObjectsCounter, kObjectCycle);
  if (c_pLandRef) c_pLandRef->SetNumPlacedObjects(n);
  UpdateCounts();
  // The new count must be in the current reference before the rebuild below.
  MakeLandRefCurrent();
  if (LandscapeScreenWrapper* pWrapper = Wrapper()) {
    c_bChangingNumObjects = true;
    // The same seed is used again, so the landscape is built from the same starting point with
    // another object count. The flag is what forces that rebuild, and it is lowered at once so
    // that later calls are not forced too.
    pWrapper->GenerateLandscapeFromSeed(pWrapper->GetSeed());
    c_bChangingNumObjects = false;
  }
}

void NewLandscapeScreen::SetToolTipText(uint32_t button) {
  if (button >= kNumButtons) return;
  SetTextString(m_pToolTipText.Get(), TextMan::GetText(m_ToolTipKeys[button]).c_str());
  if (m_pToolTipText) {
    if (m_pToolTipText->GetResourceType() == kResourceDescriptorType_Text)
      static_cast<XTextInstance*>(m_pToolTipText.Get())->SetJustification(kTextJustification_Left);
    m_pToolTipText->SetVisibility(true);
  }
  // The two bars share one tip text, and just the bar under the cursor shows its highlight.
  ShowHighlight(true, true);
  ShowHighlight(false, false);
}

void NewLandscapeScreen::SetToolTipTextAux(uint32_t button) {
  if (button >= kNumAuxButtons) return;
  // The second bar's keys follow the main ones, so button 2 reads entry 10, the key for the number
  // of barrels.
  SetTextString(m_pToolTipText.Get(), TextMan::GetText(m_ToolTipKeys[kNumButtons + button]).c_str());
  if (m_pToolTipText) {
    if (m_pToolTipText->GetResourceType() == kResourceDescriptorType_Text)
      static_cast<XTextInstance*>(m_pToolTipText.Get())->SetJustification(kTextJustification_Left);
    m_pToolTipText->SetVisibility(true);
  }
  ShowHighlight(false, true);
  ShowHighlight(true, false);
}

void NewLandscapeScreen::StartGame() {
  LandscapeScreenWrapper* pWrapper = Wrapper();
  if (g_Network->IsMatchActive() && pWrapper) {
    CustomLandscape::SetUp s;
    s.m_uSeed = pWrapper->GetSeed();
    // Sends the theme that is on show, not one still waiting for its delay.
    s.m_uTheme = pWrapper->GetAppliedTheme();
    if (CommonGameData::c_pTheInstance) {
      s.m_uGameType = uint8_t(CommonGameData::GetGameType());
      s.m_uLandscapeType = uint8_t(SetUpLandscapeType());
      s.m_uNumObjects = CommonGameData::GetLandRefNumPlacedObjects();
    }
    // The counts and water level chosen here, which the peers' first
    // placements need as this peer has them.
    if (m_pScheme) {
      s.m_uNumMines = m_pScheme->GetNumMines();
      s.m_uNumBarrels = m_pScheme->GetNumBarrels();
    }
    // Takes the level last set by the buttons here, rounded to the whole number that the message
    // carries.
    s.m_uWaterLevel = LandscapeScreenWrapper::WaterLevelByte(m_fWaterLevel);
    CustomLandscape::Send(CustomLandscape::WriteSetUp(s));
  }
  // The set-up message is sent before the round is entered; members hold their start flag down
  // until they have applied it.
  g_NetworkedMatch->EnterRound();
  // With this flag still up the preview task would not raise its start flag, even with the screen
  // gone.
  if (pWrapper) pWrapper->SetShowScreen(false);
  FrontEndService::Instance().ScreenStackPop(1);
}

void NewLandscapeScreen::Exit() {
  // Before any score exists, leaving ends the match set-up and returns to the front end. Later the
  // home menu opens instead, provided the game logic exists.
  if (m_bFirstRound) {
    GameFlowService::Instance().ChangeStateRequest(GameFlow::kRequest_Frontend);
    return;
  }
  c_bIsUsingCustomLandscape = false;
  if (GameLogicService::Instance().GetGameLogic()) GameFlowService::Instance().OpenHomeMenu();
}

// ---- Update -----------------------------------------------------------------

int32_t NewLandscapeScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (m_bSendingLandscape) {
    bool bAll = true;
    const uint32_t members = g_Lobby->GetLobbyMemberCount();
    // Stops at the first member whose data is incomplete. While one is missing, the update ends
    // early, which also holds back the deadline and the button rules below.
    for (uint32_t i = 0; i < members && bAll; ++i)
      bAll = g_Lobby->HasAllCustomLandscapeData(g_Lobby->GetLobbyPlayerId(i));
    if (!bAll) return 16;
    if (!IsPracticeRange()) {
      if (GenericScreen::IsOnScreen()) GenericScreen::HideAlertEx(kPopupWin);
      // Exit and Select stay closed after a transfer, and Save is decided again by the rules
      // below.
      for (uint32_t b : {kTheme, kGenerate, kMask, kLoad, kStart}) EnableButton(b, true);
      ShowHighlight(true, true);
      m_bSendingLandscape = false;
    }
  }
  // When the deadline passes, the choice is closed except for Start. If Start is not open yet,
  // because the preview is still being built, nothing is sent and the next update tries again.
  if (m_bAutoStart && !g_bNoLandscapeTimeout && ZymGetSystemTime() > g_auto_complete) {
    for (uint32_t i = 0; i < kNumButtons; ++i)
      if (i != kStart) EnableButton(i, false);
    ShowHighlight(true, false);
    if (IsButtonEnabled(kStart)) {
      // Cleared before the start so that the deadline cannot start the game a second time.
      g_auto_complete = kNever;
      StartGame();
      return 16;
    }
  }
  LandscapeScreenWrapper* pWrapper = Wrapper();
  // Raised by the preview task after a landscape load, when the theme changed without a press on
  // the button. It is lowered here so that the frame is set once per change.
  if (pWrapper && pWrapper->IsThemeFrameDirty()) {
    SetButtonFrame(kTheme, kFrameNo[pWrapper->GetWantedTheme() % kNumThemes]);
    pWrapper->SetThemeFrameDirty(false);
  }
  // The type can change while the screen is open, through a file or a theme press, so these
  // buttons are worked out again at each update.
  const uint32_t type = SetUpLandscapeType();
  if (type == kLandRefType_ImageFull || type == kLandRefType_ImageMask) RandomLandAuxButtons(false);
  const bool bNet = g_Network->IsMatchActive();
  EnableButton(kSave, !(bNet || type == kLandRefType_ZippedQap || type == kLandRefType_ImageFull ||
                        type == kLandRefType_MaskChooseTheme || type == kLandRefType_Fortified));
  if (IsRopeRace()) EnableButton(kMask, false);
  EnableButton(kTheme, type != kLandRefType_ImageFull);
  if (g_NetworkedMatch->AmWeHost()) {
    // The host may start just when no random landscape is pending and the wanted theme has been
    // applied; otherwise the set-up sent to the members could differ from the choice on the
    // button.
    bool bStart = !LandscapeService::Instance().IsRandomLandscapePending();
    if (pWrapper && pWrapper->GetWantedTheme() != pWrapper->GetAppliedTheme()) bStart = false;
    EnableButton(kStart, bStart);
  }
  if (m_pHighlight && m_pTools)
    if (BaseMenuItem* p = m_pTools->GetItem(m_pTools->GetCursor())) {
      // The highlight is placed again at each update, so it follows the cursor without a callback
      // from the menu.
      const XVector3 at = p->AbsolutePosition();
      m_pHighlight->SetPosition(XVector3{at.x, at.y, 0.0f}, false);
    }
  if (m_pHighlightAux && m_pAuxTools)
    if (BaseMenuItem* p = m_pAuxTools->GetItem(m_pAuxTools->GetCursor())) {
      const XVector3 at = p->AbsolutePosition();
      m_pHighlightAux->SetPosition(XVector3{at.x, at.y, 0.0f}, false);
    }
  return 16;
}

// ---- Closing ----------------------------------------------------------------

void NewLandscapeScreen::CleanUp() {
  BaseScreen::CleanUp();
  m_pTools = nullptr;
  m_pAuxTools = nullptr;
  m_pFileList = nullptr;
  // This pointer is static and would outlive the screen. Once it is null, the preview task's
  // MakeScreenLandRefCurrent does nothing.
  c_pLandRef = nullptr;
  m_pHighlight = nullptr;
  m_pHighlightAux = nullptr;
  m_pIcons = nullptr;
  m_pIconsAux = nullptr;
  m_pToolTipPanel = nullptr;
  m_pToolTipText = nullptr;
  for (auto& p : m_pCountTexts) p = nullptr;
  if (m_bLocked) {
    g_Network->LeaveMatchLock();
    m_bLocked = false;
  }
  // The counts chosen here reach the game at this point, when the edited clone becomes its scheme.
  // The practice range keeps its own scheme.
  if (!IsPracticeRange() && m_pScheme && CommonGameData::c_pTheInstance) CommonGameData::SetScheme(m_pScheme.Get());
}
