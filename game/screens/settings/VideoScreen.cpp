/*
 * Lets the player pick aspect ratio, resolution and vertical sync, tries the choice on the display
 * and keeps it only if it is confirmed in time. Initialize reads the running mode into m_Saved,
 * builds cells over the member values and records those values as applied; CheckApply lights Apply
 * while the two sets differ. OnApply changes the display and starts a deadline, and LogicUpdate
 * waits for the answer: Yes makes the new mode the saved one and writes the options, No or the
 * timeout returns to m_Saved. Cells are looked up by number, so their order in the grid matters.
 */
#include "screens/settings/VideoScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "XApp/InputService.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/LimitedSizeText.h"
#include "screens/ScreenText.h"
#include "tasks/TaskMan.h"
#include "widgets/GridIcons.h"
#include "widgets/GridList.h"
#include "widgets/OptionsGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(VideoScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xA00A0A32,
                      0x68CF, 0x45F9, 0x8764, 0x2417471710FD);
ZYM_INTERFACE_MAP(VideoScreen, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kVideoTextSize = 18.0f;
constexpr float kVideoWidest = 440.0f;
constexpr float kVideoGridHeight = 204.0f;
constexpr float kVideoGridRows = 5.0f;
// The place of "4:3" in kAspectNames; it has to follow if that table is reordered.
constexpr uint32_t kAspectFourThree = 1;
const char* const kVSyncNames[] = {"FEText.No", "FEText.Yes"};
// Fills the resolution cell until UpdateOptions, later in Initialize, puts in the real sizes.
const char* const kPlaceholder[] = {"TEMP"};
// The line that says why the resolution is greyed out: under the grid's
// last cell, in the front end's text layer.
constexpr float kNoteTextSize = 14.0f;
constexpr float kNoteY = 66.0f;
constexpr float kNoteWidth = 400.0f;
constexpr uint8_t kNoteLayer = 23;
constexpr XColor4ub kNoteColour = {255, 255, 255, 220};

}  // namespace

VideoScreen::ModeLister VideoScreen::c_pListModes = &PlatformDisplay::ListDisplayModes;
// The order is shared with kAspectRatios, with the numbers AspectOf returns and with
// kAspectFourThree, so all of them change together.
const char* const VideoScreen::kAspectNames[kNumAspects] = {"5:4", "4:3", "16:9", "16:10"};
const float VideoScreen::kAspectRatios[kNumAspects] = {1.25f, 1.3333334f, 1.7777778f, 1.6f};

// Width decides first and height breaks ties, so 1280x720 comes before 1280x1024. Sorting and
// searching the resolution list both rely on this order.
int VideoScreen::ScreenResInfo::Compare(const ScreenResInfo& a, const ScreenResInfo& b) {
  if (a.m_uWidth != b.m_uWidth) return a.m_uWidth < b.m_uWidth ? -1 : 1;
  if (a.m_uHeight != b.m_uHeight) return a.m_uHeight < b.m_uHeight ? -1 : 1;
  return 0;
}

VideoScreen::VideoScreen() = default;

VideoScreen::~VideoScreen() = default;

void VideoScreen::ScreenStackPush() { ScreenText::PushByClass<VideoScreen>("VideoScreen", CLSID_VideoScreen); }

// The limits lie between the known ratios: 1280x1024 is 1.25 and gives 0, 1024x768 is 1.33 and
// gives 1, 1920x1200 is 1.6 and gives 3, 1920x1080 is 1.78 and gives 2. Odd shapes fall to a
// neighbour, so 1.5 gives 3. A height of 0 is answered before the division.
uint32_t VideoScreen::AspectOf(uint32_t width, uint32_t height) {
  if (height == 0) return 2;
  const float r = static_cast<float>(width) / static_cast<float>(height);
  if (r < 1.3f) return 0;
  if (r < 1.3833333f) return 1;
  if (r < 1.65f) return 3;
  return 2;
}

// Without an application object the size, refresh rate and display flags keep SavedMode's
// defaults; blur and performance come from globals and are filled in either way.
VideoScreen::SavedMode VideoScreen::CurrentMode() {
  SavedMode mode;
  if (ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance()) {
    mode.m_uWidth = pApp->GetWidth();
    mode.m_uHeight = pApp->GetHeight();
    mode.m_uRefresh = pApp->GetRefreshRate();
    const uint32_t flags = pApp->GetDisplayFlags();
    mode.m_bFullScreen = (flags & ZymHelp::Zym3dAppBase::kDisplay_FullScreen) ? 1 : 0;
    mode.m_bVSync = (flags & ZymHelp::Zym3dAppBase::kDisplay_WaitForRetrace) ? 1 : 0;
  }
  mode.m_bBlur = g_bEnableBackgroundBlur ? 1 : 0;
  mode.m_iPerformance = g_eGraphicalPerformance;
  return mode;
}

void VideoScreen::Initialize() {
  BaseScreen::Initialize();
  SetTitleString("FEText.Video");
  m_bModePending = false;
  // The labels ask for 1.6 times the widest plus 25, so 200 asks for 345, and the resolution cell
  // may ask for more.
  const float w = ScreenText::WidestLabel(
      {"FEText.AspectRatio", "FEText.Resolution", "FEText.EnableVSynch", "FEText.Frequency", "FEText.Apply"},
      kVideoTextSize);
  // The grid is wide enough for the labels and, in the resolution cell's
  // value column, for the widest size the display offers at the text size
  // (measured for the labels alone, "1024x768" was squeezed to half size).
  const float p = std::max(w * 1.6f + 25.0f, ResolutionCellWidth());
  // 250 is what the formula gives at the limit of 440, so x stays put for anything wider: 170 -
  // (280 - 440) / 2 = 250.
  const float x = p > kVideoWidest ? 250.0f : 170.0f - (280.0f - p) / 2.0f;
  GridList* pGrid =
      CreateGridListBox("RuvaVideo", XVector3{x, 143.0f, 0.0f}, XVector2f{std::min(p, kVideoWidest), kVideoGridHeight},
                        kVideoGridRows, 1.0f, this);
  if (!pGrid) return;
  pGrid->ShowBackground(false);
  pGrid->SetSliderPosition(XVector3{-15.0f, -3.0f, 0.0f}, -1.0f);
  // Has to come before UpdateOptions, which starts its list from the saved size, filters it by
  // m_uAspect and picks the entry nearest to the saved size.
  m_Saved = CurrentMode();
  m_uAspect = AspectOf(m_Saved.m_uWidth, m_Saved.m_uHeight);
  m_uFullScreen = m_Saved.m_bFullScreen;
  m_uVSync = m_Saved.m_bVSync;
  // Kept the other way round from the saved flag: blur on is 0 here, and OnApply turns it back.
  m_uBlurOff = m_Saved.m_bBlur ? 0 : 1;
  m_iPerformance = m_Saved.m_iPerformance;

  // The cells take their numbers in the order they are added. Resolution is looked up as 1 and
  // Apply as 3 elsewhere, so a cell put in before them would shift both lookups.
  pGrid->AddOptionsGridItem("AspectRatio", "FEText.AspectRatio", kVideoTextSize, kAspectNames, kNumAspects, &m_uAspect,
                            nullptr, FE::Bind(&VideoScreen::OnAspectChanged, this), nullptr, GridList::kNextIdentifier);
  pGrid->AddOptionsGridItem("Resolution", "FEText.Resolution", kVideoTextSize, kPlaceholder, 1, &m_uResolution, nullptr,
                            FE::Bind(&VideoScreen::OnResolutionChanged, this), nullptr, GridList::kNextIdentifier);
  pGrid->AddOptionsGridItem("VSynchEnabled", "FEText.EnableVSynch", kVideoTextSize, kVSyncNames, 2, &m_uVSync, nullptr,
                            FE::Bind(&VideoScreen::OnGenericChanged, this), nullptr, GridList::kNextIdentifier);
  pGrid->AddTranslatedTextButtonGridItem("Apply", XString("FEText.Apply"), kVideoTextSize,
                                         FE::Bind(&VideoScreen::OnApply, this), GridList::kNextIdentifier);
  // Created before UpdateOptions runs, since that decides whether the note is seen; until then it
  // is hidden.
  m_pNoSizeNote =
      LimitedSizeText::Create(ScreenText::Translate("FEText.NoResolutionForAspect").c_str(), kNoteWidth, kNoteTextSize,
                              kNoteLayer, XVector3{x, kNoteY, 0.0f}, kNoteColour, XColor4ub{0, 0, 0, 0}, false);
  if (m_pNoSizeNote) {
    m_pNoSizeNote->Initialize();
    m_pNoSizeNote->SetVisibility(false);
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pNoSizeNote.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
  }
  // Needs the cells and the note in place. It also sets m_uResolution, so the last and applied
  // values below are copied only afterwards; that way CheckApply finds no difference and Apply
  // starts greyed out.
  UpdateOptions();
  m_uRefresh = 0;
  m_uLastResolution = m_uResolution;
  m_uLastFullScreen = m_uFullScreen;
  m_uAppliedAspect = m_uAspect;
  m_uAppliedFullScreen = m_uFullScreen;
  m_uAppliedVSync = m_uVSync;
  m_uAppliedResolution = m_uResolution;
  m_uAppliedRefresh = 0;
  CheckApply();

  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&VideoScreen::OnCancel, this));
  FocusOnGrid();
  pGrid->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
  AddBackButton(FE::Bind(&VideoScreen::OnCancel, this), nullptr);
}

void VideoScreen::CleanUp() {
  // Hidden while the pointer is still held, because this screen cannot reach the note once it is
  // let go.
  if (m_pNoSizeNote) m_pNoSizeNote->SetVisibility(false);
  m_pNoSizeNote = nullptr;
  RuvaBaseScreen::CleanUp();
}

float VideoScreen::ResolutionCellWidth() {
  std::vector<PlatformDisplayMode> modes(kMaxModes);
  uint32_t count = 0;
  // A missing or failing lister counts as no modes; the current size added below is then the only
  // one measured.
  if (!c_pListModes || ZYM_FAILED(c_pListModes(modes.data(), kMaxModes, &count))) count = 0;
  count = std::min(count, kMaxModes);
  const SavedMode saved = CurrentMode();
  modes.resize(count);
  // The current size may not be among the listed modes, yet UpdateOptions can offer it, so it is
  // measured too.
  modes.push_back(PlatformDisplayMode{saved.m_uWidth, saved.m_uHeight, 0});
  std::vector<XString> names;
  for (const PlatformDisplayMode& mode : modes) {
    char text[32];
    std::snprintf(text, sizeof text, "%ux%u", mode.width, mode.height);
    names.emplace_back(text);
  }
  std::vector<const char*> texts;
  // The pointers are taken only when names is complete, as a growing vector may move its strings
  // and leave earlier pointers dangling.
  for (const XString& name : names) texts.push_back(name.c_str());
  const float value = ScreenText::WidestLabel(texts, kVideoTextSize);
  // The options cell's height in the grid of five rows, its arrows' width
  // and the value column's share of the text area (the cell's width less
  // two thirds of its height), less three arrows; the fit leaves a unit.
  const float h = (kVideoGridHeight - (kVideoGridRows - 1.0f) * kGridPadY) / kVideoGridRows;
  const float arrow = 2.0f * GridIcons::kLeftArrow.w / 256.0f * 1.25f * h;
  return (value + 1.0f + 3.0f * arrow) / OptionsGridItem::kValueShare + h / 1.5f;
}

// Rebuilds the resolution list for the chosen aspect, hands the names to the cell and selects the
// size nearest to the saved one. It runs once from Initialize and again at each change of aspect;
// the old index means nothing in the new list.
void VideoScreen::UpdateOptions() {
  m_Resolutions.clear();
  // Puts the saved size in the running even when the display does not list it; the filter below
  // can still remove it.
  m_Resolutions.push_back(ScreenResInfo{m_Saved.m_uWidth, m_Saved.m_uHeight});
  const auto less = [](const ScreenResInfo& a, const ScreenResInfo& b) { return ScreenResInfo::Compare(a, b) < 0; };
  std::vector<PlatformDisplayMode> modes(kMaxModes);
  uint32_t count = 0;
  if (c_pListModes && ZYM_SUCCEEDED(c_pListModes(modes.data(), kMaxModes, &count))) {
    // The lister reports how many modes the display has, which may be more
    // than it wrote.
    count = std::min(count, kMaxModes);
    for (uint32_t i = 0; i < count; ++i) {
      const ScreenResInfo size{modes[i].width, modes[i].height};
      // Modes that share width and height make one entry. The search needs a sorted list, which is
      // why the sort follows within the loop and not after it.
      if (!std::binary_search(m_Resolutions.begin(), m_Resolutions.end(), size, less)) m_Resolutions.push_back(size);
      std::sort(m_Resolutions.begin(), m_Resolutions.end(), less);
    }
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("VideoScreen: the display's modes cannot be listed\n");
  }
  const float ratio = kAspectRatios[m_uAspect < kNumAspects ? m_uAspect : 0];
  // Drops a height of 0 before dividing by it, then sizes too far from the chosen ratio. Under 4:3
  // the widths 640 and 800 go as well, even if one of them is the saved size.
  std::erase_if(m_Resolutions, [&](const ScreenResInfo& r) {
    if (r.m_uHeight == 0) return true;
    const float own = static_cast<float>(r.m_uWidth) / static_cast<float>(r.m_uHeight);
    if (std::fabs(own - ratio) > kAspectTolerance) return true;
    return m_uAspect == kAspectFourThree && (r.m_uWidth == 640 || r.m_uWidth == 800);
  });
  m_ResolutionNames.clear();
  std::vector<const char*> names;
  for (const ScreenResInfo& r : m_Resolutions) {
    char text[32];
    std::snprintf(text, sizeof text, "%ux%u", r.m_uWidth, r.m_uHeight);
    m_ResolutionNames.emplace_back(text);
  }
  // Collected in a second pass because adding names can move the strings. The texts belong to
  // m_ResolutionNames, so they last until the next rebuild.
  for (const XString& s : m_ResolutionNames) names.push_back(s.c_str());
  GridList* pGrid = GetGridList();
  OptionsGridItem* pCell = pGrid ? static_cast<OptionsGridItem*>(pGrid->GetItemByID(1)) : nullptr;
  if (pCell) {
    // With no sizes the cell keeps its former options and is greyed out, and CheckApply then keeps
    // Apply dark as well.
    if (names.empty()) {
      pCell->DisableGridItem();
    } else {
      pCell->SetOptions(names.data(), static_cast<uint32_t>(names.size()));
      pCell->EnableGridItem();
    }
  }
  // Without it, a greyed-out resolution and an Apply that never lights
  // would leave the player guessing.
  if (m_pNoSizeNote) m_pNoSizeNote->SetVisibility(names.empty());
  m_uResolution = 0;
  // Finds the smallest squared distance. With 1920x1080 saved, 1680x1050 is 240² + 30² = 58500
  // away and 1920x1200 is 120² = 14400, so the latter wins. The strict comparison keeps the
  // earlier, smaller size on a tie, and an empty list leaves index 0.
  uint64_t best = UINT64_MAX;
  for (uint32_t i = 0; i < m_Resolutions.size(); ++i) {
    const ScreenResInfo& r = m_Resolutions[i];
    // Subtracts the smaller from the larger, as an unsigned difference would wrap below zero.
    const uint64_t dw = r.m_uWidth > m_Saved.m_uWidth ? r.m_uWidth - m_Saved.m_uWidth : m_Saved.m_uWidth - r.m_uWidth;
    const uint64_t dh =
        r.m_uHeight > m_Saved.m_uHeight ? r.m_uHeight - m_Saved.m_uHeight : m_Saved.m_uHeight - r.m_uHeight;
    const uint64_t d = dw * dw + dh * dh;
    if (d < best) {
      best = d;
      m_uResolution = i;
    }
  }
}

void VideoScreen::CheckApply() {
  // A refresh rate belongs to one size and window mode, so a change of either puts it back to 0.
  if (m_uResolution != m_uLastResolution || m_uFullScreen != m_uLastFullScreen) m_uRefresh = 0;
  m_uLastResolution = m_uResolution;
  m_uLastFullScreen = m_uFullScreen;
  GridList* pGrid = GetGridList();
  BaseGridItem* pResolution = pGrid ? pGrid->GetItemByID(1) : nullptr;
  BaseGridItem* pApply = pGrid ? pGrid->GetItemByID(3) : nullptr;
  if (!pApply) return;
  // m_uResolution is an index into the current aspect's list, so index 0 may be a different size
  // under another aspect. That is why the aspect is compared as well.
  const bool bDiffers = m_uResolution != m_uAppliedResolution || m_uAspect != m_uAppliedAspect ||
                        m_uFullScreen != m_uAppliedFullScreen || m_uVSync != m_uAppliedVSync ||
                        m_uRefresh != m_uAppliedRefresh;
  if (pResolution && pResolution->IsEnabled() && bDiffers)
    pApply->EnableGridItem();
  else
    pApply->DisableGridItem();
}

void VideoScreen::OnAspectChanged() {
  // Goes first, because CheckApply reads the index and the cell state that this sets.
  UpdateOptions();
  m_uRefresh = 0;
  CheckApply();
}

void VideoScreen::OnResolutionChanged() {
  m_uRefresh = 0;
  CheckApply();
}

void VideoScreen::OnGenericChanged() { CheckApply(); }

void VideoScreen::OnApply() {
  // Guards the indexing below against an empty list, where the index is 0 and so is the size.
  if (m_uResolution >= m_Resolutions.size()) return;
  // Tells LogicUpdate to wait for the display change to finish before it restarts the input.
  m_bModePending = true;
  g_bEnableBackgroundBlur = m_uBlurOff == 0;
  g_eGraphicalPerformance = m_iPerformance;
  const ScreenResInfo& r = m_Resolutions[m_uResolution];
  if (ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance()) {
    pApp->ChangeDisplayTo(r.m_uWidth, r.m_uHeight, m_uFullScreen == 1, m_uVSync == 1, 0);
    pApp->OnFocusGained();
  }
  // A value other than 0 means that the confirm question is open; LogicUpdate sets it back to 0
  // when the question is settled.
  m_uDeadline = ZymGetSystemTime() + kConfirmTime;
  GenericScreen::ShowAlertEx(kConfirmAlert, "FEText.ConfirmResChange", "FEText.Yes", "FEText.No", nullptr, nullptr,
                             true);
  // The golf backdrop fits itself to the new display's shape.
  BackdropService::Instance().PositionMenuBackdrop();
}

void VideoScreen::OnCancel() {
  GridList* pGrid = GetGridList();
  BaseGridItem* pApply = pGrid ? pGrid->GetItemByID(3) : nullptr;
  // Apply being lit serves as the sign of changes not yet applied, so no separate flag is kept.
  // LogicUpdate handles the answer.
  if (pApply && pApply->IsEnabled()) {
    GenericScreen::ShowAlertEx(kExitAlert, "Prompt.DiscardChanges", "FEText.Yes", "FEText.No", nullptr, nullptr, true);
    return;
  }
  FrontEndService::Instance().ScreenStackPop(1);
}

// Passes the saved refresh rate along, where OnApply passes 0. The cells keep the player's choice
// and the applied values are untouched, so Apply stays lit and the same mode can be tried again.
void VideoScreen::RestoreSavedMode() {
  m_bModePending = true;
  g_bEnableBackgroundBlur = m_Saved.m_bBlur != 0;
  g_eGraphicalPerformance = m_iPerformance;
  if (ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance()) {
    pApp->ChangeDisplayTo(m_Saved.m_uWidth, m_Saved.m_uHeight, m_Saved.m_bFullScreen != 0, m_Saved.m_bVSync != 0,
                          m_Saved.m_uRefresh);
    pApp->OnFocusGained();
  }
}

// Size, flags and refresh setting are read from the application, not from the cells, so the
// options record what the display reports.
void VideoScreen::SaveOptions() {
  ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
  if (!pApp) return;
  const uint32_t flags = pApp->GetDisplayFlags();
  pApp->SetConfigOption("/W", pApp->GetWidth());
  pApp->SetConfigOption("/H", pApp->GetHeight());
  pApp->SetConfigOption("/VSynchEnabled", (flags & ZymHelp::Zym3dAppBase::kDisplay_WaitForRetrace) ? 1 : 0);
  pApp->SetConfigOption("/PERFORMANCE", g_eGraphicalPerformance);
  pApp->SetConfigOption("/REFRESH", static_cast<unsigned>(pApp->GetRefreshSetting()));
  // "/FS" and "/WIN" exclude each other, so one is removed whenever the other is set.
  if (flags & ZymHelp::Zym3dAppBase::kDisplay_FullScreen) {
    pApp->RemoveConfigOption("/WIN");
    pApp->SetConfigOption("/FS");
  } else {
    pApp->RemoveConfigOption("/FS");
    pApp->SetConfigOption("/WIN");
  }
  if (g_bEnableBackgroundBlur)
    pApp->SetConfigOption("/BACKGROUNDBLUR");
  else
    pApp->RemoveConfigOption("/BACKGROUNDBLUR");
}

int32_t VideoScreen::LogicUpdate(uint32_t time) {
  ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
  // Waits until the application no longer reports a pending change, which may take several
  // updates. Without an application there is nothing to wait for and the flag is cleared at once.
  if (m_bModePending && (!pApp || (pApp->GetDisplayFlags() & ZymHelp::Zym3dAppBase::kDisplay_ChangePending) == 0)) {
    if (pApp) pApp->OnFocusGained();
    m_bModePending = false;
    if (InputService* pInput = InputService::c_pTheInstance) pInput->Restart();
  }
  BaseScreen::LogicUpdate(time);
  if (m_uDeadline != 0) {
    const int32_t answer = GenericScreen::GetOptionEx(kConfirmAlert);
    // Reading the difference as signed still works when a 32-bit clock wraps: a deadline of 16
    // with the clock at 4294967280 leaves 32, so time remains. The timeout is tested before Yes,
    // so a Yes found after the deadline still restores the old mode.
    if (static_cast<int32_t>(m_uDeadline - ZymGetSystemTime()) < 0 || answer == 2) {
      GenericScreen::HideAlertEx(kConfirmAlert);
      RestoreSavedMode();
      m_uDeadline = 0;
      FocusOnGrid();
    } else if (answer == 1) {
      GenericScreen::HideAlertEx(kConfirmAlert);
      // From here on a failed later attempt returns to this mode. The applied values below follow,
      // so that CheckApply greys Apply out again.
      m_Saved = CurrentMode();
      m_uAppliedAspect = m_uAspect;
      m_uAppliedFullScreen = m_uLastFullScreen;
      m_uAppliedVSync = m_uVSync;
      m_uAppliedRefresh = m_uRefresh;
      m_uAppliedResolution = m_uLastResolution;
      m_uDeadline = 0;
      SaveOptions();
      CheckApply();
      FocusOnGrid();
    }
  }
  // Asked at each update without a flag of its own. Yes pops the screen and touches none of its
  // members afterwards; No returns to the grid with the choices as they were.
  const int32_t exitAnswer = GenericScreen::GetOptionEx(kExitAlert);
  if (exitAnswer == 1) {
    GenericScreen::HideAlertEx(kExitAlert);
    FrontEndService::Instance().ScreenStackPop(1);
  } else if (exitAnswer == 2) {
    GenericScreen::HideAlertEx(kExitAlert);
    FocusOnGrid();
  }
  return 16;
}
