#include "shell/PlobsVAZMain.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "XBase/XEventLogContext.h"
#include "XBase/ZymEngine.h"
#include "ZymHelp/XCmdLine.h"
#include "ZymHelp/ZymHelpUnit.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "base/PlobsVAZUnit.h"
#include "shell/PlobsVAZApp.h"
#include "shell/PlobsVAZComposition.h"
#include "shell/PlobsVAZStartup.h"
#include "shell/SteppedClock.h"

char g_GamePath[kGamePathSize] = {};

namespace {

// Creates the folder and every missing folder above it; results ignored.
void MakeFolders(const char* pPath) {
  char buffer[kUserDocPathSize];
  std::snprintf(buffer, sizeof(buffer), "%s", pPath);
  for (char* p = buffer + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = 0;
    mkdir(buffer, 0755);
    *p = '/';
  }
  mkdir(buffer, 0755);
}

// The folder of the running program, or "." when it cannot be told or its
// path would not fit.
void ProgramFolder(char* pOut, size_t size) {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0) {
    std::snprintf(pOut, size, ".");
    return;
  }
  exe[n] = 0;
  char* pSlash = std::strrchr(exe, '/');
  if (pSlash && pSlash != exe) *pSlash = 0;
  const size_t length = std::strlen(exe);
  if (length + 1 > size) {
    std::snprintf(pOut, size, ".");
    return;
  }
  std::memcpy(pOut, exe, length + 1);
}

}  // namespace

void ProcessPaths() {
  // ZymGetUserDocPath fills g_UserDocPath from the user's data folder; a
  // path that would not fit leaves it empty, and then there is no option
  // file to make.
  const char* pUser = ZymGetUserDocPath();
  if (pUser[0]) {
    char cfg[kUserDocPathSize + 16];
    std::snprintf(cfg, sizeof(cfg), "%slocal.cfg", pUser);
    struct stat info;
    if (stat(cfg, &info) != 0) {
      MakeFolders(pUser);
      if (FILE* f = std::fopen(cfg, "wb")) std::fclose(f);
    }
  }
  // The folder leaves room for the "/" that follows it.
  ProgramFolder(g_GamePath, sizeof(g_GamePath) - 1);
  std::strcat(g_GamePath, "/");
  std::printf("%s\n", g_GamePath);
  std::fflush(stdout);
}

void ZymStartup() {
  ZymStartEngineUnits();
  PlobsVAZStartup();
}

void ZymMain(PlobsVAZAppMaker pMake) {
  // The backslash is part of the file name.
  ZymHelp::XCmdLine* pCmdLine = new ZymHelp::XCmdLine();
  pCmdLine->Parse("/CONFIG:ReraVurir\\Default.cfg");
  ZymHelp::ZymSetCmdLine(pCmdLine);
  PlobsVAZComposition::Compose();
  {
    std::unique_ptr<PlobsVAZApp> pApp(pMake ? pMake() : new PlobsVAZApp());
    // Without a display nothing could ever end the frame loop, so a failed
    // start-up goes straight to the clean-up.
    if (ZYM_SUCCEEDED(pApp->Initialize("TestApp", true))) pApp->Run();
    pApp->Cleanup();
    ZymHelp::ZymSetCmdLine(nullptr);
  }
  PlobsVAZComposition::Decompose();
  delete pCmdLine;
}

int mainLeapard(int, char**, PlobsVAZAppMaker pMake) {
  ZymStartup();
  {
    XEventLogContext eventLog;
    ZymInitialize(0);
    ZymHelp::XCmdLine* pCmdLine = new ZymHelp::XCmdLine();
    ZymHelp::ZymSetCmdLine(pCmdLine);
    ZymMain(pMake);
    ZymHelp::ZymSetCmdLine(nullptr);
    delete pCmdLine;
    ZymCleanup();
  }
  return 0;
}

void* GameThreadEntry(void* pMaker) {
  std::puts("Puttlewick Steam Build No. 26\n");
  PlobsVAZAppMaker pMake = nullptr;
  if (pMaker) std::memcpy(&pMake, pMaker, sizeof(pMake));
  mainLeapard(0, nullptr, pMake);
  std::puts("\nOut OF iPhone Main startup");
  return nullptr;
}

int PlobsVAZProcessMain(PlobsVAZAppMaker pMake) {
  // A test run's stepped clock, before anything reads the clock.
  SteppedClock::Install();
  ProcessPaths();
  pthread_attr_t attr;
  int returnVal = pthread_attr_init(&attr);
  ZYM_ASSERT(!returnVal);
  pthread_t thread;
  returnVal = pthread_create(&thread, nullptr, &GameThreadEntry, pMake ? &pMake : nullptr);
  ZYM_ASSERT(!returnVal);
  returnVal = pthread_attr_destroy(&attr);
  ZYM_ASSERT(!returnVal);
  returnVal = pthread_join(thread, nullptr);
  ZYM_ASSERT(!returnVal);
  SteppedClock::Remove();
  return 0;
}
