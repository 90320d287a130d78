// WiFiBoardSnapshotViewScreen: shows one saved board snapshot (ten rows of
// a statistics board kept in a gamer's public storage) as a table under
// the snapshot's title and date. It also reads the snapshot file: a tag
// ("GAME" or "CLAN"), a terminated title and ten rows, all checked against
// the file's size before use; a short or malformed file shows an empty,
// untitled table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "net/hFile.h"

class ListBox;
class TabularTextTemplate;

ZYM_DECLARE_CLASS(WiFiBoardSnapshotViewScreen);

class WiFiBoardSnapshotViewScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiBoardSnapshotViewScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 71;
  static constexpr const char* kListName = "WiFiBoardSnapshotView";
  static constexpr uint32_t kRows = 10;
  // The largest snapshot a save writes.
  static constexpr uint32_t kMaxSize = 4096;
  static constexpr float kMaxTableWidth = 400.0f;
  static constexpr float kCharWidth = 15.0f;
  // A grouped number's longest form ("999,999,999" or "-999,999,999") and
  // its terminator.
  static constexpr size_t kFormatSize = 16;

  // One row of a snapshot; rank 0 marks an empty row. Won, drawn and lost
  // are carried by clan snapshots only.
  struct Row {
    int64_t rank = 0;
    std::string name;
    int32_t won = 0;
    int32_t drawn = 0;
    int32_t lost = 0;
    int64_t rating = 0;
  };
  struct Snapshot {
    bool bClan = false;
    std::string title;
    Row rows[kRows];
  };
  // The table's columns: 3 for a gamer snapshot, 6 for a clan snapshot.
  struct Columns {
    uint32_t count = 0;
    float widths[6] = {};
    float total = 0.0f;
  };

  WiFiBoardSnapshotViewScreen();
  ~WiFiBoardSnapshotViewScreen() override;

  // Pushes the descriptor "Board SnapshotView" holding a copy of the handle.
  static void ScreenStackPush(const net::hFile& file);

  // Reads a snapshot file: false with a log line, and nothing kept, unless
  // it holds a known tag, a terminated title and ten complete rows within
  // its size. Bytes after the tenth row are ignored.
  static bool Read(const uint8_t* pData, size_t size, Snapshot* pOut);
  // The value grouped in threes with commas ("1,200,000"); values above
  // 999,999,999 are written as 999,999,999 and negative ones with a minus
  // sign before their grouped size. pOut holds at least kFormatSize bytes.
  static void Format(char* pOut, int64_t value);
  // The column widths of the snapshot's table: each number column 15 per
  // character of its largest grouped value over the non-empty rows
  // (negative values count as 0), the rank column two characters more for
  // its ". ", the name column 15 per character of the longest name (at
  // least 4) plus two; past 400 in all, the name column gives up the excess.
  static Columns LayoutColumns(const Snapshot& snapshot);
  // "<title> - <day> <month> <year>" of a modification time (seconds since
  // 1970, UTC); months are "FEText.Month1" to "FEText.Month12".
  static XString DatedTitle(const char* pTitle, uint32_t time);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  // Fills the list from the snapshot bytes and their modification time.
  void Show(const uint8_t* pData, size_t size, uint32_t time);

  ListBox* GetList() const { return m_pList; }
  const net::hFile& GetFile() const { return m_file; }
  // The back-pending flag: set by construction, cleared by the first Back.
  static bool IsBackPending() { return s_bBackPending; }

 private:
  void Populate();

  ListBox* m_pList = nullptr;
  net::hFile m_file;
  static bool s_bBackPending;
};
