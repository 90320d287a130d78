/*
 * Fills the layout's "MoviesSelect" box with the eight movies and a credits entry. A movie's place
 * in MovieName is also the number asked of the profile, which decides whether its item is enabled.
 * Choosing a movie plays nothing, while the credits entry sends a request to the game flow.
 */
#include "screens/help/MoviesSelectScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "profile/UserProfileMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(MoviesSelectScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x42C5A997,
                      0x87BC, 0x4B41, 0xA52C, 0x16F3DCBEF40D);
ZYM_INTERFACE_MAP(MoviesSelectScreen, ZYM_INTERFACE(IXSerializable));

namespace {
// The game flow's request that runs the credits.
constexpr uint32_t kMoviesCreditsRequest = 7;
}  // namespace

// The order matters: entry 3, for example, is enabled by the profile's flag for movie 3. Moving a
// key without moving the profile's number would unlock the wrong title.
const char* const MoviesSelectScreen::MovieName[kNumMovies] = {
    "FEText.Mov.Intro", "FEText.Mov.CampaignIntro", "FEText.Mov.Galleon", "FEText.Mov.WW1",
    "FEText.Mov.WW2",   "FEText.Mov.Coldwar",       "FEText.Mov.Gulf",    "FEText.Mov.FutureWar"};

MoviesSelectScreen::MoviesSelectScreen() { m_iLayoutFile = kLayoutFileIndex; }

MoviesSelectScreen::~MoviesSelectScreen() = default;

void MoviesSelectScreen::Initialize() {
  BaseScreen::Initialize();
  // A missing child or one of another type leaves m_pList null, and Initialize then stops before
  // any callback or cursor is set.
  m_pList = m_pRootWindow ? ZymPtr<ListBox>(dynamic_cast<ListBox*>(m_pRootWindow->FindChild("MoviesSelect")))
                          : ZymPtr<ListBox>();
  if (!m_pList) return;
  m_pList->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  ScrolledMenu* pMenu = m_pList->pMenu();
  if (pMenu) {
    for (uint32_t movie = 0; movie < kNumMovies; ++movie) {
      // The text key doubles as the item's identifier, so the keys should stay distinct.
      TextMenuItem* pItem =
          pMenu->AddTextItem(MovieName[movie], MovieName[movie], 15.0f, FE::Bind(&MoviesSelectScreen::OnMovie, this),
                             ScrolledMenu::kAppend, 0.0f);
      // The intro is always there; the others once the profile has seen them.
      if (pItem && movie != 0 && !UserProfileMan::HasPlayedCampaignMovie(movie)) pItem->Disable();
    }
    pMenu->AddTextItem("Credits", "FEText.Credits", 15.0f, FE::Bind(&MoviesSelectScreen::OnCredits, this));
  }
  SetCursor(m_pList.Get());
}

int32_t MoviesSelectScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void MoviesSelectScreen::CleanUp() {
  // The screen's own reference to the list goes before the base class cleans up.
  m_pList = nullptr;
  BaseScreen::CleanUp();
}

void MoviesSelectScreen::OnMovie() {
  // Playing a movie from here is not offered: the entry only looks at its
  // list.
  if (m_pList) (void)m_pList->pMenu();
}

// This only asks for the change of state; no credits screen is pushed here.
void MoviesSelectScreen::OnCredits() { GameFlowService::Instance().ChangeStateRequest(kMoviesCreditsRequest); }
