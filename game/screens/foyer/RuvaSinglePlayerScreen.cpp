/*
 * Lays out the golf single-player menu with the foyer's own column helpers, so both menus share
 * one left edge and one row height. Initialize wires each button to a handler that pushes the next
 * screen. Circle and the back button both lead to PopScreen, which keeps the backdrop in step with
 * the screen stack. There is no input countdown here, so the buttons respond as soon as they
 * exist.
 */
#include "screens/foyer/RuvaSinglePlayerScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "screens/career/CareerScreen.h"
#include "screens/career/RuvaChallengeTypeScreen.h"
#include "screens/career/TrophyScreen.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "widgets/GridList.h"
#include "widgets/TextButtonGridItem.h"

ZYM_DEFINE_CLASS_FULL(RuvaSinglePlayerScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x4A19C6E2, 0x8B30, 0x4D72, 0x9C5E, 0x1E7A2F6B0D93);
ZYM_INTERFACE_MAP(RuvaSinglePlayerScreen, ZYM_INTERFACE(IXSerializable));

// The order must match the handlers array in Initialize, because the loop there joins the two by
// index.
const RuvaSinglePlayerScreen::Button RuvaSinglePlayerScreen::kButtons[kNumButtons] = {
    {"Career", "FEText.SinglePlayer.Career"},
    {"Challenges", "FEText.SinglePlayer.Challenges"},
    {"TrophyRoom", "FEText.TrophyRoom"},
};

namespace {
const XVector3 kSingleScrollBarOffset = {-15.0f, -3.0f, 0.0f};
constexpr float kSingleTitleWidth = 460.0f;
}  // namespace

RuvaSinglePlayerScreen::RuvaSinglePlayerScreen() = default;

RuvaSinglePlayerScreen::~RuvaSinglePlayerScreen() = default;

void RuvaSinglePlayerScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<RuvaSinglePlayerScreen>(), "RuvaSinglePlayerScreen");
}

void RuvaSinglePlayerScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  // Follows SetMenuBackdrop so that the idle clip is asked of the "Lobby" backdrop and not of the
  // one shown before.
  backdrop.PlayMenuBackdropFocus("SingleplayerIdle");
  float widths[kNumButtons];
  for (uint32_t i = 0; i < kNumButtons; ++i)
    widths[i] = RuvaFoyerScreen::MeasureLabel(kButtons[i].m_pKey, kButtonTextSize);
  // Only this menu's three labels count, so the column may be narrower or wider than the foyer's
  // while its left edge stays put.
  const float w = RuvaFoyerScreen::ColumnWidth(widths, kNumButtons);
  GridList* pGrid =
      CreateGridListBox(kGridName, RuvaFoyerScreen::ColumnPosition(w), XVector2f{w, RuvaFoyerScreen::kColumnHeight},
                        RuvaFoyerScreen::kColumnRows, 1.0f, this);
  if (pGrid) {
    // Set on the root window, not on the grid, and routed through PopScreen so that Circle also
    // plays the deactivation clip.
    if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&RuvaSinglePlayerScreen::PopScreen, this));
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kSingleScrollBarOffset, -1.0f);
    using Handler = void (RuvaSinglePlayerScreen::*)();
    const Handler handlers[kNumButtons] = {&RuvaSinglePlayerScreen::OnCareer, &RuvaSinglePlayerScreen::OnChallenges,
                                           &RuvaSinglePlayerScreen::OnTrophyRoom};
    for (uint32_t i = 0; i < kNumButtons; ++i)
      pGrid->AddTranslatedTextButtonGridItem(kButtons[i].m_pIdentifier, XString(kButtons[i].m_pKey), kButtonTextSize,
                                             FE::Bind(handlers[i], this), GridList::kNextIdentifier);
    // Moving down from the grid hands focus to the back button, which is not one of the grid's
    // items.
    pGrid->SetCallbackOnDown(FE::Bind(&RuvaSinglePlayerScreen::FocusOnBack, this));
    SetCursor(pGrid);
  }
  SetTitleString("Text.SinglePlayer", kSingleTitleWidth);
  // Added outside the grid's branch, so the player can still leave if the grid could not be
  // created.
  AddBackButton(FE::Bind(&RuvaSinglePlayerScreen::PopScreen, this), nullptr);
}

int32_t RuvaSinglePlayerScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

// The counterpart of the foyer's "SingleplayerActivate". The clip is started before the pop, while
// this screen is still on the stack, and a pop of 1 removes this screen alone.
void RuvaSinglePlayerScreen::PopScreen() {
  BackdropService::Instance().PlayMenuBackdropTransition("SingleplayerDeactivate");
  FrontEndService::Instance().ScreenStackPop(1);
}

void RuvaSinglePlayerScreen::OnCareer() { CareerScreen::ScreenStackPush(); }

void RuvaSinglePlayerScreen::OnChallenges() { RuvaChallengeTypeScreen::ScreenStackPush(); }

void RuvaSinglePlayerScreen::OnTrophyRoom() { TrophyScreen::ScreenStackPush(); }
