/*
 * Puts a medal box on the root window and gives the player a way back out. ScreenStackPush stores
 * the gamer and profile in a descriptor, whose function hands them to the new screen before
 * Initialize passes them to the box. Initialize and CleanUp mirror each other: bundle, base
 * screen, box on the way in, and the reverse on the way out.
 */
#include "screens/profile/MedalCabinetScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "data/UserProfileData.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "screens/profile/MedalBox.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(MedalCabinetScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8FA33660,
                      0xA889, 0x4EC7, 0x8532, 0x0A05433B2208);
ZYM_INTERFACE_MAP(MedalCabinetScreen, ZYM_INTERFACE(IXSerializable));

MedalCabinetScreen::MedalCabinetScreen() { m_iLayoutFile = kLayoutFileIndex; }

MedalCabinetScreen::~MedalCabinetScreen() = default;

void MedalCabinetScreen::ScreenStackPush(uint64_t gamer, UserProfileData* pProfile) {
  // The profile is held while the descriptor lives, so the screen never sees
  // a freed profile.
  BaseScreen::PushDescriptor(NewScreenDescriptor<MedalCabinetScreen>(
      "MedalCabinet",
      [](MedalCabinetScreen& screen, uint64_t uGamer, const ZymPtr<UserProfileData>& pData) {
        screen.SetGamer(uGamer, pData.Get());
      },
      gamer, ZymPtr<UserProfileData>(pProfile)));
}

void MedalCabinetScreen::Initialize() {
  GRM::LoadBundle(kMedalsBundle);
  BaseScreen::Initialize();
  uint32_t state = 0;
  // A failed state query counts as not being in a game, so the front-end position is kept.
  const bool bInGame = GameFlowService::Instance().GetState(state) && state == kInGameState;
  XVector3 position{0.0f, 20.0f, 0.0f};
  if (bInGame) {
    position = XVector3{240.0f, 136.0f, 0.0f};
    // In a game the box stays put while the front-end stage moves.
    SetUseLand(false);
  }
  m_pBox = MedalBox::Create("MedalCabinet", position, "FEText.MedalCabinet", XVector2f{0.0f, 0.0f}, GetRootWindow(),
                            this, m_uGamer, m_pProfile);
  // Create gives null without a root window; the screen then stays up with no box to take the
  // cursor or the circle button.
  if (m_pBox) {
    if (FrontEndService* pMan = FrontEndService::Running()) m_pBox->SetCallbackOnCircle(pMan->PopScreenCallback());
    SetCursor(m_pBox.Get());
  }
  if (BaseWindow* pRoot = GetRootWindow()) pRoot->SetDefButtonText(XString("FEText.Back"), 1);
}

int32_t MedalCabinetScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void MedalCabinetScreen::CleanUp() {
  // Released before the bundle is unloaded, because the box's meshes come from that bundle.
  m_pBox = nullptr;
  BaseScreen::CleanUp();
  GRM::UnloadBundle(kMedalsBundle);
}
