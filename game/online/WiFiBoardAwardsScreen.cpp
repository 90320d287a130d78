/*
 * Shows a list of awards with their holders and opens a holder's profile on request.
 * ScreenStackPush keeps the viewer handles and titles in a descriptor, whose function copies them
 * into the screen's arrays; they must be there before Initialize, because it calls Populate, which
 * builds one row per award. A one-character row identifier carries the award's index from Populate
 * to OnViewProfile. The static s_bBackPending is raised by the constructor and dropped by
 * OnCancel, so that each screen pops the stack once.
 */
#include "online/WiFiBoardAwardsScreen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "net/tStatsIter.h"
#include "online/api/IBoardSocial.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardAwardsScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7D3F6A18, 0x2E94, 0x4A0B, 0x86C5, 0x19B4D7E2F360);
ZYM_INTERFACE_MAP(WiFiBoardAwardsScreen, ZYM_INTERFACE(IXSerializable));

bool WiFiBoardAwardsScreen::s_bBackPending = false;

WiFiBoardAwardsScreen::WiFiBoardAwardsScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  // The flag is static and the last OnCancel left it false; without this a newly made screen would
  // ignore Circle.
  s_bBackPending = true;
}

WiFiBoardAwardsScreen::~WiFiBoardAwardsScreen() = default;

void WiFiBoardAwardsScreen::ScreenStackPush(int32_t count, const net::hStatsViewer* pViewers, const XString* pTitles) {
  if (count < 0 || count > kMaxAwards || (count > 0 && (!pViewers || !pTitles))) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardAwardsScreen: %d awards given; at most %d are shown\n", count,
                                           kMaxAwards);
    // With both arrays given, 25 becomes 20 and -3 becomes 0. If either array is null the count is
    // 0 whatever was asked, so the copies below are empty ranges.
    count = (pViewers && pTitles) ? std::clamp(count, 0, kMaxAwards) : 0;
  }
  // Shares the viewers and copies the titles until the screen is made.
  std::vector<net::hStatsViewer> viewers(pViewers, pViewers + count);
  std::vector<XString> titles(pTitles, pTitles + count);
  BaseScreen::PushDescriptor(NewScreenDescriptor<WiFiBoardAwardsScreen>(
      "Board Awards",
      [](WiFiBoardAwardsScreen& screen, const std::vector<net::hStatsViewer>& keptViewers,
         const std::vector<XString>& keptTitles) {
        // The count was cut to kMaxAwards before the vectors were built, so these writes stay
        // inside the fixed arrays.
        screen.m_count = int32_t(keptViewers.size());
        for (int32_t i = 0; i < screen.m_count; ++i) {
          screen.m_viewers[i] = keptViewers[i];
          screen.m_titles[i] = keptTitles[i];
        }
      },
      std::move(viewers), std::move(titles)));
}

void WiFiBoardAwardsScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardAwardsScreen: the layout has no list box \"%s\"\n", kListName);
    // Populate uses m_pList and its menu without a test, so it must not be reached from here.
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiBoardAwardsScreen::OnCancel, this));
  Populate();
}

void WiFiBoardAwardsScreen::Populate() {
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  TabularTextTemplate layout(300.0f);
  layout.AddColumn(0.5f, kTextJustification_Left, 15.0f);
  layout.AddColumn(0.5f, kTextJustification_Left, 15.0f);
  for (int32_t i = 0; i < m_count; ++i) {
    // The row index as one character, offset by 32 so that row 0 is a space and not an empty
    // string; row 19 is code 51, the character 3. OnViewProfile takes the same 32 off again.
    const char identifier[2] = {char(32 + i), '\0'};
    const net::tStatsIter it(m_viewers[i]);
    XString holder;
    if (it.Null()) {
      holder = TextMan::GetText("WiFi.Nil.Award");
    } else {
      const net::hString name = it.GetName();
      const char* pName = name.GetText() ? name.GetText() : "";
      holder = g_BoardSocial->GetIcons(pName);
      holder += pName;
    }
    const char* columns[2] = {m_titles[i].c_str(), holder.c_str()};
    TabularTextItem* pRow = pMenu->AddTabularTextItem(
        identifier, layout, columns, 2, it.Null() ? nullptr : FE::Bind(&WiFiBoardAwardsScreen::OnViewProfile, this));
    if (!pRow) continue;
    // A row without a holder has no callback, so it offers only the way back.
    if (it.Null())
      pRow->SetDefButtonText(1, "FEText.Back");
    else
      pRow->SetDefButtonText(2, "WiFi.Opt.ViewProfile", "FEText.Back");
  }
  SetCursor(pMenu);
}

int32_t WiFiBoardAwardsScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiBoardAwardsScreen::CleanUp() { BaseScreen::CleanUp(); }

void WiFiBoardAwardsScreen::OnCancel() {
  // A further Circle press before the screen is gone stops here; otherwise it would pop the screen
  // beneath as well.
  if (!s_bBackPending) return;
  s_bBackPending = false;
  FrontEndService::Instance().ScreenStackPop(1);
}

void WiFiBoardAwardsScreen::OnViewProfile(const char* pIdentifier) {
  if (g_BoardSocial->IsBusy()) return;
  // The cast to uint8_t keeps codes above 127 from turning negative. A null identifier gives -1
  // and an empty one -32, and the range test refuses both.
  const int32_t index = pIdentifier ? int32_t(uint8_t(pIdentifier[0])) - 32 : -1;
  if (index < 0 || index >= m_count) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardAwardsScreen: no award \"%s\"\n", pIdentifier ? pIdentifier : "");
    return;
  }
  const net::tStatsIter it(m_viewers[index]);
  if (it.Null()) return;
  const net::hString name = it.GetName();
  g_BoardSocial->ViewProfile(name.GetText() ? name.GetText() : "");
}
