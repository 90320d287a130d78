#include "profile/MemStickUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "XBase/IXStream.h"
#include "XBase/XFile.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "frontend/api/IFrontEnd.h"
#include "widgets/api/IAlerts.h"

bool MemStickUtil::c_bBusy = false;
bool MemStickUtil::c_bOkay = false;
bool MemStickUtil::c_bBooted = false;
bool MemStickUtil::c_bAuto = false;
bool MemStickUtil::c_bAlertManagerMade = false;
MemStickUtil::tFileOp MemStickUtil::c_FileOp = {};

namespace {

// Suffixes of the temporary file of a write and of a file kept aside.
const char kTempSuffix[] = ".tmp";
const char kAsideSuffix[] = ".bad";

bool WithSuffix(const char* pPath, const char* pSuffix, char* pOut, uint32_t capacity) {
  int n = std::snprintf(pOut, capacity, "%s%s", pPath, pSuffix);
  return n > 0 && (uint32_t)n < capacity;
}

}  // namespace

void MemStickUtil::MakeSureOfAlertManager() {
  g_Alerts->EnsureAlertScreen();
  c_bAlertManagerMade = true;
}

void MemStickUtil::Boot(tFileOp* pOp) {
  if (c_bBooted) return;
  c_bBooted = true;
  if (pOp) c_FileOp = *pOp;
  MakeSureOfAlertManager();
  c_bBusy = false;
  c_bOkay = true;
}

bool MemStickUtil::FormPath(const tFileOp* pOp, char* pPath, uint32_t capacity) {
  if (capacity) pPath[0] = 0;
  if (!pOp || !pOp->m_ppNameList || !pOp->m_pFileName) return false;
  const char* pName = pOp->m_ppNameList[pOp->m_nNameIndex];
  if (!pName) return false;
  // An empty name list entry leaves the file name standing alone.
  int n = pName[0] ? std::snprintf(pPath, capacity, "%s%s_%s", ZymGetUserDocPath(), pName, pOp->m_pFileName)
                   : std::snprintf(pPath, capacity, "%s%s", ZymGetUserDocPath(), pOp->m_pFileName);
  if (n <= 0 || (uint32_t)n >= capacity) {
    if (capacity) pPath[0] = 0;
    return false;
  }
  return true;
}

bool MemStickUtil::ReadWholeFile(const char* pPath, uint8_t* pData, uint32_t capacity, uint32_t* pRead) {
  // A file not made yet (the profiles of a first run, a slot never saved)
  // is nothing to read, not a failure to open one: only a file that is
  // there and cannot be opened is logged.
  struct stat st;
  if (::stat(pPath, &st) != 0 && errno == ENOENT) return false;
  XFile file;
  if (file.Open(pPath, kXStreamRead) < 0) return false;
  uint32_t done = 0;
  ZRESULT r = capacity ? file.Read(pData, capacity, &done) : ZYM_OK;
  file.Close();
  if (r < 0) return false;
  *pRead = done;
  return true;
}

bool MemStickUtil::WriteWholeFile(const char* pPath, const uint8_t* pData, uint32_t size) {
  char temp[kMaxPath];
  if (!WithSuffix(pPath, kTempSuffix, temp, sizeof(temp))) return false;
  bool bWritten = false;
  {
    XFile file;
    if (file.Open(temp, kXStreamWrite) < 0) return false;
    uint32_t done = 0;
    bWritten = file.Write(pData, size, &done) >= 0 && done == size;
    file.Close();
  }
  // The stream does not report errors of the final flush when it closes:
  // the file's size on disk tells whether every byte arrived.
  struct stat st;
  if (bWritten) bWritten = ::stat(temp, &st) == 0 && (uint64_t)st.st_size == size;
  if (!bWritten || std::rename(temp, pPath) != 0) {
    std::remove(temp);
    return false;
  }
  return true;
}

void MemStickUtil::Load(tFileOp* pOp) {
  c_bBusy = true;
  c_bOkay = false;
  if (pOp) c_FileOp = *pOp;
  MakeSureOfAlertManager();
  char path[kMaxPath];
  uint32_t read = 0;
  if (pOp && pOp->m_pData && FormPath(pOp, path, sizeof(path)) &&
      ReadWholeFile(path, pOp->m_pData, pOp->m_nSize, &read)) {
    pOp->m_nSize = read;
    c_bOkay = true;
  }
  c_bBusy = false;
}

void MemStickUtil::Save(tFileOp* pOp) {
  c_bBusy = true;
  c_bOkay = false;
  if (pOp) c_FileOp = *pOp;
  MakeSureOfAlertManager();
  char path[kMaxPath];
  if (pOp) {
    if (pOp->m_pData && FormPath(pOp, path, sizeof(path)) && WriteWholeFile(path, pOp->m_pData, pOp->m_nSize)) {
      c_bOkay = true;
    } else {
      // Nothing reached the file.
      pOp->m_nSize = 0;
    }
  }
  c_bBusy = false;
}

bool MemStickUtil::KeepAside(const tFileOp* pOp) {
  char path[kMaxPath];
  char aside[kMaxPath];
  if (!FormPath(pOp, path, sizeof(path)) || !WithSuffix(path, kAsideSuffix, aside, sizeof(aside))) return false;
  struct stat st;
  if (::stat(path, &st) != 0) return false;
  return std::rename(path, aside) == 0;
}

void MemStickUtil::Update() {
  // Without a front end the alert manager counts as there once the storage
  // has made sure of it.
  IAlerts* pAlerts = g_Alerts.Find();
  bool bExists = pAlerts ? pAlerts->AlertScreenExists() : c_bAlertManagerMade;
  if (!bExists) {
    c_bBusy = false;
    c_bOkay = true;
  }
}

void MemStickUtil::Reset() {
  c_bBusy = false;
  c_bOkay = false;
  c_bBooted = false;
  c_bAuto = false;
  c_bAlertManagerMade = false;
  c_FileOp = {};
}
