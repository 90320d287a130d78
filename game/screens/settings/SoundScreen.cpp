/*
 * Edits the music and effects volumes as whole levels held in this screen and turns them back into
 * volumes when they are heard or stored. Initialize reads the profile into the levels and
 * remembers them as the starting point; the cells work on the members by address and call Adjust
 * after a step. Confirm writes to the profile, while Discard leaves it alone and, after a change,
 * opens a question whose answer LogicUpdate collects. Until Confirm runs, the profile holds the
 * old volumes, which is what makes going back possible.
 */
#include "screens/settings/SoundScreen.h"

#include <algorithm>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenStack.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/ScreenText.h"
#include "shell/api/IApplication.h"
#include "tasks/TaskMan.h"
#include "widgets/GridList.h"
#include "widgets/VolumeGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(SoundScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB294EE13,
                      0xD0F6, 0x478D, 0x9CBE, 0x0C253EB8159F);
ZYM_INTERFACE_MAP(SoundScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// A level stands for a quarter of the full volume.
constexpr float kSoundLevelStep = 0.25f;
constexpr float kSoundTextSize = 18.0f;
constexpr float kSoundWidest = 400.0f;

}  // namespace

SoundScreen::SoundScreen() = default;

SoundScreen::~SoundScreen() = default;

void SoundScreen::ScreenStackPush() { ScreenText::PushByClass<SoundScreen>("SoundScreen", CLSID_SoundScreen); }

// A volume of 0.6 gives 2.4 and so level 2, 1.0 gives 4, and 1.5 gives 6, which is cut to 4.
uint32_t SoundScreen::LevelOf(float volume) {
  const float product = volume * 4.0f;
  // Written as a negated test so that NaN, which fails any comparison, also ends as level 0
  // instead of reaching the conversion to unsigned.
  if (!(product > 0.0f)) return 0;
  // A profile read from a file may hold more than the full volume; the
  // cells only know levels up to 4.
  return std::min(static_cast<uint32_t>(product), VolumeGridItem::kMaxLevel);
}

void SoundScreen::Initialize() {
  BaseScreen::Initialize();
  SetTitleString("FEText.Audio");
  m_uMusic = LevelOf(UserProfileMan::GetMusicVolume());
  m_uEffects = LevelOf(UserProfileMan::GetSoundVolume());
  m_iPushToTalk = UserProfileMan::GetPushToTalk() ? 1 : 0;
  // Changes are judged between levels, not volumes: a stored 0.6 starts as level 2 and does not
  // count as changed although level 2 stands for 0.5.
  m_uInitialMusic = m_uMusic;
  m_uInitialEffects = m_uEffects;

  const float f =
      ScreenText::WidestLabel({"FEText.MusicVolume", "FEText.EffectsVolume", "FEText.Accept"}, kSoundTextSize) + 25.0f +
      100.0f;
  // The formula moves x by half of the width's difference from 280, and 230 is its value at the
  // limit of 400, so x does not jump there: f = 300 gives 180, f = 400 gives 230.
  const float x = f > kSoundWidest ? 230.0f : 170.0f - (280.0f - f) / 2.0f;
  GridList* pGrid = CreateGridListBox("RuvaSound", XVector3{x, 143.0f, 0.0f},
                                      XVector2f{std::min(f, kSoundWidest), 204.0f}, 5.0f, 1.0f, this);
  if (pGrid) {
    if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&SoundScreen::Discard, this));
    pGrid->ShowBackground(false);
    pGrid->AddVolumeGridItem("Music", ScreenText::Translate("FEText.MusicVolume"), kSoundTextSize, &m_uMusic,
                             FE::Bind(&SoundScreen::Adjust, this), 0);
    pGrid->AddVolumeGridItem("Sounds", ScreenText::Translate("FEText.EffectsVolume"), kSoundTextSize, &m_uEffects,
                             FE::Bind(&SoundScreen::Adjust, this), 1);
    pGrid->AddTranslatedTextButtonGridItem("FEText.SaveAndExit", XString("FEText.Accept"), kSoundTextSize,
                                           FE::Bind(&SoundScreen::Confirm, this), kAcceptId);
    // Nothing differs yet; Adjust lights the cell once a level does.
    if (BaseGridItem* pAccept = pGrid->GetItemByID(kAcceptId)) pAccept->DisableGridItem();
    FocusOnGrid();
    pGrid->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
    AddBackButton(FE::Bind(&SoundScreen::Discard, this), nullptr);
  }
  m_iAlertPending = 0;
  m_bChanged = false;
}

void SoundScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

void SoundScreen::Adjust() {
  g_App->SetZymVolumes(static_cast<float>(m_uMusic) * kSoundLevelStep,
                       static_cast<float>(m_uEffects) * kSoundLevelStep);
  // Worked out afresh at each step, so music going from 3 to 4 and back to 3 greys Accept out
  // again.
  m_bChanged = m_uMusic != m_uInitialMusic || m_uEffects != m_uInitialEffects;
  GridList* pGrid = GetGridList();
  if (BaseGridItem* pAccept = pGrid ? pGrid->GetItemByID(kAcceptId) : nullptr) {
    if (m_bChanged)
      pAccept->EnableGridItem();
    else
      pAccept->DisableGridItem();
  }
}

void SoundScreen::Confirm() {
  FrontEndService* pMan = FrontEndService::Running();
  if (!m_bChanged) {
    if (pMan) pMan->ScreenStackPop(1);
    return;
  }
  // Both volumes are written as quarters, so a stored 0.6 becomes 0.5 even if only the other level
  // moved. Level 3 is stored as 0.75, which LevelOf reads back as 3.
  UserProfileMan::SetMusicVolume(static_cast<float>(m_uMusic) * kSoundLevelStep);
  UserProfileMan::SetSoundVolume(static_cast<float>(m_uEffects) * kSoundLevelStep);
  // No cell here changes this setting; the value read in Initialize goes back as it came.
  UserProfileMan::SetPushToTalk(m_iPushToTalk == 1);
  Adjust();
  // The save pops this screen when it ends, whether or not it succeeds.
  UserProfileWiz::Save(1, 1);
}

void SoundScreen::Discard() {
  if (!m_bChanged) {
    FrontEndService::Instance().ScreenStackPop(1);
    return;
  }
  const XString text = ScreenText::DiscardSettingsQuestion();
  GenericScreen::ShowAlertEx(kDiscardAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
  // The cursor starts on No: Return pressed once too often keeps the
  // volumes the player has just set.
  GenericScreen::FocusOptionEx(2);
  // Marks the question as open; LogicUpdate looks for an answer only while this is -1.
  m_iAlertPending = -1;
}

int32_t SoundScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (m_iAlertPending == -1) {
    const int32_t answer = GenericScreen::GetOptionEx(kDiscardAlert);
    if (answer == 1) {
      GenericScreen::HideAlertEx(kDiscardAlert);
      // Takes the profile's own volumes rather than the starting levels, so 0.6 is heard again as
      // 0.6 and not as 0.5.
      g_App->SetZymVolumes(UserProfileMan::GetMusicVolume(), UserProfileMan::GetSoundVolume());
      m_iAlertPending = 0;
      // The pop may end this screen at once: nothing of it after.
      FrontEndService::Instance().ScreenStackPop(1);
      return 16;
    } else if (answer == 2) {
      // No keeps the levels and the changed mark, so the player is back in the grid with Accept
      // still lit.
      GenericScreen::HideAlertEx(kDiscardAlert);
      FocusOnGrid();
      m_iAlertPending = 0;
    }
  }
  return 16;
}
