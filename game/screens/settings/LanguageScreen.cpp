/*
 * Lets the player choose the game's language from a list. Initialize fills the menu in table
 * order, Confirm turns the cursor position into a language number, and SetLanguage loads its text,
 * stores the choice in the profile, saves and closes the screen. Going back with Circle skips all
 * of that and changes nothing.
 */
#include "screens/settings/LanguageScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(LanguageScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD8193DFC,
                      0xB275, 0x459F, 0x8E99, 0x7895B2CC0199);
ZYM_INTERFACE_MAP(LanguageScreen, ZYM_INTERFACE(IXSerializable));

// Maps a menu position to a language number, as the two orders differ: entry 1, French, is
// language 4. Entries 0 and 11, the two kinds of English, both give 0.
const uint32_t LanguageScreen::kEntryLanguage[kNumEntries] = {0, 4, 7, 5, 6, 1, 2, 3, 8, 9, 10, 0, 12, 13};

// Runs parallel to kEntryLanguage: a new entry needs a line at the same position in both, and
// kNumEntries raised.
const char* const LanguageScreen::kEntryText[kNumEntries] = {
    "FEText.Lang.English",  "FEText.Lang.French",    "FEText.Lang.Italian", "FEText.Lang.German",
    "FEText.Lang.Spanish",  "FEText.Lang.Danish",    "FEText.Lang.Finnish", "FEText.Lang.Dutch",
    "FEText.Lang.Japanese", "FEText.Lang.Norwegian", "FEText.Lang.Swedish", "FEText.Lang.EnglishUS",
    "FEText.Lang.Polish",   "FEText.Lang.Russian"};

// A position outside the table gives language 0.
uint32_t LanguageScreen::LanguageForEntry(uint32_t entry) { return entry < kNumEntries ? kEntryLanguage[entry] : 0; }

LanguageScreen::LanguageScreen() { m_iLayoutFile = kLayoutFileIndex; }

LanguageScreen::~LanguageScreen() = default;

void LanguageScreen::Initialize() {
  BaseScreen::Initialize();
  ListBox* pBox = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("Language")) : nullptr;
  if (!pBox) return;
  // Can be null, in which case the screen is built without its Circle callback.
  FrontEndService* pMan = FrontEndService::Running();
  if (pMan) pBox->SetCallbackOnCircle(pMan->PopScreenCallback());
  m_pMenu = ZymPtr<ScrolledMenu>(pBox->pMenu());
  // The layout's list box carries no rows: the entries go in here, in the
  // order of the entry-to-language table.
  if (m_pMenu && m_pMenu->CountItems() == 0)
    for (uint32_t entry = 0; entry < kNumEntries; ++entry)
      m_pMenu->AddTextItem(kEntryText[entry], kEntryText[entry], 15.0f, FE::Bind(&LanguageScreen::Confirm, this));
  pBox->SetCallbackOnCross(FE::Bind(&LanguageScreen::Confirm, this));
  if (pMan) pBox->SetCallbackOnCircle(pMan->PopScreenCallback());
  SetCursor(m_pMenu.Get());
}

int32_t LanguageScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void LanguageScreen::CleanUp() {
  m_pMenu = nullptr;
  BaseScreen::CleanUp();
}

void LanguageScreen::Confirm() {
  if (!m_pMenu) return;
  // The cursor position is used as the entry number, so the menu may hold nothing but the entries,
  // in table order.
  SetLanguage(LanguageForEntry(m_pMenu->GetCursor()));
}

// The loading icon brackets the text load. The profile is saved before the pop, which comes last
// because it takes this screen off the stack.
void LanguageScreen::SetLanguage(uint32_t language) {
  UserProfileMan::SetLanguageId(language);
  GameFlowService& flow = GameFlowService::Instance();
  flow.ShowLoadingIcon(2);
  // A language the game has no table for would leave no table at all (bare
  // keys on every screen): the text manager then falls back to English.
  FrontEndService& frontEnd = FrontEndService::Instance();
  if (frontEnd.HasTextManager() && !frontEnd.SetLanguage(language)) frontEnd.LoadLanguageFile();
  flow.HideLoadingIcon();
  // Written again after the load and right before the save, so the profile is saved with the
  // chosen language even when the text fell back to English.
  UserProfileMan::SetLanguageId(language);
  UserProfileWiz::Save(0, 0);
  FrontEndService::Instance().ScreenStackPop(1);
}
