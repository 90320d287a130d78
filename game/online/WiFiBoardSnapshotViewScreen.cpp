/*
 * Decodes a stored board snapshot and shows it as a table, with the cursor on the player's own row
 * when there is one. Populate passes the bytes of m_file to Show, which lets Read parse them
 * through SnapshotCursor, LayoutColumns size the columns and Format write the numbers. Gamer
 * snapshots get three columns, clan snapshots six, with won, drawn and lost before the rating.
 * Bytes that do not parse leave an empty menu.
 */
#include "online/WiFiBoardSnapshotViewScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "net/hClan.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "online/api/IBoardSocial.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardSnapshotViewScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x3B0E5C21, 0x4A77, 0x4D1F, 0x9A3C, 0x61D2B84E0F19);
ZYM_INTERFACE_MAP(WiFiBoardSnapshotViewScreen, ZYM_INTERFACE(IXSerializable));

// Shared by all instances: the constructor sets it and the first OnCancel clears it, so a second
// Circle press before the screen is gone does not pop another screen.
bool WiFiBoardSnapshotViewScreen::s_bBackPending = false;

namespace {

constexpr int64_t kLargestShown = 999999999;

// A bounded reader over the snapshot bytes: every read checks the bytes
// left first.
class SnapshotCursor {
 public:
  // The size must be at least 4, which Read checks first. Reading starts behind the tag, and a
  // smaller size would make the unsigned m_size - m_at wrap round and pass the bounds checks.
  SnapshotCursor(const uint8_t* pData, size_t size) : m_pData(pData), m_size(size) {}
  bool ReadI64(int64_t* pValue) {
    if (m_size - m_at < 8) return false;
    uint64_t v = 0;
    // The bytes are little-endian, so the loop starts at the highest one; 2A 01 followed by six
    // zero bytes gives 0x12A, or 298. Building the value by shifts keeps it independent of the
    // host's byte order and of alignment.
    for (int i = 7; i >= 0; --i) v = (v << 8) | m_pData[m_at + size_t(i)];
    m_at += 8;
    *pValue = int64_t(v);
    return true;
  }
  bool ReadI32(int32_t* pValue) {
    if (m_size - m_at < 4) return false;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_pData[m_at + size_t(i)];
    m_at += 4;
    *pValue = int32_t(v);
    return true;
  }
  // A NUL-terminated text; false when the terminator is not within the data.
  bool ReadText(std::string* pText) {
    const void* pEnd = std::memchr(m_pData + m_at, 0, m_size - m_at);
    if (!pEnd) return false;
    const size_t length = size_t(static_cast<const uint8_t*>(pEnd) - (m_pData + m_at));
    pText->assign(reinterpret_cast<const char*>(m_pData + m_at), length);
    // The step goes past the terminator too, so the next field starts right behind it; m_at can
    // reach m_size but not exceed it.
    m_at += length + 1;
    return true;
  }
  size_t At() const { return m_at; }

 private:
  const uint8_t* m_pData;
  size_t m_size;
  size_t m_at = 4;
};

// Characters of the grouped form of the value, negative values counting as 0.
float GroupedChars(int64_t value) {
  // Measuring with Format itself keeps the column widths in step with the text shown: 1234567
  // becomes "1,234,567" and counts as 9.
  char text[WiFiBoardSnapshotViewScreen::kFormatSize];
  WiFiBoardSnapshotViewScreen::Format(text, std::max<int64_t>(value, 0));
  return float(std::strlen(text));
}

}  // namespace

WiFiBoardSnapshotViewScreen::WiFiBoardSnapshotViewScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  s_bBackPending = true;
}

WiFiBoardSnapshotViewScreen::~WiFiBoardSnapshotViewScreen() = default;

void WiFiBoardSnapshotViewScreen::ScreenStackPush(const net::hFile& file) {
  // Holds its own copy of the handle until the screen is made from it.
  BaseScreen::PushDescriptor(NewScreenDescriptor<WiFiBoardSnapshotViewScreen>(
      "Board SnapshotView", [](WiFiBoardSnapshotViewScreen& screen, const net::hFile& f) { screen.m_file = f; }, file));
}

bool WiFiBoardSnapshotViewScreen::Read(const uint8_t* pData, size_t size, Snapshot* pOut) {
  if (!pData || size < 4) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardSnapshotViewScreen: a snapshot of %zu bytes has no tag\n", size);
    return false;
  }
  // Parsing fills a local, and pOut is assigned only after the last row has been read, so a failed
  // Read leaves the caller's snapshot unchanged.
  Snapshot snapshot;
  if (std::memcmp(pData, "CLAN", 4) == 0)
    snapshot.bClan = true;
  else if (std::memcmp(pData, "GAME", 4) != 0) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardSnapshotViewScreen: the snapshot's tag is unknown\n");
    return false;
  }
  SnapshotCursor in(pData, size);
  bool bOk = in.ReadText(&snapshot.title);
  // All kRows rows must be present, including those with rank 0. A gamer row is an 8-byte rank,
  // the name with its NUL and an 8-byte rating, so "Bob" takes 20 bytes; a clan row has three
  // 4-byte counts before the rating and takes 32. Bytes after the last row are ignored.
  for (uint32_t i = 0; bOk && i < kRows; ++i) {
    Row& row = snapshot.rows[i];
    bOk = in.ReadI64(&row.rank) && in.ReadText(&row.name);
    if (bOk && snapshot.bClan) bOk = in.ReadI32(&row.won) && in.ReadI32(&row.drawn) && in.ReadI32(&row.lost);
    if (bOk) bOk = in.ReadI64(&row.rating);
  }
  if (!bOk) {
    // A failed read does not advance the cursor, so At() is the offset of the field that could not
    // be read.
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "WiFiBoardSnapshotViewScreen: the snapshot of %zu bytes ends before its ten rows (at byte %zu)\n", size,
        in.At());
    return false;
  }
  *pOut = std::move(snapshot);
  return true;
}

void WiFiBoardSnapshotViewScreen::Format(char* pOut, int64_t value) {
  // The size of a negative value is taken without overflow for the lowest.
  const bool bNegative = value < 0;
  uint64_t magnitude = bNegative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  // Larger sizes are shown as 999,999,999, which also keeps the three parts within int32_t. The
  // longest text is then "-999,999,999", 12 characters and the terminator.
  if (magnitude > uint64_t(kLargestShown)) magnitude = uint64_t(kLargestShown);
  const int32_t millions = int32_t(magnitude / 1000000);
  const int32_t thousands = int32_t(magnitude / 1000 % 1000);
  const int32_t units = int32_t(magnitude % 1000);
  const char* pSign = bNegative ? "-" : "";
  // Groups after the first are padded to three digits: 1000005 splits into 1, 0 and 5 and prints
  // "1,000,005", while -1234 prints "-1,234".
  if (millions > 0)
    std::snprintf(pOut, kFormatSize, "%s%d,%.3d,%.3d", pSign, millions, thousands, units);
  else if (thousands > 0)
    std::snprintf(pOut, kFormatSize, "%s%d,%.3d", pSign, thousands, units);
  else
    std::snprintf(pOut, kFormatSize, "%s%d", pSign, units);
}

WiFiBoardSnapshotViewScreen::Columns WiFiBoardSnapshotViewScreen::LayoutColumns(const Snapshot& snapshot) {
  int64_t largest[5] = {0, 0, 0, 0, 0};  // rank, won, drawn, lost, rating
  size_t longest = 4;
  for (const Row& row : snapshot.rows) {
    // Rank 0 marks an empty row, which Show leaves blank, so it must not widen a column.
    if (row.rank == 0) continue;
    largest[0] = std::max(largest[0], row.rank);
    largest[1] = std::max<int64_t>(largest[1], row.won);
    largest[2] = std::max<int64_t>(largest[2], row.drawn);
    largest[3] = std::max<int64_t>(largest[3], row.lost);
    largest[4] = std::max(largest[4], row.rating);
    longest = std::max(longest, row.name.size());
  }
  Columns columns;
  // The two extra characters make room for the ". " that Show appends to the rank: a largest rank
  // of 1234 needs 5 + 2 character widths.
  columns.widths[0] = kCharWidth * (GroupedChars(largest[0]) + 2.0f);
  columns.widths[1] = kCharWidth * (float(longest) + 2.0f);
  if (snapshot.bClan) {
    columns.count = 6;
    // largest[1] to largest[4] go to columns 2 to 5, because the name sits in column 1; a gamer
    // snapshot uses only the rating, in column 2.
    for (uint32_t i = 1; i < 5; ++i) columns.widths[i + 1] = kCharWidth * GroupedChars(largest[i]);
  } else {
    columns.count = 3;
    columns.widths[2] = kCharWidth * GroupedChars(largest[4]);
  }
  for (uint32_t i = 0; i < columns.count; ++i) columns.total += columns.widths[i];
  if (columns.total > kMaxTableWidth) {
    // Only the name column gives up room, and never below nothing.
    const float excess = std::min(columns.total - kMaxTableWidth, columns.widths[1]);
    // The total shrinks along with the name column and so stays the sum of the widths, which Show
    // divides by. With the table 80 over the limit and a name column of 50, the name drops to 0
    // and the table remains 30 over.
    columns.widths[1] -= excess;
    columns.total -= excess;
  }
  return columns;
}

XString WiFiBoardSnapshotViewScreen::DatedTitle(const char* pTitle, uint32_t time) {
  const std::time_t when = std::time_t(time);
  std::tm date = {};
  // The date is in UTC. tm_mon counts from 0 and tm_year from 1900, hence the additions below:
  // time 2678400, 31 days after the epoch, gives day 1, key "FEText.Month2" and year 1970.
  gmtime_r(&when, &date);
  char key[32];
  std::snprintf(key, sizeof(key), "FEText.Month%d", date.tm_mon + 1);
  const XString month = TextMan::GetText(key);
  char text[512];
  // Text beyond 511 characters is cut off, and as the title comes first, a very long one costs the
  // date.
  std::snprintf(text, sizeof(text), "%s - %d %s %d", pTitle ? pTitle : "", date.tm_mday, month.c_str(),
                date.tm_year + 1900);
  return XString(text);
}

void WiFiBoardSnapshotViewScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardSnapshotViewScreen: the layout has no list box \"%s\"\n",
                                           kListName);
    m_pList = nullptr;
    return;
  }
  GetRootWindow()->SetDefButtonText(XString("FEText.Back"));
  GetRootWindow()->SetCallbackOnCircle(FE::Bind(&WiFiBoardSnapshotViewScreen::OnCancel, this));
  Populate();
}

int32_t WiFiBoardSnapshotViewScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiBoardSnapshotViewScreen::CleanUp() { BaseScreen::CleanUp(); }

void WiFiBoardSnapshotViewScreen::OnCancel() {
  if (!s_bBackPending) return;
  s_bBackPending = false;
  FrontEndService::Instance().ScreenStackPop(1);
}

void WiFiBoardSnapshotViewScreen::Populate() {
  const uint8_t* pData = static_cast<const uint8_t*>(m_file.GetData());
  // Without data the size is passed as 0, so Read refuses it and the list stays empty.
  Show(pData, pData ? m_file.GetSize() : 0, m_file.GetLastModificationTime());
}

void WiFiBoardSnapshotViewScreen::Show(const uint8_t* pData, size_t size, uint32_t time) {
  if (!m_pList) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  SetCursor(pMenu);
  Snapshot snapshot;
  // On a failed parse the old rows are removed but the list's title is left as it was.
  if (!Read(pData, size, &snapshot)) {
    pMenu->ClearItems();
    return;
  }
  m_pList->SetTitle(DatedTitle(snapshot.title.c_str(), time).c_str());
  pMenu->ClearItems();
  const Columns columns = LayoutColumns(snapshot);
  TabularTextTemplate layout(columns.total);
  // The template takes each column as a share of the total, so a width of 70 in a table of 350 is
  // passed as 0.2. Names are aligned left and numbers right.
  for (uint32_t i = 0; i < columns.count; ++i)
    layout.AddColumn(columns.total > 0.0f ? columns.widths[i] / columns.total : 0.0f,
                     i == 1 ? kTextJustification_Left : kTextJustification_Right, 15.0f);

  // The row to put the cursor on: the last naming the signed-in gamer, or
  // in a clan snapshot the player's clan.
  const net::hString gamerName = net::gamer.GetName();
  const char* pGamer = gamerName.GetText();
  XString clanName;
  if (snapshot.bClan) {
    net::hClan clan;
    g_BoardSocial->GetClan(clan);
    const net::hString name = clan.GetName();
    // clanName is declared outside this block because name and clan end with it, while the row
    // loop below still compares against the text.
    if (name.GetText()) clanName = name.GetText();
  }
  int32_t cursorRow = -1;
  for (uint32_t i = 0; i < kRows; ++i) {
    const Row& row = snapshot.rows[i];
    // The two extra bytes hold the ". " that strcat adds to the rank.
    char texts[6][kFormatSize + 2] = {};
    const char* pColumns[6] = {"", "", "", "", "", ""};
    std::string name;
    if (row.rank != 0) {
      Format(texts[0], row.rank);
      std::strcat(texts[0], ". ");
      name = row.name;
      pColumns[0] = texts[0];
      pColumns[1] = name.c_str();
      const int64_t numbers[4] = {row.won, row.drawn, row.lost, row.rating};
      // A gamer snapshot starts at index 3, so only the rating is written, to column 2; a clan
      // snapshot starts at 0 and fills columns 2 to 5.
      const uint32_t first = snapshot.bClan ? 0 : 3;
      for (uint32_t n = first, c = 2; n < 4; ++n, ++c) {
        Format(texts[c], numbers[n]);
        pColumns[c] = texts[c];
      }
    }
    char identifier[2] = {snapshot.bClan ? char(32 + i) : '\0', '\0'};
    // Blank rows are added too, so item i is always row i and cursorRow can be used as a menu
    // index.
    pMenu->AddTabularTextItem(identifier, layout, pColumns, static_cast<unsigned char>(columns.count), nullptr);
    // Names are compared without regard to case, and the tests for an empty name keep a row with
    // no name from matching a missing one.
    const bool bGamer = row.rank != 0 && pGamer && *pGamer && strcasecmp(row.name.c_str(), pGamer) == 0;
    const bool bClan =
        row.rank != 0 && snapshot.bClan && clanName.c_str()[0] && strcasecmp(row.name.c_str(), clanName.c_str()) == 0;
    if (bGamer || bClan) cursorRow = int32_t(i);
  }
  // With no matching row the cursor stays where the menu has it.
  if (cursorRow >= 0) pMenu->SetCursor(uint32_t(cursorRow));
}
