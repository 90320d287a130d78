// WiFiBoardSnapshotLoadScreen: a gamer's four board snapshot slots, each
// labelled with its snapshot's title and date or as empty; choosing a
// filled slot shows its snapshot. The profile screens fetch the four files
// and push it with their handles.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "net/hFile.h"

class ListBox;
class ScrolledMenu;

ZYM_DECLARE_CLASS(WiFiBoardSnapshotLoadScreen);

class WiFiBoardSnapshotLoadScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiBoardSnapshotLoadScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 72;
  static constexpr const char* kListName = "WiFiBoardSnapshotLoad";
  static constexpr uint32_t kSlots = 4;
  static const char* const g_slots[kSlots];

  WiFiBoardSnapshotLoadScreen();
  ~WiFiBoardSnapshotLoadScreen() override;

  // Pushes the descriptor "Board SnapshotLoad" with copies of the four
  // handles, slot 0 first.
  static void ScreenStackPush(const net::hFile* pFiles);
  // A slot's label: "Net.Txt.Empty" for a dead handle, else "<title> - <day>
  // <month> <year>" of the snapshot's title and modification time (the
  // title only when the file's bytes hold a terminated one).
  static XString SlotLabel(const net::hFile& file);
  // The snapshot's title, empty unless the file's data holds a tag and a
  // terminated title.
  static XString StoredTitle(const void* pData, uint32_t size);
  // Appends one item per slot with its label and the handler.
  static void AddSlots(ScrolledMenu* pMenu, const net::hFile* pFiles, BaseScreen* pScreen,
                       const ZymPtr<class FrontEndCallback>& pOnSlot);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  void OnSlot(const char* pIdentifier);

  const net::hFile& GetFile(uint32_t slot) const { return m_files[slot < kSlots ? slot : 0]; }

 private:
  void Populate();

  ListBox* m_pList = nullptr;
  net::hFile m_files[kSlots];
};
