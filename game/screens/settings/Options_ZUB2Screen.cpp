/*
 * Builds a column of text buttons from a small table and opens the matching help, settings or
 * credits screen when one is pressed. Initialize picks the entries once, from the state the game
 * flow is in at that moment, and sizes the grid to their texts. LogicUpdate serves the forced
 * option: it runs the static countdown, presses the item whose identifier matches and clears the
 * option. The handlers push their screen over this one, and OnBack pops one screen.
 */
#include "screens/settings/Options_ZUB2Screen.h"

#include <cctype>
#include <string>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "screens/help/CreditsScreen.h"
#include "screens/help/HelpIndexScreen.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "screens/settings/ControllerScreenPC.h"
#include "screens/settings/SoundScreen.h"
#include "screens/settings/VideoScreen.h"
#include "widgets/BaseGridItem.h"
#include "widgets/FrontEndLayout.h"
#include "widgets/GridList.h"

ZYM_DEFINE_CLASS_FULL(Options_ZUB2Screen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xF52C6B1A, 0x40C3, 0x46F6, 0x9CA3, 0x2CBB4CE7AE5A);
ZYM_INTERFACE_MAP(Options_ZUB2Screen, ZYM_INTERFACE(IXSerializable));

// The first update with a forced option takes this to 1 and the second to 0, which is when the
// entry is pressed. It is static and nothing here sets it back, so opening the menu again does not
// restart the count.
uint32_t Options_ZUB2Screen::uShortcutCountDown = 2;

namespace {
constexpr uint32_t kOptionsInGameState = 5;

// A failed GetState counts as not being in a game, so the credits are then offered.
bool OptionsInGame() {
  uint32_t state = 0;
  return GameFlowService::Instance().GetState(state) && state == kOptionsInGameState;
}

std::string OptionsUpper(const char* p) {
  std::string s = p ? p : "";
  // toupper is undefined for negative values other than EOF, hence the step through unsigned char
  // for bytes above 127.
  for (char& c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}
}  // namespace

void Options_ZUB2Screen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<Options_ZUB2Screen>(), "Options_ZUB2");
}

void Options_ZUB2Screen::Initialize() {
  RuvaBaseScreen::Initialize();
  SetTitleString("FEText.Options");
  const bool bInGame = OptionsInGame();
  struct Entry {
    const char* m_pIdentifier;
    const char* m_pKey;
    void (Options_ZUB2Screen::*m_pCallback)();
  };
  // Five slots fit the longest case; in a game n ends at 4 and the last slot stays unused. The
  // keys array below has the same limit, so a new entry needs both enlarged.
  Entry entries[5];
  uint32_t n = 0;
  entries[n++] = {"How To Play", "FEText.HowToPlay", &Options_ZUB2Screen::OnHelp};
  entries[n++] = {"Audio", "FEText.Audio", &Options_ZUB2Screen::OnAudio};
  entries[n++] = {"Video", "FEText.Video", &Options_ZUB2Screen::OnVideo};
  entries[n++] = {"Controls", "FEText.Controls", &Options_ZUB2Screen::OnControls};
  if (!bInGame) entries[n++] = {"Credits", "FEText.Credits", &Options_ZUB2Screen::OnCredits};
  const char* keys[5];
  for (uint32_t i = 0; i < n; ++i) keys[i] = entries[i].m_pKey;
  const float width = UserProfileHomeScreen::MeasureColumn(keys, n);

  // x moves by half of what the width lacks to 280, so x less half the width stays at 30: a width
  // of 200 gives x = 130, a width of 280 gives 170.
  GridList* pGrid = CreateGridListBox("RuvaOptionsSelect", XVector3{170.0f - (280.0f - width) / 2.0f, 143.0f, 0.0f},
                                      XVector2f{width, 204.0f}, 5.0f, 1.0f, nullptr);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(FE::kvMenuListScrollBarOffset, -1.0f);
    for (uint32_t i = 0; i < n; ++i)
      pGrid->AddTranslatedTextButtonGridItem(entries[i].m_pIdentifier, XString(entries[i].m_pKey), 18.0f,
                                             FE::Bind(entries[i].m_pCallback, this), GridList::kNextIdentifier);
  }
  if (BaseWindow* pRoot = GetRootWindow()) pRoot->SetCallbackOnCircle(FE::Bind(&Options_ZUB2Screen::OnBack, this));
  if (pGrid) pGrid->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
  AddBackButton(FE::Bind(&Options_ZUB2Screen::OnBack, this), nullptr);
  if (pGrid) SetCursor(pGrid);
}

int32_t Options_ZUB2Screen::LogicUpdate(uint32_t time) {
  if (g_pszForceOptionsMenuOption[0] != '\0') {
    --uShortcutCountDown;
    if (uShortcutCountDown == 0) {
      // Both sides are put in upper case, so "how to play" finds "How To Play". The match is on
      // the untranslated identifier and works in each language.
      const std::string wanted = OptionsUpper(g_pszForceOptionsMenuOption);
      if (GridList* pGrid = GetGridList())
        for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) {
          BaseGridItem* pItem = pGrid->GetItem(i);
          if (pItem && OptionsUpper(pItem->GetIdentifier().c_str()) == wanted) {
            pItem->OnCross();
            break;
          }
        }
      // Cleared even when no entry matched or there was no grid, so an unknown name is tried once
      // and the countdown does not run on below 0.
      g_pszForceOptionsMenuOption[0] = '\0';
    }
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}

void Options_ZUB2Screen::OnHelp() { HelpIndexScreen::ScreenStackPush(); }
void Options_ZUB2Screen::OnAudio() { SoundScreen::ScreenStackPush(); }
void Options_ZUB2Screen::OnVideo() { VideoScreen::ScreenStackPush(); }
void Options_ZUB2Screen::OnControls() { ControllerScreenPC::ScreenStackPush(); }
void Options_ZUB2Screen::OnCredits() { CreditsScreen::ScreenStackPush(); }

void Options_ZUB2Screen::OnBack() { FrontEndService::Instance().ScreenStackPop(1); }
