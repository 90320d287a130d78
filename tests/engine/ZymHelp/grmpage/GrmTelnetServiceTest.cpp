// The resource manager's telnet page on a started console, read through a
// real socket client on the loopback address: the intro, the list pages,
// cut names, the row keys, the details page stepping through instances,
// the filters, and a resource unloaded between the list and its details.
#include <arpa/inet.h>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "XApp/TaskManager.h"
#include "XApp/TelnetObject.h"
#include "XApp/XAppUnit.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XCullSortAction.h"
#include "XS/XGraphSet.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XrmUnit.h"
#include "ZymHelp/GrmTelnetService.h"
#include "ZymHelp/ZymHelpUnit.h"

namespace {

// Tests the page end to end on one thread. The global environment starts the engine modules once.
// For each test, GrmPageTest then creates the resource manager, opens the console on a free
// loopback port and adds the page to a task manager. Tests load bundles, connect, and send single
// key bytes. Pump both runs the page's Update and collects its output in m_Received, so nothing on
// the page moves unless a helper pumps. Checks compare the received text with the page's own
// getters. Connect must precede any key, and bundles are loaded before the list is opened.
class EngineEnvironment : public testing::Environment {
 public:
  // Classes are initialised only if ZymInitialize succeeded. The assertion waits until the capture
  // has ended, because gtest prints failures to stdout and an open capture would swallow them.
  void SetUp() override {
    XBaseStartup();
    XCtrStartup();
    XSStartup();
    XSAnimStartup();
    XrmStartup();
    XAppStartup();
    ZymHelpStartup();
    testing::internal::CaptureStdout();
    ZRESULT r = ZymInitialize(0);
    if (r >= 0) ZymClassManager::InitAllClasses();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ZYM_OK, r);
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    ZymCleanup();
    testing::internal::GetCapturedStdout();
  }
};
// Registration runs during static initialisation, before the tests start. gtest takes ownership
// and deletes the environment, so the pointer is kept only to give the call a place to run.
testing::Environment* const g_pEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

// Only a pointer is handed out, without a length, so the null pair has to stay last to mark the
// end.
constexpr ZymConfigVar kSettings[] = {{"GRM.MaxNulls", "64"}, {nullptr, nullptr}};
const ZymConfigVar* Settings(int) { return kSettings; }

// Returns the object's archived bytes. Seeking by 0 from the current position reports where the
// writer stopped, which is the size. The bytes are copied into the string while pMemory still
// holds the mapped data.
std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZYM_OK, pWriter->WriteObject(pRoot, nullptr));
  testing::internal::GetCapturedStdout();
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

// Binding to port 0 (the zeroed address) lets the kernel pick a free port, which getsockname then
// reads back. The port is released before returning, so another process can take it first; SetUp
// retries for that reason.
uint16_t FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Counts matches that don't overlap, since each search resumes after the previous match: "LL"
// occurs twice in "LLLL". The searched text must not be empty, or the position would never
// advance.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Has to equal the page's blank row character for character. If a column width changes, counts of
// it fall to 0, which the check for 18 blanks notices but the check for 0 does not.
const char* const kEmptyRow = "    |                              |              |         |         |        ";

class GrmPageTest : public testing::Test {
 protected:
  // The settings override goes in before the manager is first requested, so that it is created
  // under them. The console has to be up before the page is added: here the page gets terminal 0,
  // while without a console it reports -1.
  void SetUp() override {
    ZymSetConfigVarsOverride(&Settings);
    testing::internal::CaptureStdout();
    m_pGrm = ZymGetGrm();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, m_pGrm);
    m_pCullSort = ZymCreate<XCullSortAction>();
    ASSERT_EQ(ZYM_OK, m_pGrm->Initialise(m_pCullSort.Get()));
    ZRESULT r = ZYM_E_FAIL;
    for (int attempt = 0; attempt < 5 && r != ZYM_OK; ++attempt) {
      m_nPort = FreePort();
      r = TelnetObject::Initialise(m_nPort);
    }
    ASSERT_EQ(ZYM_OK, r);
    m_pTasks = ZymCreate<TaskManager>();
    ASSERT_EQ(ZYM_OK, m_pTasks->Initialize());
    m_pService = ZymCreate<GrmTelnetService>();
    m_pTasks->AddTask(m_pService.Get(), TaskManager::kRootTaskId);
    ASSERT_EQ(0, m_pService->GetTerminal());
  }
  // gtest calls this even when SetUp stopped early, hence the guards on the socket and the task
  // manager. Instances are released before the manager singleton is flushed, and the tasks are
  // killed before the last page reference goes. The console must not outlive a test, because the
  // dormant test requires it to be off.
  void TearDown() override {
    if (m_fd >= 0) close(m_fd);
    m_Instances.clear();
    if (m_pTasks) m_pTasks->KillAllTasks();
    m_pService = nullptr;
    m_pTasks = nullptr;
    TelnetObject::Shutdown();
    testing::internal::CaptureStdout();
    ZymGetVezed()->FlushSingleton(CLSID_XGraphicalResourceManager);
    testing::internal::GetCapturedStdout();
    ZymSetConfigVarsOverride(nullptr);
  }

  // Builds a graph set of null descriptors and passes its archived bytes to the manager, so no
  // bundle file is needed. The bundle name serves later as the key for UnloadBundle. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void LoadBundle(const char* pBundle, const std::vector<std::string>& names, uint8_t section = 1) {
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    for (const std::string& name : names) {
      ZymPtr<XNullDescriptor> p(ZymCreate<XNullDescriptor>());
      p->SetResourceId(name.c_str());
      p->SetSectionId(section);
      pSet->AddItem(GUID_GraphicalResource, p.Get(), name.c_str());
    }
    std::string bytes = Archive(pSet.Get());
    testing::internal::CaptureStdout();
    ZRESULT r = m_pGrm->LoadBundle(pBundle, reinterpret_cast<uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ZYM_OK, r);
  }
  // Keeps a reference to each instance in m_Instances, so the resource still counts as in use
  // until TearDown clears the vector.
  void Instance(const char* pName, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      ZymPtr<IXResourceInstance> p;
      ASSERT_EQ(ZYM_OK, GRM::CreateInstance(pName, p, 0, false));
      m_Instances.push_back(p);
    }
  }
  // Numbering from 100 keeps the numbers at three digits for up to 900 names, so no name is the
  // start of another. With "Res1" and "Res10", Count would find the first inside the second.
  static std::vector<std::string> Names(const char* pPrefix, uint32_t count) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < count; ++i) names.push_back(pPrefix + std::to_string(100 + i));
    return names;
  }

  // ---- The client ------------------------------------------------------
  // One round: the page's update, then what arrived.
  void Pump() {
    // The socket is non-blocking, so recv returns -1 once nothing is waiting and 0 if the console
    // closed the connection; both end the loop.
    m_pService->Update(0);
    char buffer[8192];
    for (;;) {
      ssize_t n = recv(m_fd, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      m_Received.append(buffer, size_t(n));
    }
    usleep(1000);
  }
  // Gives up after 2000 rounds of at least 1 ms, so about two seconds or more. It searches
  // everything received since the last Take, which finds text split over several reads but also
  // matches old output; callers empty the buffer first.
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 2000; ++i) {
      Pump();
      if (m_Received.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string Take() {
    std::string s;
    s.swap(m_Received);
    return s;
  }
  // Connects, picks the page and reads its intro.
  void Connect() {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_nPort);
    ASSERT_EQ(0, connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    // Switched to non-blocking only after connect, so that connect itself can simply wait for its
    // result.
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    ASSERT_TRUE(WaitFor("Graphical Resource Manager"));
    Take();
    // The digit matches the terminal number 0 that SetUp checked.
    Key('0');
    ASSERT_TRUE(WaitFor("Press any key to continue..."));
    EXPECT_NE(std::string::npos, m_Received.find("Graphical Resource Management Telnet Service"));
    EXPECT_EQ(uint32_t(GrmTelnetService::kPage_Intro), m_pService->GetPageState());
    Take();
  }
  // MSG_NOSIGNAL makes a closed connection fail the assertion instead of ending the process with
  // SIGPIPE.
  void Key(char key) { ASSERT_EQ(1, send(m_fd, &key, 1, MSG_NOSIGNAL)); }
  // Sends the key and reads until the page's state or answer settles.
  std::string Press(char key, const std::string& until) {
    Take();
    Key(key);
    EXPECT_TRUE(WaitFor(until)) << "after " << key;
    // The awaited text may be only the start of a line, as "Options: " is, so a few more rounds
    // collect the rest before it is returned.
    for (int i = 0; i < 5; ++i) Pump();
    return Take();
  }
  // Sends a key that draws nothing and gives the page time to take it.
  std::string PressQuietly(char key) {
    Take();
    Key(key);
    // With no output to wait for, a fixed 50 rounds, at least 50 ms, must be enough for the key to
    // arrive and be handled.
    for (int i = 0; i < 50; ++i) Pump();
    return Take();
  }
  std::string ToList() { return Press('x', "Options: "); }

  // Not owned: it points to the singleton that TearDown flushes.
  XGraphicalResourceManager* m_pGrm = nullptr;
  ZymPtr<XCullSortAction> m_pCullSort;
  ZymPtr<TaskManager> m_pTasks;
  ZymPtr<GrmTelnetService> m_pService;
  std::vector<ZymPtr<IXResourceInstance>> m_Instances;
  uint16_t m_nPort = 0;
  int m_fd = -1;
  std::string m_Received;
};

TEST(GrmPageText, NamesAreCutOrPaddedToTheirColumn) {
  struct Case {
    std::string m_In;
    uint32_t m_uWidth;
    std::string m_Out;
  };
  // At width 28, 30 letters become 25 plus three dots, while exactly 28 stay whole.
  // "LongTypeName1" has 13 characters, one too many for 12, so 9 remain before the dots.
  const Case cases[] = {
      {std::string(30, 'a'), 28, std::string(25, 'a') + "..."},
      {std::string(28, 'b'), 28, std::string(28, 'b')},
      {"LongTypeName1", 12,
       "LongType"
       "N..."},
      {"Null", 12, "Null        "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.m_Out, std::string(GrmTelnetService::FitToColumn(c.m_In.c_str(), c.m_uWidth).c_str()));
}

TEST(GrmPageDormant, WithoutTheConsoleThePageHoldsNoTerminalAndDoesNothing) {
  ASSERT_FALSE(TelnetObject::c_bInitialised);
  ZymPtr<TaskManager> pTasks = ZymCreate<TaskManager>();
  ASSERT_EQ(ZYM_OK, pTasks->Initialize());
  ZymPtr<GrmTelnetService> p = ZymCreate<GrmTelnetService>();
  EXPECT_EQ(p.Get(), GrmTelnetService::c_pTheInstance);
  pTasks->AddTask(p.Get(), TaskManager::kRootTaskId);
  EXPECT_EQ(-1, p->GetTerminal());
  EXPECT_EQ(100, p->Update(0));
  EXPECT_EQ(uint32_t(GrmTelnetService::kPage_Intro), p->GetPageState());
  // The options line: fifteen pieces, each after its colour sequence.
  EXPECT_EQ(176u, std::strlen(p->GetVarOptions()));
  // The 36 characters are two 7-byte colour sequences around "Options: " (9), then "N", another
  // 7-byte sequence and "ext, " (5).
  EXPECT_EQ(std::string("\033[0;37mOptions: \033[1;37mN\033[0;37mext, "),
            std::string(p->GetVarOptions()).substr(0, 36));
  // The task manager must let go of the page first; only then does clearing p destroy it and reset
  // c_pTheInstance.
  pTasks->KillAllTasks();
  p = nullptr;
  EXPECT_EQ(nullptr, GrmTelnetService::c_pTheInstance);
}

TEST_F(GrmPageTest, TwentyResourcesFillOnePageAndNextShowsOneRowAndEighteenEmptyOnes) {
  LoadBundle("bundles:/Twenty.bdl", Names("Res", 20));
  Connect();
  std::string list = ToList();
  EXPECT_EQ(uint32_t(GrmTelnetService::kPage_List), m_pService->GetPageState());
  EXPECT_EQ(20u, m_pService->GetListSize());
  // The frame's 19 empty rows, then the 19 resource rows drawn over them.
  for (uint32_t i = 0; i < 19; ++i) EXPECT_EQ(1u, Count(list, "Res" + std::to_string(100 + i))) << i;
  // Relies on the list ending with Res119, the one entry beyond the 19 rows of the first page.
  EXPECT_EQ(0u, Count(list, "Res119"));
  std::string next = Press('N', "Options: ");
  EXPECT_EQ(1u, m_pService->GetListPage());
  EXPECT_EQ(1u, Count(next, "Res119"));
  EXPECT_EQ(0u, Count(next, "Res100"));
  EXPECT_EQ(18u, Count(next, kEmptyRow));
  // No third page: N only redraws the options line.
  std::string again = Press('n', "Options: ");
  EXPECT_EQ(1u, m_pService->GetListPage());
  EXPECT_EQ(0u, Count(again, kEmptyRow));
  Press('p', "Options: ");
  EXPECT_EQ(0u, m_pService->GetListPage());
}

TEST_F(GrmPageTest, NineteenResourcesMakeOnePageAndALongNameIsCut) {
  // 18 short names and one long one make exactly 19, the most a page holds, so N must not open an
  // empty second page.
  std::vector<std::string> names = Names("R", 18);
  names.push_back(std::string(30, 'L'));
  LoadBundle("bundles:/Nineteen.bdl", names);
  Connect();
  std::string list = ToList();
  EXPECT_EQ(1u, Count(list, std::string(25, 'L') + "..."));
  EXPECT_EQ(0u, Count(list, std::string(26, 'L')));
  Press('N', "Options: ");
  EXPECT_EQ(0u, m_pService->GetListPage());
}

TEST_F(GrmPageTest, TheDetailsPageStepsThroughThreeInstances) {
  LoadBundle("bundles:/Three.bdl", {"Alpha", "Bravo", "Charlie"});
  Instance("Bravo", 3);
  Connect();
  ToList();
  ASSERT_EQ(3u, m_pService->GetListSize());
  // The list order is not assumed; the row is looked up by name.
  uint32_t bravo = 0;
  while (bravo < 3 && std::string(m_pService->GetListEntry(bravo)->GetResourceID()) != "Bravo") ++bravo;
  ASSERT_LT(bravo, 3u);
  // Any row other than Bravo will do, as neither of the other two has instances. If Bravo is at 0
  // this takes row 1, otherwise row 0.
  const uint32_t alpha = bravo == 0 ? 1 : 0;
  // A resource without instances: its row key does nothing.
  PressQuietly(char('0' + alpha));
  EXPECT_EQ(uint32_t(GrmTelnetService::kPage_List), m_pService->GetPageState());
  std::string details = Press(char('0' + bravo), "<R>eturn to main menu");
  EXPECT_EQ(uint32_t(GrmTelnetService::kPage_Details), m_pService->GetPageState());
  EXPECT_NE(std::string::npos, details.find("Num Instances    :"));
  EXPECT_NE(std::string::npos, details.find("Bravo"));
  PressQuietly('P');
  EXPECT_EQ(0u, m_pService->GetInstanceIndex());
  std::vector<uint32_t> steps;
  for (int i = 0; i < 3; ++i) {
    PressQuietly('N');
    steps.push_back(m_pService->GetInstanceIndex());
  }
  // The index goes 0 to 1 to 2 and then stays there: stepping stops at the last instance and does
  // not wrap.
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 2}), steps);
  PressQuietly('p');
  EXPECT_EQ(1u, m_pService->GetInstanceIndex());
  Press('R', "Options: ");
  EXPECT_EQ(uint32_t(GrmTelnetService::kPage_List), m_pService->GetPageState());
}

TEST_F(GrmPageTest, AResourceUnloadedBetweenTheListAndItsDetailsShowsNothing) {
  LoadBundle("bundles:/Stays.bdl", {"Stays"});
  LoadBundle("bundles:/Goes.bdl", {"Goes"});
  // Needed because a row key does nothing for a resource without instances, so the details page
  // would never open.
  Instance("Goes", 2);
  Connect();
  ToList();
  ASSERT_EQ(2u, m_pService->GetListSize());
  const uint32_t goes = std::string(m_pService->GetListEntry(0)->GetResourceID()) == "Goes" ? 0 : 1;
  testing::internal::CaptureStdout();
  ASSERT_EQ(ZYM_OK, m_pGrm->UnloadBundle("bundles:/Goes.bdl"));
  testing::internal::GetCapturedStdout();
  // The list still has the row from before the unload, so the page opens with its labels and menu
  // but without values.
  std::string details = Press(char('0' + goes), "<R>eturn to main menu");
  EXPECT_EQ(std::string::npos, details.find("Goes")) << "no values of a resource the manager no longer has";
  PressQuietly('N');
  PressQuietly('P');
  Press('R', "Options: ");
  EXPECT_EQ(1u, m_pService->GetListSize()) << "the list is rebuilt on the way back";
}

TEST_F(GrmPageTest, TheFiltersNarrowTheList) {
  LoadBundle("bundles:/One.bdl", {"A1", "A2", "A3"}, 1);
  LoadBundle("bundles:/Two.bdl", {"B1", "B2"}, 2);
  Instance("B2", 1);
  Connect();
  ToList();
  EXPECT_EQ(5u, m_pService->GetListSize());
  Press('T', "Options: ");
  EXPECT_TRUE(m_pService->GetInUseToggle());
  EXPECT_EQ(1u, m_pService->GetListSize());
  Press('t', "Options: ");
  // Sections: -1 (all), 0, 1, 2.
  std::vector<uint32_t> sizes;
  for (int i = 0; i < 3; ++i) {
    Press('S', "Options: ");
    sizes.push_back(m_pService->GetListSize());
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 2}), sizes);
  EXPECT_EQ(2, m_pService->GetSectionFilter());
  // With n sections, n - 3 presses go from 2 to n - 1 and one more wraps to -1, which is the n - 2
  // rounds of this loop. Calling the handler directly avoids waiting on the socket.
  for (uint32_t i = 2; i < m_pService->GetSectionCount(); ++i) m_pService->HandleKeyCommand('s');
  EXPECT_EQ(-1, m_pService->GetSectionFilter()) << "past the last section the filter wraps to all";
  EXPECT_EQ(5u, m_pService->GetListSize());
  // Types: 7 (all), then 0 to 7; only the null type (6) shows these.
  std::vector<uint32_t> types;
  // The filter starts at 7, so the first press wraps to 0 and the eighth returns to 7. The last
  // two sizes, for 6 and 7, are therefore the full 5.
  for (int i = 0; i < 8; ++i) {
    Press('y', "Options: ");
    types.push_back(m_pService->GetListSize());
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 5, 5}), types);
  EXPECT_EQ(7u, m_pService->GetTypeFilter());
}

}  // namespace

namespace {

TEST_F(GrmPageTest, RowKeysPastThePageSelectLaterEntriesButCommandLettersAndNulNever) {
  LoadBundle("bundles:/Many.bdl", Names("Row", 36));
  for (const char* pName : {"Row120", "Row123", "Row100"}) Instance(pName, 1);
  Connect();
  ToList();
  ASSERT_EQ(36u, m_pService->GetListSize());
  auto indexOf = [&](const char* pName) {
    for (uint32_t i = 0; i < m_pService->GetListSize(); ++i)
      if (std::string(m_pService->GetListEntry(i)->GetResourceID()) == pName) return i;
    // 99 is outside the list, so the ASSERT_LT below stops the test for a missing name.
    return 99u;
  };
  // A key's position here is the list index it selects, counted over the whole list and not the
  // visible page: 'K' is 20, although the first page ends at 18.
  const char* const kKeys = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  struct Case {
    const char* m_pName;
    bool m_bLower;
  };
  // The command letter comes last: it moves the page.
  for (const Case& c : {Case{"Row100", false}, Case{"Row120", false}, Case{"Row123", true}}) {
    SCOPED_TRACE(c.m_pName);
    const uint32_t index = indexOf(c.m_pName);
    ASSERT_LT(index, 36u);
    const char key = c.m_bLower ? char(std::tolower(kKeys[index])) : kKeys[index];
    // If the list keeps load order, Row123 is at index 23, whose key 'N' is a command. The key
    // comes from kKeys and is never NUL, for which strchr would match the string's terminator.
    const bool bCommand = std::strchr("NPRSTYnprsty", key) != nullptr;
    PressQuietly(key);
    if (bCommand) {
      EXPECT_EQ(uint32_t(GrmTelnetService::kPage_List), m_pService->GetPageState()) << "command letter " << key;
      continue;
    }
    EXPECT_EQ(uint32_t(GrmTelnetService::kPage_Details), m_pService->GetPageState()) << key;
    EXPECT_EQ(index, m_pService->GetSelectedResource());
    // Back to the list, so that the next case's key is read as a row key again.
    Press('r', "Options: ");
  }
  // Key sends one byte by length, so the NUL really reaches the page, which must treat it as
  // neither a row nor a command.
  PressQuietly('\0');
  EXPECT_EQ(uint32_t(GrmTelnetService::kPage_List), m_pService->GetPageState());
}

}  // namespace
