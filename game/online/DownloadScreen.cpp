/*
 * Lists the landscapes and flags found in the shared storage net::matron and downloads the one the
 * player picks. The work is a chain of Update_ steps held in g_update, one call per LogicUpdate;
 * while it is set, new choices and leaving by cancel are refused. A flag is read from its single
 * file and handed to the teafile screen. A landscape's parts are joined in g_buff, shown in the
 * preview and, if the player agrees, saved. Lists, transfers and buffer are shared at file level,
 * so ScreenStackPush resets the working state and the descriptor's leaving callback releases what
 * they hold.
 */
#include "online/DownloadScreen.h"

#include <cstring>
#include <memory>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/FlagData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/LandscapeUtils.h"
#include "net/hFile.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tStorageIter.h"
#include "profile/MemStickUtil.h"
#include "screens/profile/TeafileScreen.h"
#include "tasks/TaskMan.h"
#include "visuals/Dizudive.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(DownloadScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4E6A1D93,
                      0x8C25, 0x4B07, 0x9F3E, 0x7A15C0D84B26);
ZYM_INTERFACE_MAP(DownloadScreen, ZYM_INTERFACE(IXSerializable));

bool DownloadScreen::g_uplvs_continue = false;

namespace {

// One set for the program, outliving any one screen.
net::hString g_names[DownloadScreen::kMaxFiles];
// Names, titles and types run in parallel: menu row i is entry i of each, valid below g_count.
XString g_titles[DownloadScreen::kMaxFiles];
DownloadScreen::eType g_types[DownloadScreen::kMaxFiles] = {};
uint32_t g_count = 0;
uint32_t g_index = 0;
net::hFile g_files[DownloadScreen::kParts];
// Set for a part whose file handle was valid after Init; parts not started are ignored when the
// result is judged.
bool g_started[DownloadScreen::kParts] = {};
// Null while no landscape is held; g_size is the number of bytes filled so far, not the capacity.
std::unique_ptr<uint8_t[]> g_buff;
uint32_t g_size = 0;
// Keeps the downloaded flag alive for the teafile screen, which is given the plain pointer. It is
// let go when the screen leaves the stack or another flag replaces it.
ZymPtr<FlagData> g_flag;
// Null means idle. The step is a member pointer and is called on whichever screen is being
// updated.
void (DownloadScreen::*g_update)() = nullptr;

void FreeBuffer() {
  g_buff.reset();
  g_size = 0;
}

// Puts the word together byte by byte, lowest first, so neither alignment nor the machine's byte
// order matters: 10 02 00 00 in hex gives 0x210, or 528.
uint32_t ReadWord(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

DownloadScreen::DownloadScreen() { m_iLayoutFile = kLayoutFileIndex; }

DownloadScreen::~DownloadScreen() = default;

void DownloadScreen::DropTransfers() {
  for (uint32_t i = 0; i < kParts; ++i) {
    g_files[i].Kill();
    g_files[i].Done();
    g_started[i] = false;
  }
}

void DownloadScreen::ScreenStackPush() {
  // The step outlives the screen that set it, so it is cleared here to keep a new screen from
  // resuming an old download.
  g_update = nullptr;
  g_count = 0;
  FreeBuffer();
  g_uplvs_continue = false;
  // Empties the lists and transfers when the screen leaves the stack.
  BaseScreen::PushDescriptor(NewLeavingScreenDescriptor<DownloadScreen>(
      "LandView Profile", [](DownloadScreen&) {},
      [] {
        for (uint32_t i = 0; i < kMaxFiles; ++i) {
          g_names[i].Done();
          g_titles[i] = XString();
        }
        DropTransfers();
        FreeBuffer();
        g_flag = nullptr;
      }));
}

// Matches everything from the first dot, case included, so "hills.da0" is a landscape but
// "hills.v2.da0" is nothing. A landscape's later parts end in other digits and do not match, which
// gives it a single row. The title drops a prefix up to the first backslash and the four
// characters of the extension; it is left untouched when the name is not recognised.
DownloadScreen::eType DownloadScreen::Classify(const char* pName, XString* pTitle) {
  if (!pName) return kType_None;
  const char* pDot = std::strchr(pName, '.');
  if (!pDot) return kType_None;
  eType type = kType_None;
  if (std::strcmp(pDot, ".da0") == 0)
    type = kType_Landscape;
  else if (std::strcmp(pDot, ".flg") == 0)
    type = kType_Flag;
  else
    return kType_None;
  const char* pSlash = std::strchr(pName, '\\');
  const char* pStart = pSlash ? pSlash + 1 : pName;
  const size_t length = std::strlen(pStart);
  if (pTitle) *pTitle = XString(std::string(pStart, length >= 4 ? length - 4 : 0).c_str());
  return type;
}

// Appends a part in full or leaves buffer and size as they were. An empty part succeeds even
// without data.
bool DownloadScreen::AppendPart(uint8_t* pBuffer, uint32_t* pSize, const void* pPart, uint32_t partSize) {
  if (!pBuffer || !pSize || *pSize > kBufferSize) return false;
  if (partSize == 0) return true;
  // The first check has ruled out a size above the capacity, so this subtraction cannot wrap. With
  // 100 bytes free, a part of 100 fits and one of 101 is refused.
  if (!pPart || partSize > kBufferSize - *pSize) return false;
  std::memcpy(pBuffer + *pSize, pPart, partSize);
  *pSize += partSize;
  return true;
}

// Reads the icon's offset at byte 4 and its size at byte 8, hence the minimum of 12 bytes. The
// outputs are written on success alone.
bool DownloadScreen::IconSection(const uint8_t* pBuffer, uint32_t size, uint32_t* pOffset, uint32_t* pSectionSize) {
  if (!pBuffer || size < 12) return false;
  const uint32_t offset = ReadWord(pBuffer + 4);
  const uint32_t sectionSize = ReadWord(pBuffer + 8);
  // Compares with the space left instead of adding the two values, whose sum could wrap past 32
  // bits. In 1000 bytes, offset 900 with size 100 passes and size 101 fails.
  if (offset > size || sectionSize > size - offset) return false;
  *pOffset = offset;
  *pSectionSize = sectionSize;
  return true;
}

uint32_t DownloadScreen::GetCount() { return g_count; }
DownloadScreen::eType DownloadScreen::GetType(uint32_t row) { return row < kMaxFiles ? g_types[row] : kType_None; }
// The result is a reference, so a row out of range falls back to entry 0.
const XString& DownloadScreen::GetTitle(uint32_t row) { return g_titles[row < kMaxFiles ? row : 0]; }
uint32_t DownloadScreen::GetStartedTransfers() {
  uint32_t n = 0;
  for (bool b : g_started) n += b ? 1 : 0;
  return n;
}
bool DownloadScreen::IsIdle() { return g_update == nullptr; }
const net::hFile& DownloadScreen::GetTransfer(uint32_t part) { return g_files[part < kParts ? part : 0]; }

void DownloadScreen::Initialize() {
  BaseScreen::Initialize();
  Populate();
}

void DownloadScreen::Populate() {
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListBoxName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("DownloadScreen: the layout has no list box \"%s\"\n", kListBoxName);
    // Without a list OnDownload does nothing, so the screen stays usable without rows.
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&DownloadScreen::OnCancel, this));
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  g_count = 0;
  net::tStorageIter it;
  bool bMore = false;
  for (it.Init(net::matron); !it.Null(); it.Next()) {
    const net::hString name = it.Name();
    XString title;
    const eType type = Classify(name.GetText(), &title);
    if (type == kType_None) continue;
    // Tested after the type, so files that would not be listed anyway do not set off the warning.
    if (g_count >= kMaxFiles) {
      bMore = true;
      break;
    }
    g_names[g_count] = name;
    g_types[g_count] = type;
    g_titles[g_count] = title;
    XString text = title;
    text += " - ";
    text += TextMan::GetText(type == kType_Landscape ? "Text.Download.Landscape" : "Text.Download.Flag");
    pMenu->AddTextItem("q", text.c_str(), 15.0f, FE::Bind(&DownloadScreen::OnDownload, this));
    ++g_count;
  }
  if (bMore)
    g_PlobsVAZ_LogContext.Warning().PrintF("DownloadScreen: more than %u shared files; the rest are not listed\n",
                                           kMaxFiles);
  if (g_count == 0) {
    // The message and the spacers cannot take the cursor and have no callback; OnDownload also
    // refuses while g_count is 0.
    if (TextMenuItem* p = pMenu->AddTextItem("q", "Net.Txt.Empty", 15.0f, nullptr)) p->SetNavigable(false);
    for (int i = 0; i < 4; ++i)
      if (TextMenuItem* p = pMenu->AddTextItem("spacer", "", 15.0f, nullptr)) p->SetNavigable(false);
  }
  pMenu->SetCursor(0);
  SetCursor(pMenu);
}

int32_t DownloadScreen::LogicUpdate(uint32_t time) {
  if (g_update) (this->*g_update)();
  BaseScreen::LogicUpdate(time);
  return 16;
}

void DownloadScreen::CleanUp() { BaseScreen::CleanUp(); }

void DownloadScreen::OnCancel() {
  if (g_update) return;
  FrontEndService::Instance().ScreenStackPop(1);
}

void DownloadScreen::ShowAlert(const XString& text) {
  GenericScreen::ShowAlertEx(kAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

// The cursor's row is the index into the name tables, which holds because Populate adds one item
// per entry. The index is kept in g_index for the later steps, as the cursor may have moved by
// then.
void DownloadScreen::OnDownload() {
  if (g_update || !m_pList || g_count == 0) return;
  g_index = m_pList->pMenu()->GetCursor();
  if (g_index >= g_count) return;
  const bool bFlag = g_types[g_index] == kType_Flag;
  ShowAlert(TextMan::SearchReplace(TextMan::GetText(bFlag ? "WiFi.Req.Flagload" : "WiFi.Req.Landload"), "FILE",
                                   g_titles[g_index].c_str()));
  g_update = &DownloadScreen::Update_Okay_Download;
}

void DownloadScreen::Update_Okay_Download() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    g_update = nullptr;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  // Clears what an earlier download left open, so that its started flags do not count towards this
  // one.
  DropTransfers();
  if (g_types[g_index] == kType_Flag) {
    ShowAlert(TextMan::GetText("WiFi.Pen.Flagload"));
    g_files[0].Init(net::matron, g_names[g_index]);
    g_started[0] = g_files[0].IsValid();
  } else {
    ShowAlert(TextMan::GetText("WiFi.Pen.Landload"));
    const char* pName = g_names[g_index].GetText();
    const std::string base = pName ? pName : "";
    // The last character of the listed name is replaced by the part's digit: "hills.da0" gives
    // "hills.da0", "hills.da1" and so on. The search stops at the first part not in storage, so if
    // "hills.da2" is absent, parts 0 and 1 are fetched.
    for (uint32_t part = 0; part < kParts && !base.empty(); ++part) {
      std::string partName = base;
      partName.back() = char('0' + part);
      // The part must be one of the listed storage names.
      bool bThere = false;
      net::tStorageIter it;
      for (it.Init(net::matron); !it.Null() && !bThere; it.Next()) {
        const net::hString name = it.Name();
        bThere = name.GetText() && partName == name.GetText();
      }
      if (!bThere) break;
      net::hString storageName;
      storageName.Init(partName.c_str());
      g_files[part].Init(net::matron, storageName);
      g_started[part] = g_files[part].IsValid();
    }
  }
  g_update = &DownloadScreen::Update_Wait_Download;
}

// Waits until no transfer is busy, then judges them together: part 0 must have started and no
// started part may be dead.
void DownloadScreen::Update_Wait_Download() {
  for (const net::hFile& file : g_files)
    if (file.IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  bool bOk = g_started[0];
  for (uint32_t i = 0; i < kParts; ++i)
    if (g_started[i] && g_files[i].IsDead()) bOk = false;
  const bool bFlag = g_types[g_index] == kType_Flag;
  if (bOk && bFlag) {
    // The flag's bytes are read as an object archive whose root must be a
    // flag; anything else is a failed download.
    const uint8_t* pData = static_cast<const uint8_t*>(g_files[0].GetData());
    ZymPtr<FlagData> pFlag =
        pData ? Dizudive::ReadFlag(pData, g_files[0].GetSize(), "the downloaded flag") : ZymPtr<FlagData>();
    if (pFlag) {
      g_flag = pFlag;
      TeafileScreen::Create(this, g_flag.Get());
      // There is no buffer to save on this path; the last step waits for the memory stick to be
      // idle and then ends the chain.
      g_update = &DownloadScreen::Update_Done_Download;
      return;
    }
    bOk = false;
  }
  if (bOk) {
    // The nothrow form gives null when memory runs out, which the loop and the check after it turn
    // into a failed download.
    g_buff.reset(new (std::nothrow) uint8_t[kBufferSize]);
    g_size = 0;
    // Parts are joined in ascending order and each transfer is released once copied. If one does
    // not fit, the loop ends and the transfers left are dropped in Update_Wait_User.
    for (uint32_t i = 0; g_buff && bOk && i < kParts; ++i) {
      if (g_started[i]) bOk = AppendPart(g_buff.get(), &g_size, g_files[i].GetData(), g_files[i].GetSize());
      g_files[i].Kill();
      g_files[i].Done();
      g_started[i] = false;
    }
    if (!g_buff) bOk = false;
    if (!bOk)
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "DownloadScreen: the landscape's parts do not fit the %u-byte buffer; it is refused\n", kBufferSize);
  }
  if (!bOk) {
    ShowAlert(TextMan::GetText(bFlag ? "WiFi.Err.Flagload" : "WiFi.Err.Landload"));
    g_update = &DownloadScreen::Update_Wait_User;
    return;
  }
  if (FrontEndService* pMan = FrontEndService::Running()) pMan->StartLandscapePreview(true, g_buff.get(), g_size);
  // The preview does nothing here: the player confirms keeping the
  // landscape, which sets the preview's go-ahead.
  g_uplvs_continue = false;
  ShowAlert(TextMan::SearchReplace(TextMan::GetText("WiFi.Req.Landkeep"), "FILE", g_titles[g_index].c_str()));
  g_update = &DownloadScreen::Update_Keep_Download;
}

// Both answers lead to the save step; the flag tells it whether to write the landscape or throw it
// away.
void DownloadScreen::Update_Keep_Download() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  g_uplvs_continue = answer == 1;
  g_update = &DownloadScreen::Update_Save_Download;
}

void DownloadScreen::Update_Save_Download() {
  if (!g_uplvs_continue || !g_buff) {
    FreeBuffer();
    g_update = nullptr;
    return;
  }
  XString name;
  XString description;
  // Name and description stay empty when no landscape is running to supply them.
  if (LandscapeService::Instance().IsRunning()) LandscapeService::Instance().GenerateSaveFileInfo(&name, &description);
  uint32_t offset = 0;
  uint32_t sectionSize = 0;
  if (!IconSection(g_buff.get(), g_size, &offset, &sectionSize)) {
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "DownloadScreen: the landscape's icon section lies outside its %u bytes; it is saved without one\n", g_size);
    // A zero offset and size make the icon an empty section at the start of the buffer, so the
    // pointer passed to Save stays inside it.
    offset = 0;
    sectionSize = 0;
  }
  LandscapeUtils::Save(g_buff.get(), g_size, g_buff.get() + offset, sectionSize, name.c_str(), description.c_str());
  g_update = &DownloadScreen::Update_Done_Download;
}

// The buffer is kept until MemStickUtil is no longer busy, so its bytes are not freed under a save
// still in progress. Clearing the step then lets the player choose or leave again.
void DownloadScreen::Update_Done_Download() {
  if (MemStickUtil::IsBusy()) return;
  FreeBuffer();
  g_update = nullptr;
}

// Either answer dismisses the error. Transfers still open and a partly filled buffer are released
// before the screen goes idle.
void DownloadScreen::Update_Wait_User() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  DropTransfers();
  FreeBuffer();
  g_update = nullptr;
}
