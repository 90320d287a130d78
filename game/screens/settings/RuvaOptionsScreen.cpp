/*
 * Lays out five fixed buttons in one column and pushes the screen that belongs to the button
 * pressed. Initialize measures the labels through ColumnWidth, creates the grid with that width,
 * binds the ways back and adds the buttons, then gives the grid the focus. Circle and the back
 * button both lead to PopScreen, and the handlers keep no state.
 */
#include "screens/settings/RuvaOptionsScreen.h"

#include "XBase/Vezed.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "screens/ScreenText.h"
#include "screens/help/CreditsScreen.h"
#include "screens/help/HelpIndexScreen.h"
#include "screens/settings/ControllerScreenPC.h"
#include "screens/settings/SoundScreen.h"
#include "screens/settings/VideoScreen.h"
#include "widgets/GridList.h"

ZYM_DEFINE_CLASS_FULL(RuvaOptionsScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x50AD7479, 0xB695, 0x4AA8, 0xAD4A, 0x80875580D473);
ZYM_INTERFACE_MAP(RuvaOptionsScreen, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kOptionsButtonSize = 18.0f;
// The same value goes to all five buttons, so they cannot be told apart by number; each one acts
// through its own callback.
constexpr uint32_t kAnyId = 0xFFFFFFFFu;

}  // namespace

RuvaOptionsScreen::RuvaOptionsScreen() = default;

RuvaOptionsScreen::~RuvaOptionsScreen() = default;

void RuvaOptionsScreen::ScreenStackPush() {
  ScreenText::PushByClass<RuvaOptionsScreen>("RuvaOptionsScreen", CLSID_RuvaOptionsScreen);
}

// Measures at the size the buttons are drawn with, so a new kOptionsButtonSize carries over to the
// width. A label added in Initialize has to be listed here as well, or a long translation of it
// would not widen the column.
float RuvaOptionsScreen::ColumnWidth() {
  return ScreenText::WidestLabel(
             {"FEText.Video", "FEText.Audio", "FEText.Controls", "FEText.HowToPlay", "FEText.Credits"},
             kOptionsButtonSize) +
         25.0f;
}

void RuvaOptionsScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService::Instance().SetMenuBackdrop("OptionsCustom");
  SetTitleString("FEText.Options", 460.0f);
  const float w = ColumnWidth();
  // A widest label of 175 gives w = 200 and x = 170 - 40 = 130; at w = 280 x is 170. So x less
  // half the width is 30 for any width.
  GridList* pGrid = CreateGridListBox("RuvaOptionsSelect", XVector3{170.0f - (280.0f - w) / 2.0f, 143.0f, 0.0f},
                                      XVector2f{w, 204.0f}, 5.0f, 1.0f, this);
  // Leaves before Circle, the buttons and the back button are set up, since what follows uses the
  // grid.
  if (!pGrid) return;
  if (m_pRootWindow)
    m_pRootWindow->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  pGrid->ShowBackground(false);
  pGrid->SetSliderPosition(XVector3{-15.0f, -3.0f, 0.0f}, -1.0f);
  pGrid->AddTranslatedTextButtonGridItem("Video", XString("FEText.Video"), kOptionsButtonSize,
                                         FE::Bind(&RuvaOptionsScreen::OnVideo, this), kAnyId);
  pGrid->AddTranslatedTextButtonGridItem("Audio", XString("FEText.Audio"), kOptionsButtonSize,
                                         FE::Bind(&RuvaOptionsScreen::OnAudio, this), kAnyId);
  pGrid->AddTranslatedTextButtonGridItem("Controls", XString("FEText.Controls"), kOptionsButtonSize,
                                         FE::Bind(&RuvaOptionsScreen::OnControls, this), kAnyId);
  pGrid->AddTranslatedTextButtonGridItem("How To Play", XString("FEText.HowToPlay"), kOptionsButtonSize,
                                         FE::Bind(&RuvaOptionsScreen::OnHowToPlay, this), kAnyId);
  pGrid->AddTranslatedTextButtonGridItem("Credits", XString("FEText.Credits"), kOptionsButtonSize,
                                         FE::Bind(&RuvaOptionsScreen::OnCredits, this), kAnyId);
  pGrid->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
  AddBackButton(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)), nullptr);
  // Last, once the buttons and the back button are in place.
  FocusOnGrid();
}

int32_t RuvaOptionsScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void RuvaOptionsScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

// These only push, so this menu stays on the stack beneath and shows again when the pushed screen
// is popped.
void RuvaOptionsScreen::OnVideo() { VideoScreen::ScreenStackPush(); }
void RuvaOptionsScreen::OnAudio() { SoundScreen::ScreenStackPush(); }
void RuvaOptionsScreen::OnControls() { ControllerScreenPC::ScreenStackPush(); }
void RuvaOptionsScreen::OnHowToPlay() { HelpIndexScreen::ScreenStackPush(); }
void RuvaOptionsScreen::OnCredits() { CreditsScreen::ScreenStackPush(); }
