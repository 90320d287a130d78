/*
 * Fills a plain list box with three settings entries and pushes the matching screen when one is
 * chosen. Initialize does all the building: base screen, backdrop, list, Circle, entries, then the
 * cursor. The screen keeps no state of its own, as each handler only pushes another screen over
 * it.
 */
#include "screens/settings/RuvaGameSettingsScreen.h"

#include "XBase/Vezed.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "screens/settings/ControllerScreenPC.h"
#include "screens/settings/SoundScreen.h"
#include "screens/settings/VideoScreen.h"
#include "widgets/ListBox.h"

ZYM_DEFINE_CLASS_FULL(RuvaGameSettingsScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7AFD6C97, 0xB988, 0x4A8F, 0xAB38, 0x323A33A3FF61);
ZYM_INTERFACE_MAP(RuvaGameSettingsScreen, ZYM_INTERFACE(IXSerializable));

RuvaGameSettingsScreen::RuvaGameSettingsScreen() = default;

RuvaGameSettingsScreen::~RuvaGameSettingsScreen() = default;

void RuvaGameSettingsScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService::Instance().SetMenuBackdrop("OptionsCustom");
  ListBox* pList = CreateListBox("RuvaGameSettingsSelect", XVector3{240.0f, 110.0f, 0.0f}, 204.0f,
                                 static_cast<TextJustificationEnum>(0));
  // Without a list there is nothing to fill or focus, and Circle is left unbound too; only the
  // base screen and the backdrop have been set up by then.
  if (!pList) return;
  if (m_pRootWindow)
    m_pRootWindow->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  AddListBoxItem("Video", "FEText.Video", "", FE::Bind(&RuvaGameSettingsScreen::OnVideo, this), nullptr, 0.0f);
  AddListBoxItem("Audio", "FEText.Audio", "", FE::Bind(&RuvaGameSettingsScreen::OnAudio, this), nullptr, 0.0f);
  AddListBoxItem("Controls", "FEText.Controls", "", FE::Bind(&RuvaGameSettingsScreen::OnControls, this), nullptr, 0.0f);
  // Comes last, so that the list already holds its entries when the cursor moves to it.
  SetCursor(pList);
}

int32_t RuvaGameSettingsScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void RuvaGameSettingsScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

void RuvaGameSettingsScreen::OnVideo() { VideoScreen::ScreenStackPush(); }
void RuvaGameSettingsScreen::OnAudio() { SoundScreen::ScreenStackPush(); }
void RuvaGameSettingsScreen::OnControls() { ControllerScreenPC::ScreenStackPush(); }
