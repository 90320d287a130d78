/*
 * Shows the host's name for a given match in a pop-up over a screen. Create stores the match
 * handle before opening the box, because Initialize calls Populate, which reads the name from the
 * match's data page. Circle deletes the pop-up, and CleanUp releases the match handle.
 */
#include "online/WiFiMatchDetailsScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "flow/api/IGameFlow.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "net/hDataPage.h"
#include "net/hString.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(WiFiMatchDetailsScreen, XEntityClass, PopUpListBox, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xA44295DD, 0xC05C, 0x49FA, 0xA5CF, 0xCCCFE963DCA9);
ZYM_INTERFACE_MAP(WiFiMatchDetailsScreen, ZYM_INTERFACE(IXSerializable));

// Holds 1 from the constructor to the destructor, so it tells whether the pop-up exists.
uint8_t WiFiMatchDetailsScreen::g_yet_another_bloody_fe_workaround = 0;

WiFiMatchDetailsScreen::WiFiMatchDetailsScreen() {
  g_yet_another_bloody_fe_workaround = 1;
  // The game type pop-up's identifier: the two are never open over one
  // screen at once, since closing finds the window by identifier.
  SetIdentifier("WiFiGameTypeSelect");
  PlaceOver(XVector3{240.0f, 136.0f, 0.0f});
  SetSize(XVector2f{110.0f, 110.0f});
  SetColour(XColor4ub{0, 255, 0, 255});
  SetJustify(TextJustificationEnum(0));
  SetScrollable(true);
  SetTitle(TextMan::GetText("WiFi.Hdr.MatchDetails").c_str());
}

WiFiMatchDetailsScreen::~WiFiMatchDetailsScreen() { g_yet_another_bloody_fe_workaround = 0; }

void WiFiMatchDetailsScreen::Create(BaseScreen* pScreen, const net::hMatch& match) {
  ZymPtr<WiFiMatchDetailsScreen> pBox =
      Make<WiFiMatchDetailsScreen>(pScreen, CLSID_WiFiMatchDetailsScreen, "WiFiMatchDetailsScreen");
  // If no box can be made, nothing is opened and the caller gets no report.
  if (!pBox) return;
  // Before the pop-up is added, so that its set-up sees the match.
  pBox->m_match = match;
  pBox->Open(pScreen);
}

void WiFiMatchDetailsScreen::Initialize() {
  PopUpListBox::Initialize();
  SetCallbackOnCircle(FE::Bind(&WiFiMatchDetailsScreen::OnCancel, this));
  SetBackground("border");
  Populate();
}

void WiFiMatchDetailsScreen::Populate() {
  ScrolledMenu* pMenu = this->pMenu();
  if (!pMenu) return;
  // Old rows go first, so a repeated call does not show the host twice.
  pMenu->ClearItems();
  TabularTextTemplate layout(kRowWidth);
  layout.AddColumn(0.4f, TextJustificationEnum(4), 15.0f);
  layout.AddColumn(0.6f, TextJustificationEnum(4), 15.0f);
  const net::hDataPage page = m_match.GetDataPage();
  net::hString host;
  // The key must agree with the one under which WiFiHostSetupScreen::PublishMatch stores the
  // host's name.
  page.GetString("aHostName", &host);
  // The host's completion is published too; the row shows the name only.
  int32_t completion = 0;
  page.GetSint32("aHostComp", &completion);
  const char* columns[2] = {"", ""};
  if (TabularTextItem* pRow = pMenu->AddTabularTextItem("", layout, columns, 2, nullptr)) {
    pRow->SetString(0, "WiFi.Opt.Host");
    pRow->SetString(1, host.GetText());
  }
}

void WiFiMatchDetailsScreen::OnCancel() { Delete(); }

void WiFiMatchDetailsScreen::CleanUp() {
  // The match handle is released here, before the base class takes the pop-up down, and not left
  // to the destructor.
  m_match.Done();
  PopUpListBox::CleanUp();
}
