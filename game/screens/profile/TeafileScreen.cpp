/*
 * Lets the player store a downloaded flag on a copy of the current profile or of one of its teams.
 * Create links the box to its screen, flag and previous focus, then adds it to the root window and
 * shows it. Populate fills the menu and m_Teams in step, so the cursor row tells OnTeam which team
 * was picked. Choosing a valid row or cancelling ends in Delete, which hides the box, returns the
 * cursor and closes.
 */
#include "screens/profile/TeafileScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/FlagData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/profile/UserProfileChangeScreen.h"
#include "screens/profile/UserProfileViewScreen.h"
#include "visuals/Dizudive.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(TeafileScreen, XEntityClass, ListBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD5D90E00, 0x04B8,
                      0x406F, 0xA335, 0x643F6C2E826A);
ZYM_INTERFACE_MAP(TeafileScreen, ZYM_INTERFACE(IXSerializable));

// Hides the front-end logo for as long as the object lives; the destructor shows it again. The
// position depends on the game state, and a failed state query counts as the front end.
TeafileScreen::TeafileScreen() {
  SetIdentifier("Teafile");
  uint32_t state = 0;
  const bool bInGame = GameFlowService::Instance().GetState(state) && state == kInGameState;
  WindowBox::SetRelativePosition(bInGame ? XVector3{240.0f, 136.0f, 0.0f} : XVector3{0.0f, 0.0f, 0.0f}, false);
  SetJustify(TextJustificationEnum(0));
  SetScrollable(true);
  // Seven blanks leave room for the flag at the left of the title.
  XString title("       ");
  title += TextMan::GetText("WiFi.Hdr.FlagSet");
  SetTitle(title.c_str());
  SetSize(XVector2f{0.0f, 185.0f});
  BackdropService::Instance().HideFrontendLogo();
}

TeafileScreen::~TeafileScreen() { BackdropService::Instance().ShowFrontendLogo(); }

ZymPtr<TeafileScreen> TeafileScreen::Create(BaseScreen* pScreen, FlagData* pFlag) {
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  if (!pRoot) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeafileScreen: no screen to open over\n");
    return nullptr;
  }
  pRoot->Deactivate();
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_TeafileScreen);
  ZymPtr<TeafileScreen> pBox(pObject ? ZymFromPrimaryInterface<TeafileScreen>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeafileScreen: the class made no box\n");
    return nullptr;
  }
  // Read before the box is added and shown, so that it names the window that had the focus until
  // now. Delete gives the cursor back to it.
  if (FrontEndService::Running()) pBox->m_pPrevFocus = WindowsService::Instance().GetFocusedWindow();
  pBox->SetScreen(pScreen);
  // Set before the box joins the root window, because Initialize draws the flag from this member.
  pBox->m_pFlag = pFlag;
  pRoot->AddChildWindow(pBox.Get());
  pBox->Show();
  return pBox;
}

void TeafileScreen::Initialize() {
  ListBox::Initialize();
  SetBackground("border");
  ZymPtr<IXResourceInstance> pInstance;
  // The resource type is tested before the static_cast below, which checks nothing itself. Without
  // a sprite set the box still works, only without its flag picture.
  if (GRM::CreateInstance(UserProfileViewScreen::kPreviewName, pInstance, kPreviewScene, false) == ZYM_OK &&
      pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pSprite = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
    // One sprite with one frame is enough for the single flag, so every array edited below is
    // written at index 0 only. Each edit call may give null and is tested first.
    m_pSprite->SetNumSprites(1);
    m_pSprite->SetNumFrames(1);
    if (uint8_t* pFrames = m_pSprite->EditSpriteFrames()) pFrames[0] = 0;
    if (XVector2f* pSizes = m_pSprite->EditSpriteSizes()) pSizes[0] = XVector2f{14.0f, 14.0f};
    if (XCoord3f* pAt = m_pSprite->EditSpritePositions()) pAt[0] = XCoord3f{0.0f, 0.0f, 0.0f};
    if (uint8_t* pVisible = m_pSprite->EditSpriteVisibilities()) pVisible[0] = 0;
    XColor4ub colour = GetColour();
    Dizudive::FannyFlag(m_pFlag, &colour, m_pSprite);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("TeafileScreen: no sprite set \"%s\"; the flag is not shown\n",
                                           UserProfileViewScreen::kPreviewName);
  }
  SetCallbackOnCircle(FE::Bind(&TeafileScreen::OnCancel, this));
  Populate();
}

// Row 0 is the profile and row n is m_Teams[n - 1]. Menu and vector are cleared together to keep
// that match; the vector only borrows its teams.
void TeafileScreen::Populate() {
  ScrolledMenu* pMenu = this->pMenu();
  if (!pMenu) return;
  pMenu->ClearItems();
  m_Teams.clear();
  UserProfileChangeScreen::AddShownItem(pMenu, "", UserProfileMan::GetDisplayName(),
                                        FE::Bind(&TeafileScreen::OnProfile, this));
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next()) {
    // Teams from the default source are skipped before the limit is tested, so they do not use up
    // any of the kMaxTeams places.
    if (pTeam->GetDataSource() == kDataSource_Default) continue;
    if (m_Teams.size() >= kMaxTeams) break;
    m_Teams.push_back(pTeam);
    const XString name = pTeam->GetTitle() ? pTeam->GetTitle()->GetName() : XString();
    UserProfileChangeScreen::AddShownItem(pMenu, "", name, FE::Bind(&TeafileScreen::OnTeam, this));
  }
  // Blank rows without a callback pad the list to ten rows below the profile: 3 teams get 7
  // blanks, 10 or more get none.
  for (size_t rows = m_Teams.size(); rows < kFilledRows; ++rows) pMenu->AddTextItem("", "", 15.0f, nullptr);
  OnCursorOver();
  pMenu->SetCursor(0);
}

void TeafileScreen::OnProfile() {
  ZymPtr<UserProfileData> pCopy = UserProfileMan::CloneProfile();
  // The flag goes on the clone, so the current record is not edited in place. If cloning fails
  // nothing is stored, but the box closes all the same.
  if (pCopy) {
    pCopy->SetFlagData(m_pFlag.Get());
    UserProfileMan::InsertProfile(pCopy.Get());
    UserProfileWiz::Save(0, 0);
  }
  Delete();
}

void TeafileScreen::OnTeam() {
  ScrolledMenu* pMenu = this->pMenu();
  const uint32_t row = pMenu ? pMenu->GetCursor() : 0;
  // Refuses the profile row and the blank rows. With 3 teams only rows 1 to 3 pass, giving indices
  // 0 to 2.
  if (row == 0 || row > m_Teams.size()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("TeafileScreen: row %u holds no team\n", row);
    return;
  }
  ZymPtr<TeamData> pCopy(static_cast<TeamData*>(m_Teams[row - 1]->CreateClone()));
  if (pCopy) {
    pCopy->SetFlagData(m_pFlag.Get());
    UserProfileMan::InsertTeam(pCopy.Get());
    UserProfileWiz::Save(0, 0);
  }
  Delete();
}

void TeafileScreen::OnCancel() { Delete(); }

void TeafileScreen::Delete() {
  // Held until the close is over: the close may drop the last reference.
  ZymPtr<TeafileScreen> pSelf(this);
  Hide();
  OnCursorOut();
  // The cursor goes back before Close, and the reference is then dropped so the box no longer
  // keeps that window alive.
  if (m_pPrevFocus) m_pPrevFocus->OnCursorOver();
  m_pPrevFocus = nullptr;
  if (m_pSprite) {
    if (uint8_t* pVisible = m_pSprite->EditSpriteVisibilities()) pVisible[0] = 0;
  }
  Close();
}

int32_t TeafileScreen::LogicUpdate(uint32_t time) {
  // Placed anew on each update so the flag follows the box. It sits 22 units in from the left
  // edge: at a width of 300 that is 128 left of the box's x. At a height of 185 it is 92.5 + 9.5 =
  // 102 from the box's y.
  if (m_pSprite) {
    const XVector2f size = GetSize();
    const XVector3 at = GraphicAbsolutePosition();
    if (XCoord3f* pAt = m_pSprite->EditSpritePositions())
      pAt[0] = XCoord3f{at.x + 22.0f - size.x / 2.0f, at.y + size.y / 2.0f + 9.5f, 0.0f};
  }
  ListBox::LogicUpdate(time);
  return 16;
}

void TeafileScreen::CleanUp() {
  m_pSprite = nullptr;
  m_Teams.clear();
  m_pPrevFocus = nullptr;
  ListBox::CleanUp();
}
