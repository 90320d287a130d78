/*
 * Lists the entries of kLinks and opens the chosen one in the Steam overlay. The constructor picks
 * the layout, Initialize finds that layout's "Links" box and adds one item per table row, and each
 * item calls OnLink with its row number.
 */
#include "screens/help/LinksScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "steam/SteamApi.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(LinksScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x87F9D0A3, 0x13B5,
                      0x4BD6, 0xA13E, 0x37F8E484A571);
ZYM_INTERFACE_MAP(LinksScreen, ZYM_INTERFACE(IXSerializable));

// The addresses are placeholders for the game's own home, video and social
// pages: the publisher puts the real pages here before release.
const LinksScreen::Link LinksScreen::kLinks[kNumLinks] = {
    {"HomePage", "FEText.Zv4Page", "https://plobs.example.org/"},
    {"You Tube", "FEText.Zv4YouTube", "https://video.example.org/plobsgolf"},
    {"FaceBook", "FEText.Zv4FaceBook", "https://social.example.org/plobsgolf"}};

// The layout index is set here so that it is in place before Initialize looks for the layout's
// controls.
LinksScreen::LinksScreen() { m_iLayoutFile = kLayoutFileIndex; }

void LinksScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<LinksScreen>(), "Links"); }

void LinksScreen::Initialize() {
  BaseScreen::Initialize();
  // The cast gives null both when the child is missing and when it is not a ListBox; the screen
  // then has no entries and sets no cursor.
  ListBox* pBox = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("Links")) : nullptr;
  if (!pBox) return;
  if (FrontEndService* pMan = FrontEndService::Running()) pBox->SetCallbackOnCircle(pMan->PopScreenCallback());
  ScrolledMenu* pMenu = pBox->pMenu();
  if (!pMenu) return;
  // The bound i is the row in kLinks, so reordering the table moves text and address together.
  for (uint32_t i = 0; i < kNumLinks; ++i)
    pMenu->AddTextItem(kLinks[i].m_pIdentifier, kLinks[i].m_pTextKey, 15.0f, FE::Bind(&LinksScreen::OnLink, this, i),
                       ScrolledMenu::kAppend, 280.0f);
  SetCursor(pMenu);
}

int32_t LinksScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void LinksScreen::CleanUp() { BaseScreen::CleanUp(); }

void LinksScreen::OnLink(uint32_t index) {
  if (index >= kNumLinks) return;
  ISteamFriends* pFriends = SteamFriends();
  // Steam's interface is null when its API is not running; the choice is then logged and the
  // screen stays as it is.
  if (!pFriends) {
    g_PlobsVAZ_LogContext.Warning().PrintF("LinksScreen: no Steam client; the page %s is not opened\n",
                                           kLinks[index].m_pAddress);
    return;
  }
  pFriends->ActivateGameOverlayToWebPage(kLinks[index].m_pAddress);
}
