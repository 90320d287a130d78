/*
 * Fills the layout's "Debug" list box with items that start games, replays, test areas and the
 * particle viewer, open the software keyboard, or reread the front-end text files. The theme row
 * works on m_uTheme, a copy taken in Initialize. That copy reaches the shared game data only
 * through SetThemeAndRequest, so leaving the screen without starting anything drops the choice.
 */
#include "screens/debug/DebugScreen.h"

#include <cstdio>

#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "core/ParserMan.h"
#include "core/TxtFilenames.h"
#include "data/CommonGameData.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "landscape/LandscapeService.h"
#include "landscape/ThemeMan.h"
#include "widgets/ListBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(DebugScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5C2E81D4, 0x3F6A,
                      0x4B97, 0xA1D0, 0x8E47B2C93F15);
ZYM_INTERFACE_MAP(DebugScreen, ZYM_INTERFACE(IXSerializable));

namespace debugscreen {

constexpr float kTextSize = 15.0f;
constexpr float kThemeWidth = 250.0f;
constexpr float kThemeLabelShare = 0.5f;
constexpr const char* kLoosePrefix = "common:/";

// Whether the text file has a loose copy that a reload can read.
bool HasLooseCopy(int32_t id) {
  // The negative test must come before the cast, which would turn -1 into a huge index. Entries of
  // the name table may be null.
  if (id < 0 || uint32_t(id) >= kNumTxtFiles || !kTxtFilenames[id]) return false;
  char path[ParserMan::kMaxPathLength + 1];
  int n = std::snprintf(path, sizeof(path), "%s%s", kLoosePrefix, kTxtFilenames[id]);
  // snprintf returns the length it needed, not what it wrote, so a larger value means the path was
  // cut short. The buffer has one byte more than the limit for the terminator, so a path of
  // exactly kMaxPathLength still fits.
  if (n < 0 || uint32_t(n) > ParserMan::kMaxPathLength) return false;
  XFile file;
  // Opening is only a test that the file exists; it is closed again before the parser reads it.
  if (ZYM_FAILED(file.Open(path, kXStreamRead))) return false;
  file.Close();
  return true;
}

}  // namespace debugscreen

// Rows 5 and 6 read Armageddon then War zone, the menu's own order.
const char* const DebugScreen::kThemeNames[kNumThemes] = {
    "FEText.ThemeManhattan", "FEText.ThemeMedieval",   "FEText.ThemeSport",   "FEText.ThemeConstruction",
    "FEText.ThemeCheese",    "FEText.ThemeArmageddon", "FEText.WarZone",      "FEText.ThemeArctic",
    "FEText.ThemeHawaii",    "FEText.ThemeHell",       "FEText.ThemeJungle",  "FEText.ThemeLondon",
    "FEText.ThemeSpace",     "FEText.ThemeEngland",    "FEText.ThemeFunFair", "FEText.ThemeGraveyard",
    "FEText.ThemePirate"};

DebugScreen::DebugScreen() { m_iLayoutFile = kLayoutFileIndex; }

DebugScreen::~DebugScreen() = default;

void DebugScreen::ScreenStackPush() { ScreenStackPushT(ClsInfo<DebugScreen>(), "DebugScreen"); }

void DebugScreen::Initialize() {
  BaseScreen::Initialize();
  // Read before the theme row is added, since the row is given the address of m_uTheme.
  m_uTheme = CommonGameData::GetTheme();
  BaseWindow* pRoot = GetRootWindow();
  ListBox* pBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("Debug")) : nullptr;
  // If the layout has no "Debug" window, or it is not a list box with a menu, the screen stays up
  // without items.
  if (!pBox || !pBox->pMenu()) return;
  pBox->SetCallbackOnCircle(FE::Bind(&DebugScreen::BackToOptions, this));
  ScrolledMenu* pMenu = pBox->pMenu();
  pMenu->AddTextItem("StartGame", "FEText.QuickGame", debugscreen::kTextSize, FE::Bind(&DebugScreen::StartGame, this));
  pMenu->AddTextItem("LoadReplay", "Load Replay", debugscreen::kTextSize, FE::Bind(&DebugScreen::LoadReplay, this));
  pMenu->AddTextItem("Keyboard", "Software Keyboard", debugscreen::kTextSize, FE::Bind(&DebugScreen::Keyboard, this));
  // The chosen row number is passed to SetTheme unchanged, so the order of kThemeNames has to
  // match the theme numbers.
  pMenu->AddMenuItem("ThemeSelect", "FEText.Theme", const_cast<const char**>(kThemeNames), kNumThemes,
                     debugscreen::kThemeWidth, &m_uTheme, debugscreen::kTextSize, nullptr, nullptr,
                     debugscreen::kThemeLabelShare);
  pMenu->AddTextItem("GameAndTest", "PHText.StartGameAndTest", debugscreen::kTextSize,
                     FE::Bind(&DebugScreen::StartGameAndTestArea, this));
  pMenu->AddTextItem("Particle1", "PHText.Particle", debugscreen::kTextSize,
                     FE::Bind(&DebugScreen::StartParticleViewer, this));
  pMenu->AddTextItem("Test", "PHText.StartTest", debugscreen::kTextSize, FE::Bind(&DebugScreen::StartTestArea, this));
  pMenu->AddTextItem("Reload FE Tweaks", "Reload FE Tweaks", debugscreen::kTextSize,
                     FE::Bind(&DebugScreen::ReloadFETweaks, this));
  SetCursor(pBox);
}

int32_t DebugScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void DebugScreen::CleanUp() { BaseScreen::CleanUp(); }

void DebugScreen::SetThemeAndRequest(uint32_t request) {
  // The theme is stored before the request, so the state that follows finds it already in place.
  CommonGameData::SetTheme(m_uTheme);
  GameFlowService::Instance().ChangeStateRequest(request);
}

void DebugScreen::StartGame() {
  GameOptions::Reset();
  SetThemeAndRequest(kRequestLoadGame);
}

void DebugScreen::LoadReplay() {
  GameOptions::Reset();
  // Set after the reset, so that the reset cannot undo it.
  GameOptions::SetLoadReplay(1);
  SetThemeAndRequest(kRequestLoadGame);
}

// Unlike StartGame, this keeps the game options as they are.
void DebugScreen::StartGameAndTestArea() { SetThemeAndRequest(kRequestFreeThenLoad); }

// Goes to the flow service directly, so the theme picked in the menu is not stored.
void DebugScreen::StartParticleViewer() { GameFlowService::Instance().ChangeStateRequest(kRequestParticleViewer); }

void DebugScreen::StartTestArea() { SetThemeAndRequest(kRequestTestArea); }

void DebugScreen::Keyboard() {
  // The callback passed to Create and the one on circle are both BackToOptions, so either way out
  // ends in PopScreen. If creation fails the cursor stays on the menu.
  ZymPtr<SWKeyboard2> pKeyboard =
      SWKeyboard2::Create("Test Keyboard", FE::Bind(&DebugScreen::BackToOptions, this), this, nullptr);
  if (!pKeyboard) return;
  pKeyboard->Show();
  pKeyboard->SetCallbackOnCircle(FE::Bind(&DebugScreen::BackToOptions, this));
  pKeyboard->SetText("");
  SetCursor(pKeyboard.Get());
}

void DebugScreen::ReloadFETweaks() {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser) {
    g_PlobsVAZ_LogContext.Warning().PrintF("DebugScreen: no text data to reload\n");
    return;
  }
  // Starts again from 0 on each run, so the count covers the latest reload only.
  m_uFilesReread = 0;
  uint32_t& reread = m_uFilesReread;
  auto reload = [&](int32_t id) {
    // A file without a loose copy is skipped silently and not counted; only a copy that exists but
    // fails to load is logged.
    if (!debugscreen::HasLooseCopy(id)) return;
    if (pParser->ReloadFile(id))
      ++reread;
    else
      g_PlobsVAZ_LogContext.Warning().PrintF("DebugScreen: text file %d did not load again\n", id);
  };
  for (int32_t id = kFirstFrontEndFile; id <= kLastFrontEndFile; ++id) reload(id);
  reload(kThemeFile);
  // Comes last, so the landscape takes its theme tweaks after the theme file has been reread.
  LandscapeService::Instance().LoadThemeTweaks();
}

void DebugScreen::BackToOptions() { PopScreen(); }
