/*
 * Serves the telnet console's resource pages as a small state machine. Update pumps the terminal
 * and passes at most one key per call to HandleKeyCommand, which decides from m_uPageState what
 * the key means and redraws through the page methods; these build their text in an XString and
 * hand it to Send. CreateVarList fills m_List from ForEachResource through the filters, and the
 * list and details pages read it by index, so it has to be built before either is drawn.
 * m_uSelected and m_uInstance carry the choice made on the list over to the details page.
 */
#include "ZymHelp/GrmTelnetService.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "XApp/Message.h"
#include "XBase/XLogContext.h"
#include "XBase/XStringStream.h"
#include "XBase/XTextStream.h"
#include "Xrm/BundleListEntry.h"
#include "Xrm/GRM.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "ZymHelp/ZymHelpUnit.h"

ZYM_DEFINE_CLASS_FULL(GrmTelnetService, XServiceClass, Service, ZymHelp, kCategory_Service, 0, nullptr, 0x4E7A19C3,
                      0x2B58, 0x4F06, 0x9D31, 0x6A0C85E2F947);
ZYM_INTERFACE_MAP(GrmTelnetService, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

// Set by the constructor and cleared by the destructor only if it still points at that object, so
// a newer instance is not lost when an older one goes.
GrmTelnetService* GrmTelnetService::c_pTheInstance = nullptr;

namespace GrmTS {

const char* const g_pIntro[] = {
    "*******************************************************************************",
    "*               Graphical Resource Management Telnet Service                  *",
    "*******************************************************************************",
    "",
    "This service allows you to view the currently allocated graphical resources,",
    "including details about where in the game they were allocated.  For more",
    "detailed information about the graphical objects themselves, you should use a",
    "more fully featured interface, such as the http server built into the game.",
    "The majority of operations can be carried out with single key presses, and",
    "these are displayed in angled brackets where appropriate.  More detailed help",
    "on available commands can be accessed by entering a <?> symbol.",
    "",
    "To return back to the main menu screen at any time press <Ctrl>+<C>.",
    "",
    "Press any key to continue...",
};
constexpr uint32_t kIntroLines = sizeof(g_pIntro) / sizeof(g_pIntro[0]);
// The eighth line is padded to two lines' width.
constexpr uint32_t kWideIntroLine = 7;

// Two heading lines, then the empty row. The empty row is drawn first under the fields and again
// over rows that no longer have a resource.
const char* const g_pVarList[] = {
    "Key | Name                         | Type         | #       | Section | Loaded ",
    "----|------------------------------|--------------|---------|---------|--------",
    "    |                              |              |         |         |        ",
};

// Zero-based screen columns where each field's text starts, matched by hand to the bars in
// g_pVarList: the name starts at 6 and its 28 characters end at 33, before the bar at 35.
// Positions, sizes and the Column enum share one order, so a changed column needs all of them and
// the three strings changed together.
constexpr uint32_t g_puColumnPositions[] = {0, 6, 37, 52, 62, 72};
constexpr uint32_t g_puColumnSizes[] = {3, 28, 12, 7, 7, 6};
enum Column { kKey, kName, kType, kCount, kSection, kLoaded };

// A row's label is its index in this string. With 19 rows the labels run from 0 to 9 and A to I
// (index 18), which keeps them clear of the command letters N, P, R, S, T and Y.
const char g_pRowKeys[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char g_pLowerRowKeys[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr uint32_t kNumRowKeys = 36;

const char* const g_pResourceHeader[] = {
    "Name             :", "Type             :", "Num Instances    :", "Current Instance :", "Stack Details    :"};
constexpr uint32_t kValueColumn = 19;
constexpr uint32_t kStackLine = 5;
constexpr uint32_t kOptionsLine = 24;
// Stack lines from this one on are drawn bright.
constexpr uint32_t kBrightStackLine = 5;

const char* const g_pResourceOptions = "Options: <N>ext resource, <P>revious resource, <R>eturn to main menu";
const char* const g_pHelp = "Not implemented yet - press any key...";

// The colour sequences of the options line's pieces.
const char* const kWhiteSequence = "\033[0;37m";
const char* const kBrightWhiteSequence = "\033[1;37m";

// A run of text in one brightness; the bright pieces are the keys to press. Initialize joins them
// into m_VarOptions, each behind its own colour sequence.
struct OptionPiece {
  const char* m_pText;
  bool m_bBright;
};
const OptionPiece kOptionPieces[] = {
    {"Options: ", false}, {"N", true}, {"ext, ", false},    {"P", true}, {"revious, <", false},     {"?", true},
    {">Help, ", false},   {"R", true}, {"efresh, ", false}, {"T", true}, {"oggle in use, ", false}, {"S", true},
    {"ection, T", false}, {"y", true}, {"pe", false},
};

// The line padded with spaces to the width.
std::string Padded(const char* pText, uint32_t width) {
  std::string s(pText);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace GrmTS

using namespace GrmTS;

namespace {

// Every resource the manager holds: those of its resource table in the
// table's order, then those of its loaded bundles, bundle by bundle (the
// game loads its resources as bundles).
template <class F>
void ForEachResource(F&& f) {
  // Without a manager nothing is visited. The callback gets non-null descriptors only and returns
  // false to end the whole walk, bundles included. Nothing here filters duplicates: a descriptor
  // found in both places is passed twice.
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pGrm) return;
  unsigned cursor = 0;
  IXBaseResourceDescriptor* pDescriptor = nullptr;
  while (pGrm->GetNextResource(cursor, pDescriptor)) {
    if (pDescriptor && !f(pDescriptor)) return;
    // Cleared before the next call so that a step which leaves the pointer unset is skipped
    // instead of visiting the previous descriptor again.
    pDescriptor = nullptr;
  }
  for (const BundleListEntry* pBundle = pGrm->GetRegistry().GetFirstBundle(); pBundle; pBundle = pBundle->m_pNext)
    for (uint32_t i = 0; i < pBundle->m_nCount; ++i)
      if (IXBaseResourceDescriptor* p = pBundle->m_pDescriptors[i].Get())
        if (!f(p)) return;
}

}  // namespace

GrmTelnetService::GrmTelnetService() { c_pTheInstance = this; }

GrmTelnetService::~GrmTelnetService() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_List.clear();
}

// If the base handler fails on the birth message, Initialize is not run, and the section count and
// the options line stay empty.
ZRESULT GrmTelnetService::HandleMessage(const Message* pMessage) {
  if (pMessage && pMessage->GetType() == kMsgTaskBirth) {
    if (ZYM_FAILED(Service::HandleMessage(pMessage))) return ZYM_E_FAIL;
    Initialize();
    return ZYM_OK;
  }
  return Service::HandleMessage(pMessage);
}

// Without a manager the section count stays 0, and the S key then only switches between section 0
// and no filter.
void GrmTelnetService::Initialize() {
  m_nTerminal = TelnetObject::RegisterService(kServiceName);
  if (XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance)
    m_uSectionCount = pGrm->GetMaxSections();
  size_t at = 0;
  for (const OptionPiece& piece : kOptionPieces) {
    const char* pSequence = piece.m_bBright ? kBrightWhiteSequence : kWhiteSequence;
    for (const char* p : {pSequence, piece.m_pText}) {
      const size_t n = std::strlen(p);
      // Keeps one byte for the closing zero. The 15 pieces take 71 bytes of text and 15 sequences
      // of 7 bytes, 176 of the 256; added pieces have to stay within the rest, since text that
      // does not fit is left out.
      if (at + n >= kOptionsSize) break;
      std::memcpy(m_VarOptions + at, p, n);
      at += n;
    }
  }
  m_VarOptions[at] = 0;
}

int32_t GrmTelnetService::Update(uint32_t) {
  // A console started after this service took its page there once it runs.
  if (m_nTerminal < 0 && TelnetObject::c_bInitialised) m_nTerminal = TelnetObject::RegisterService(kServiceName);
  // With no terminal there is nothing to pump; the next timed call tries again.
  if (m_nTerminal < 0) return int32_t(kUpdatePeriod);
  const uint32_t terminal = uint32_t(m_nTerminal);
  // The pump comes first, so that the connection and data checks below see what has just arrived.
  TelnetObject::Update(terminal);
  if (TelnetObject::IsNewlyConnected(terminal)) {
    // Echo is turned off because keys are commands: an echoed character would land in the drawn
    // page. The intro also resets the page state for the new connection, while the filters keep
    // their last settings.
    TelnetObject::Echo(terminal, false);
    ShowIntroScreen();
  }
  if (TelnetObject::IsDataAvailable(terminal))
    HandleKeyCommand(static_cast<unsigned char>(TelnetObject::GetNextCharacter(terminal)));
  return int32_t(kUpdatePeriod);
}

void GrmTelnetService::Send(const XString& page) {
  if (m_nTerminal < 0) return;
  TelnetObject::SendText(uint32_t(m_nTerminal), page.c_str(), TelnetObject::kTerminalReset);
}

// For width 12, "RenderTargets" (13 characters) becomes "RenderTar...", and "Mesh" gets eight
// blanks. The blanks matter on screen, as they wipe a longer text left by the page shown before.
// The width must be at least 3, because width - 3 is unsigned. Null counts as empty text.
XString GrmTelnetService::FitToColumn(const char* pText, uint32_t width) {
  std::string s(pText ? pText : "");
  if (s.size() > width)
    s = s.substr(0, width - 3) + "...";
  else
    s.append(width - s.size(), ' ');
  return XString(s.c_str());
}

// ---- Pages ------------------------------------------------------------------

void GrmTelnetService::ShowIntroScreen() {
  XString page;
  TelnetObject::Clear(page);
  TelnetObject::Home(page);
  for (uint32_t i = 0; i < kIntroLines; ++i) {
    // The wide line is padded to 158 characters, the others to 79.
    const uint32_t width = i == kWideIntroLine ? 2 * kLineWidth : kLineWidth;
    TelnetObject::SendTextLine(page, Padded(g_pIntro[i], width).c_str(), TelnetObject::kTerminalWhite);
  }
  Send(page);
  m_uPageState = kPage_Intro;
}

void GrmTelnetService::ShowHelpPage() {
  XString page;
  TelnetObject::Clear(page);
  TelnetObject::Home(page);
  TelnetObject::SendTextLine(page, Padded(g_pHelp, kLineWidth).c_str(), TelnetObject::kTerminalReset);
  Send(page);
  m_uPageState = kPage_Help;
}

// Sends the empty table first, then fills the rows and the options line over it by cursor
// position. The list is rebuilt here and the page goes back to 0, but the filters are kept, so
// returning from a resource shows the same selection of resources.
void GrmTelnetService::ShowMainMenu() {
  XString page;
  TelnetObject::Clear(page);
  TelnetObject::Home(page);
  TelnetObject::SendTextLine(page, g_pVarList[0], TelnetObject::kTerminalGreen);
  TelnetObject::SendTextLine(page, g_pVarList[1], TelnetObject::kTerminalGreen);
  for (uint32_t r = 0; r < kRowsPerPage; ++r)
    TelnetObject::SendTextLine(page, g_pVarList[2], TelnetObject::kTerminalGreen);
  Send(page);
  CreateVarList();
  m_uListPage = 0;
  m_uPageState = kPage_List;
  UpdateVarPage();
  ShowVarOptions();
}

// A resource has to pass all three tests. Each has a value that switches it off: false for the
// in-use toggle, -1 for the section and kAllTypes for the type.
bool GrmTelnetService::PassesFilters(IXBaseResourceDescriptor* pDescriptor) {
  if (m_bInUse && pDescriptor->GetInstanceCount() == 0) return false;
  if (m_nSectionFilter >= 0 && pDescriptor->GetSectionID() != uint32_t(m_nSectionFilter)) return false;
  if (m_uTypeFilter < kAllTypes && uint32_t(pDescriptor->GetType()) != m_uTypeFilter) return false;
  return true;
}

// Clearing drops the references to the old entries. m_uListPage is left alone, so a refresh stays
// on the page being viewed; indices into the old list, such as m_uSelected, mean nothing
// afterwards.
void GrmTelnetService::CreateVarList() {
  m_List.clear();
  ForEachResource([this](IXBaseResourceDescriptor* p) {
    if (PassesFilters(p)) m_List.emplace_back(p);
    return true;
  });
}

void GrmTelnetService::UpdateVarPage() {
  XString page;
  char number[32];
  for (uint32_t r = 0; r < kRowsPerPage; ++r) {
    const uint32_t line = 2 + r;
    const uint32_t index = m_uListPage * kRowsPerPage + r;
    if (index >= m_List.size()) {
      // Past the end of the list the empty row is written over whatever an earlier page left on
      // this line.
      TelnetObject::SetPosition(page, 0, line);
      TelnetObject::SendTextLine(page, g_pVarList[2], TelnetObject::kTerminalGreen);
      continue;
    }
    IXBaseResourceDescriptor* pDescriptor = m_List[index].Get();
    const uint32_t count = pDescriptor->GetInstanceCount();
    const TelnetObject::TerminalColoursEnum colour =
        count >= 1 ? TelnetObject::kTerminalWhite : TelnetObject::kTerminalReset;
    // Writes one field at its column and leaves the bars between the fields untouched.
    auto field = [&](Column column, const char* pText) {
      TelnetObject::SetPosition(page, g_puColumnPositions[column], line);
      TelnetObject::SendText(page, pText, colour);
    };
    // The four trailing blanks erase the digits of a longer number drawn there before: "7" over
    // "12345" leaves only the 7. Up to three digits fill no more than the column's 7 characters.
    std::snprintf(number, sizeof(number), "%d    ", int(count));
    field(kCount, number);
    std::snprintf(number, sizeof(number), "%d    ", int(pDescriptor->GetSectionID()));
    field(kSection, number);
    field(kLoaded, pDescriptor->IsLoaded() ? "Y" : "N");
    const char key[2] = {g_pRowKeys[r], 0};
    field(kKey, key);
    field(kName, FitToColumn(pDescriptor->GetResourceID(), g_puColumnSizes[kName]).c_str());
    field(kType, FitToColumn(pDescriptor->GetTypeName(), g_puColumnSizes[kType]).c_str());
  }
  // Parks the cursor on the options line, away from the table.
  TelnetObject::SetPosition(page, 0, kOptionsLine);
  Send(page);
}

void GrmTelnetService::ShowVarOptions() {
  XString page;
  TelnetObject::SetPosition(page, 0, kOptionsLine);
  TelnetObject::SendText(page, m_VarOptions, TelnetObject::kTerminalReset);
  // The cursor goes back to the start of the line once the text is written.
  TelnetObject::SetPosition(page, 0, kOptionsLine);
  Send(page);
}

// Compares addresses only and never reads through pDescriptor. The walk stops at the first match,
// so bFound holds the result of the last comparison; with no resources it stays false.
bool GrmTelnetService::IsStillListed(IXBaseResourceDescriptor* pDescriptor) {
  bool bFound = false;
  ForEachResource([&](IXBaseResourceDescriptor* p) {
    bFound = p == pDescriptor;
    return !bFound;
  });
  return bFound;
}

// Redraws the whole page for the current m_uSelected and m_uInstance, so callers set those first.
// The labels are written as lines, then the values are placed beside them by cursor position.
void GrmTelnetService::ShowResourceDetails() {
  XString page;
  TelnetObject::Clear(page);
  TelnetObject::Home(page);
  for (const char* pLabel : g_pResourceHeader) TelnetObject::SendTextLine(page, pLabel, TelnetObject::kTerminalWhite);
  IXBaseResourceDescriptor* pDescriptor = GetListEntry(m_uSelected);
  // A resource the manager no longer has shows no values and no instance.
  if (pDescriptor && IsStillListed(pDescriptor)) {
    char number[32];
    TelnetObject::SetPosition(page, kValueColumn, 0);
    TelnetObject::SendText(page, pDescriptor->GetResourceID(), TelnetObject::kTerminalReset);
    TelnetObject::SetPosition(page, kValueColumn, 1);
    TelnetObject::SendText(page, pDescriptor->GetTypeName(), TelnetObject::kTerminalReset);
    TelnetObject::SetPosition(page, kValueColumn, 2);
    std::snprintf(number, sizeof(number), "%d", int(pDescriptor->GetInstanceCount()));
    TelnetObject::SendText(page, number, TelnetObject::kTerminalReset);
    TelnetObject::SetPosition(page, kValueColumn, 3);
    // The instance number is zero-based: the first of three shows as 0.
    std::snprintf(number, sizeof(number), "%d", int(m_uInstance));
    TelnetObject::SendText(page, number, TelnetObject::kTerminalReset);
    TelnetObject::SetPosition(page, 0, kStackLine);
    // Instances may have gone since the last key; an index past the present count shows its number
    // but no stack.
    if (m_uInstance < pDescriptor->GetInstanceCount()) WriteCreateStack(page, pDescriptor);
  }
  TelnetObject::SetPosition(page, 0, kOptionsLine);
  TelnetObject::SendText(page, g_pResourceOptions, TelnetObject::kTerminalReset);
  Send(page);
  m_uPageState = kPage_Details;
}

// Instances are reached only by stepping from the first: for m_uInstance 2 the loop takes three
// steps. A negative iterator means there are no more, and it is tested before each step, so the
// last instance is still reached.
void GrmTelnetService::WriteCreateStack(XString& page, IXBaseResourceDescriptor* pDescriptor) {
  int iterator = pDescriptor->GetFirstInstance();
  IXResourceInstance* pInstance = nullptr;
  for (uint32_t i = 0; i <= m_uInstance; ++i) {
    if (iterator < 0) return;
    pInstance = pDescriptor->GetNextInstance(iterator);
  }
  if (!pInstance) return;
  // The instance writes its stack through the text stream into this local string, which is then
  // cut into lines.
  XString text;
  XStringStream stringStream(&text);
  XTextStream stream(&stringStream);
  pInstance->StreamCreateStack(stream);
  std::string all = text.c_str() ? text.c_str() : "";
  if (all.empty()) return;
  uint32_t number = 0;
  size_t start = 0;
  // Each line is shortened to its file part. A line such as "C:\src\world.cpp:120+0x1F" loses the
  // path, then everything from the plus, and is drawn as "world.cpp" and ":120" in separate
  // colours. A newline at the very end adds no empty line.
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? all.size() : end + 1;
    const size_t slash = line.rfind('\\');
    if (slash != std::string::npos) line = line.substr(slash + 1);
    const size_t plus = line.find('+');
    if (plus != std::string::npos) line = line.substr(0, plus);
    const TelnetObject::TerminalColoursEnum colour =
        number < kBrightStackLine ? TelnetObject::kTerminalReset : TelnetObject::kTerminalWhite;
    // Looked up after the path is cut off, so that a drive letter's colon is not taken for the
    // separator.
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      TelnetObject::SendTextLine(page, line.c_str(), colour);
    } else {
      TelnetObject::SendText(page, line.substr(0, colon).c_str(), TelnetObject::kTerminalReset);
      TelnetObject::SendTextLine(page, line.substr(colon).c_str(), colour);
    }
    ++number;
  }
}

// On the intro and help pages any key leads to the list. On the list, command letters are tried
// before row labels; on the details page only N, P and R do anything.
void GrmTelnetService::HandleKeyCommand(unsigned char key) {
  if (m_uPageState == kPage_Intro || m_uPageState == kPage_Help) {
    ShowMainMenu();
    return;
  }
  // Rebuilds the list under the present filters and redraws rows and options without clearing the
  // screen.
  const auto refresh = [this] {
    CreateVarList();
    UpdateVarPage();
    ShowVarOptions();
  };
  if (m_uPageState == kPage_List) {
    switch (key) {
      case '?':
      case '/':
        ShowHelpPage();
        return;
      case 'N':
      case 'n':
        // Moves on only if the next page has at least one entry: with 38 entries page 1 is the
        // last, as 2 * 19 is not below 38.
        if ((m_uListPage + 1) * kRowsPerPage < m_List.size()) {
          ++m_uListPage;
          UpdateVarPage();
        }
        ShowVarOptions();
        return;
      case 'P':
      case 'p':
        if (m_uListPage > 0) {
          --m_uListPage;
          UpdateVarPage();
        }
        ShowVarOptions();
        return;
      case 'R':
      case 'r':
        refresh();
        return;
      case 'S':
      case 's':
        // Cycles through no filter and each section: with three sections the values run -1, 0, 1,
        // 2 and back to -1.
        if (m_nSectionFilter == -1)
          m_nSectionFilter = 0;
        else if (uint32_t(++m_nSectionFilter) >= m_uSectionCount)
          m_nSectionFilter = -1;
        refresh();
        return;
      case 'T':
      case 't':
        m_bInUse = !m_bInUse;
        refresh();
        return;
      case 'Y':
      case 'y':
        // Runs from kAllTypes (7) to 0, up through 6, and back to 7, which shows all types again.
        m_uTypeFilter = m_uTypeFilter >= kAllTypes ? 0 : m_uTypeFilter + 1;
        refresh();
        return;
      default:
        break;
    }
    // strchr finds the terminating zero of a string when asked for 0, so a zero key has to leave
    // before the lookups.
    if (key == 0) return;
    const char* pUpper = std::strchr(g_pRowKeys, key);
    const char* pLower = std::strchr(g_pLowerRowKeys, key);
    const char* pFound = pUpper ? pUpper : pLower;
    if (!pFound) return;
    // The position in either string is the row: "c" is 12, which on page 1 selects entry 19 + 12 =
    // 31.
    const uint32_t k = uint32_t(pFound - (pUpper ? g_pRowKeys : g_pLowerRowKeys));
    if (k >= kNumRowKeys) return;
    const uint32_t index = m_uListPage * kRowsPerPage + k;
    // A resource without instances does not open, as the details page would have nothing to step
    // through.
    if (index >= m_List.size() || m_List[index]->GetInstanceCount() == 0) return;
    m_uSelected = index;
    m_uInstance = 0;
    ShowResourceDetails();
    return;
  }
  if (m_uPageState == kPage_Details) {
    // m_uSelected still fits the list, because no key on this page rebuilds it except R, which
    // leaves the page. The count is read anew for each key.
    IXBaseResourceDescriptor* pDescriptor = GetListEntry(m_uSelected);
    const uint32_t count = pDescriptor ? pDescriptor->GetInstanceCount() : 0;
    switch (key) {
      case 'N':
      case 'n':
        if (m_uInstance + 1 < count) {
          ++m_uInstance;
          ShowResourceDetails();
        }
        return;
      case 'P':
      case 'p':
        if (m_uInstance > 0) {
          --m_uInstance;
          ShowResourceDetails();
        }
        return;
      case 'R':
      case 'r':
        ShowMainMenu();
        return;
      default:
        return;
    }
  }
}
