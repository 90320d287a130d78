/*
 * Lists a fetched statistics board ten rows at a time. The pushed descriptor hands the screen its
 * board, mode, view and a pointer to the viewer handle; Initialize then copies each row's rank and
 * name into m_rows, and from there on paging works on that copy alone. The page callbacks change
 * m_page and call Populate, which rebuilds the whole menu.
 */
#include "online/WiFiBoardViewerScreen.h"

#include <cstdio>
#include <cstring>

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
#include "online/WiFiBoardSetupScreen.h"
#include "online/WiFiBoardSnapshotViewScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardViewerScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x2A74E9C5, 0x0B38, 0x4E61, 0x9D27, 0x43F8A1C6E052);
ZYM_INTERFACE_MAP(WiFiBoardViewerScreen, ZYM_INTERFACE(IXSerializable));

net::hGamer WiFiBoardViewerScreen::g_gamer;

WiFiBoardViewerScreen::WiFiBoardViewerScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiBoardViewerScreen::~WiFiBoardViewerScreen() = default;

void WiFiBoardViewerScreen::ScreenStackPush(WiFiStats::eBoard board, WiFiStats::eMode mode, int32_t view,
                                            const net::hStatsViewer& viewer) {
  // Holds the values and its own copy of the viewer handle; the screen reads
  // the descriptor's copy.
  BaseScreen::PushDescriptor(NewLeavingScreenDescriptor<WiFiBoardViewerScreen>(
      "Board Viewer",
      [](WiFiBoardViewerScreen& screen, WiFiStats::eBoard b, WiFiStats::eMode m, int32_t v,
         const net::hStatsViewer& kept) {
        screen.m_board = b;
        screen.m_mode = m;
        screen.m_view = v;
        // This is the address of the descriptor's own handle, not a copy, so it may be used only
        // while the descriptor lives.
        screen.m_pViewer = &kept;
      },
      [] {
        g_gamer.Kill();
        g_gamer.Done();
      },
      board, mode, view, viewer));
}

void WiFiBoardViewerScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardViewerScreen: the layout has no list box \"%s\"\n", kListName);
    // A null list makes Populate return at once, so a list box without a menu is treated like a
    // missing one.
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiBoardViewerScreen::OnCancel, this));
  m_pList->SetDefButtonText(XString("FEText.Back"));
  m_pList->SetTitle(WiFiBoardSetupScreen::GetTitleKey(m_board));
  m_rows.clear();
  if (m_pViewer)
    for (net::tStatsIter it(*m_pViewer); !it.Null(); it.Next()) {
      // The string handle is held in a local while its text is copied into the row; a name without
      // text becomes an empty string.
      const net::hString name = it.GetName();
      m_rows.emplace_back(it.GetRank(), name.GetText() ? name.GetText() : "");
    }
  m_page = 0;
  Populate();
}

void WiFiBoardViewerScreen::Populate() {
  if (!m_pList) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  TabularTextTemplate layout(300.0f);
  layout.AddColumn(0.35f, kTextJustification_Right, 15.0f);
  layout.AddColumn(0.65f, kTextJustification_Left, 15.0f);
  // Page 2, for example, starts at row 20 and shows rows 20 to 29, or fewer if the rows end
  // sooner.
  const size_t first = size_t(m_page) * kRowsPerPage;
  for (size_t i = first; i < m_rows.size() && i < first + kRowsPerPage; ++i) {
    // Format needs kFormatSize bytes; the two extra leave room for the ". " added below.
    char rank[WiFiBoardSnapshotViewScreen::kFormatSize + 2];
    WiFiBoardSnapshotViewScreen::Format(
        rank, int64_t(m_rows[i].first > uint64_t(INT64_MAX) ? uint64_t(INT64_MAX) : m_rows[i].first));
    // The size 3 covers the dot, the space and the terminator: rank 1200 becomes "1,200. ".
    std::snprintf(rank + std::strlen(rank), 3, ". ");
    const char* columns[2] = {rank, m_rows[i].second.c_str()};
    pMenu->AddTabularTextItem("", layout, columns, 2, nullptr);
  }
  if (m_page > 0)
    pMenu->AddTextItem(kPreviousId, "WiFi.Opt.PrevPage", 15.0f, FE::Bind(&WiFiBoardViewerScreen::OnPreviousPage, this));
  // The comparison is strict so that a full last page offers no next item: with 20 rows, page 1
  // gives 10 + 10 < 20, which is false.
  if (first + kRowsPerPage < m_rows.size())
    pMenu->AddTextItem(kNextId, "WiFi.Opt.NextPage", 15.0f, FE::Bind(&WiFiBoardViewerScreen::OnNextPage, this));
  SetCursor(pMenu);
}

int32_t WiFiBoardViewerScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiBoardViewerScreen::CleanUp() { BaseScreen::CleanUp(); }

void WiFiBoardViewerScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

void WiFiBoardViewerScreen::OnPreviousPage() {
  // m_page is unsigned, so stepping back from 0 would wrap to a huge page number.
  if (m_page == 0) return;
  --m_page;
  Populate();
}

void WiFiBoardViewerScreen::OnNextPage() {
  // This is the same limit that decides whether Populate adds the next item: with 25 rows, page 2
  // gives 30 >= 25 and stays.
  if ((size_t(m_page) + 1) * kRowsPerPage >= m_rows.size()) return;
  ++m_page;
  Populate();
}
