/*
 * Takes, restores, patches and checksums the two parts of a snapshot. Snapshot and Restore handle
 * the landscape at once, then hand the task buffer to TaskMan, which finishes through a callback
 * that sets the processed flag, the result and, if asked, the CRCs. SnapshotNow does the work
 * itself and calls the same Callback at its end. While a request is pending TaskMan has this
 * object's address and its task buffer, so Snapshot, SnapshotNow, SetSnapSize and the destructor
 * cancel it before they touch that buffer.
 */
#include "tasks/DataSnapshot.h"

#include <cstring>
#include <zlib.h>

#include "XBase/ZymMemory.h"
#include "landscape/api/ILandscapeService.h"
#include "tasks/TaskMan.h"

DataSnapshot::~DataSnapshot() {
  CancelPending();
  zyMemFree(m_pSnapData);
  zyMemFree(m_pLandData);
}

void DataSnapshot::CancelPending() {
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->CancelRequests(this);
}

void DataSnapshot::FreeSnap() {
  zyMemFree(m_pSnapData);
  m_pSnapData = nullptr;
  m_nSnapSize = 0;
}

uint8_t DataSnapshot::GetKind() const {
  if (m_nFlags & kFlagKind2) return 2;
  if (m_nFlags & kFlagKind1) return 1;
  return 0;
}

void DataSnapshot::Snapshot(uint8_t flags, uint32_t slot) {
  CancelPending();
  // The processed bit is masked out of the caller's flags, because only Callback may set it.
  m_nFlags = flags & ~kFlagProcessed;
  m_Result = ZYM_OK;
  if (g_Landscape->HasLandscape()) {
    zyMemFree(m_pLandData);
    m_pLandData = nullptr;
    m_nLandSize = 0;
    const uint32_t size = g_Landscape->GetMaskSize();
    if (size) {
      m_pLandData = (uint8_t*)zyMemAlloc(size, nullptr);
      if (m_pLandData) {
        uint32_t used = g_Landscape->Snapshot(m_pLandData, size, slot);
        // The landscape never reports more than it was given.
        if (used > size) used = size;
        m_nLandSize = size;
        // Trims the buffer from the mask's full size to the packed length; a length of 0 frees it.
        Resize(m_pLandData, m_nLandSize, used);
      }
    }
  }
  FreeSnap();
  m_uLandCrc = 0;
  m_uSnapCrc = 0;
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  if (!pTaskMan) return;
  const uint32_t size = pTaskMan->GetSnapshotDataSize(GetKind());
  m_pSnapData = (uint8_t*)zyMemAlloc(size, nullptr);
  if (!m_pSnapData) return;
  // Set only once the buffer exists, so a null part never has a size.
  m_nSnapSize = size;
  pTaskMan->Snapshot(GetKind(), m_pSnapData, m_nSnapSize, &DataSnapshot::SnapshotCallback, this,
                     &DataSnapshot::SnapshotFit);
}

void DataSnapshot::SnapshotNow(uint8_t flags) {
  CancelPending();
  m_nFlags = flags & ~kFlagProcessed;
  m_Result = ZYM_OK;
  m_uLandCrc = 0;
  m_uSnapCrc = 0;
  bool bWritten = true;
  // The buffers are kept from one call to the next while their sizes hold.
  const uint32_t maskSize = g_Landscape->HasLandscape() ? g_Landscape->GetMaskSize() : 0;
  if (maskSize == 0 || !Resize(m_pLandData, m_nLandSize, maskSize)) {
    // No mask counts as a valid empty part, a failed allocation does not. The part is emptied
    // either way, so an older mask cannot pass for the new one.
    bWritten = maskSize == 0;
    Resize(m_pLandData, m_nLandSize, 0);
  } else {
    uint32_t used = g_Landscape->PackMask(m_pLandData, m_nLandSize);
    // The landscape never reports more than it was given.
    if (used > m_nLandSize) used = m_nLandSize;
    Resize(m_pLandData, m_nLandSize, used);
  }
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  const uint32_t size = pTaskMan ? pTaskMan->GetSnapshotDataSize(GetKind()) : 0;
  // The order matters: the buffer is fitted before it is written, and a write of any length other
  // than size counts as a failure.
  if (!pTaskMan || !Resize(m_pSnapData, m_nSnapSize, size) ||
      pTaskMan->WriteTaskPart(GetKind(), m_pSnapData, m_nSnapSize) != size) {
    FreeSnap();
    bWritten = false;
  }
  // Called after both parts have their final size, so the CRCs cover the trimmed bytes.
  Callback(this, bWritten ? ZYM_OK : ZYM_E_FAIL);
}

uint8_t* DataSnapshot::SnapshotFit(void* pArgument, uint32_t size) {
  DataSnapshot* p = static_cast<DataSnapshot*>(pArgument);
  // Resizing may move the buffer, so the address returned here replaces the one given with the
  // request.
  return Resize(p->m_pSnapData, p->m_nSnapSize, size) ? p->m_pSnapData : nullptr;
}

void DataSnapshot::Restore(uint8_t flags, uint32_t slot) {
  // The kind used below comes from these flags, not from those the snapshot was taken with.
  m_nFlags = flags & ~kFlagProcessed;
  m_Result = ZYM_OK;
  if (!m_pSnapData) return;
  // kRepaintSlot is a marker, not a slot: it is passed on as slot 0 with the repaint argument
  // true.
  if (g_Landscape->HasLandscape() && m_pLandData)
    g_Landscape->Restore(m_pLandData, m_nLandSize, slot == kRepaintSlot ? 0 : slot, slot == kRepaintSlot);
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance)
    pTaskMan->Restore(GetKind(), m_pSnapData, m_nSnapSize, &DataSnapshot::Callback, this);
}

void DataSnapshot::Callback(void* pArgument, ZRESULT result) {
  DataSnapshot* p = static_cast<DataSnapshot*>(pArgument);
  p->m_nFlags |= kFlagProcessed;
  p->m_Result = result;
  if (p->m_nFlags & kFlagCalcCrcs) {
    p->m_uLandCrc = Crc32(p->m_pLandData, p->m_nLandSize);
    p->m_uSnapCrc = Crc32(p->m_pSnapData, p->m_nSnapSize);
  }
}

void DataSnapshot::RecalcCrcs() {
  m_uLandCrc = Crc32(m_pLandData, m_nLandSize);
  m_uSnapCrc = Crc32(m_pSnapData, m_nSnapSize);
}

void DataSnapshot::SnapshotCallback(void* pArgument, ZRESULT result) {
  // A task part that could not be written is dropped, so that it is never
  // restored.
  if (result < 0) static_cast<DataSnapshot*>(pArgument)->FreeSnap();
  // Runs after the drop, so a requested CRC of a failed task part is 0 and not that of
  // half-written bytes.
  Callback(pArgument, result);
}

uint32_t DataSnapshot::GetSnapshotTime() const {
  // The clock takes bytes 20 to 23, so at least 24 bytes are needed.
  if (m_nSnapSize < 24) return 0;
  const uint8_t* p = m_pSnapData + 20;
  // Read as little-endian whatever the host: the hex bytes 10 27 00 00 give 0x2710, which is
  // 10000.
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

bool DataSnapshot::Resize(uint8_t*& pData, uint32_t& size, uint32_t newSize) {
  // Also covers an empty part that stays empty, where pData is null.
  if (newSize == size) return true;
  if (newSize == 0) {
    zyMemFree(pData);
    pData = nullptr;
    size = 0;
    return true;
  }
  // The result goes into a local first, so on failure the old pointer and size still belong
  // together.
  uint8_t* p = (uint8_t*)zyMemRealloc(pData, newSize, nullptr);
  if (!p) return false;
  pData = p;
  size = newSize;
  return true;
}

bool DataSnapshot::SetSnapSize(uint32_t size) {
  CancelPending();
  return Resize(m_pSnapData, m_nSnapSize, size);
}

// There is no request to cancel here, because TaskMan is given only the task buffer.
bool DataSnapshot::SetLandSize(uint32_t size) { return Resize(m_pLandData, m_nLandSize, size); }

bool DataSnapshot::CopyInto(uint8_t* pData, uint32_t size, uint32_t position, uint32_t length, const void* pBytes) {
  // Testing position first keeps the subtraction from wrapping, and position and length are never
  // added, which could wrap. With size 100 and position 90, a length of 20 is refused because only
  // 10 bytes remain.
  if (position > size || length > size - position) return false;
  // An empty part has a null buffer, which memcpy must not be given even for 0 bytes.
  if (length) std::memcpy(pData + position, pBytes, length);
  return true;
}

bool DataSnapshot::SetSnapData(uint32_t position, uint32_t length, const void* pBytes) {
  return CopyInto(m_pSnapData, m_nSnapSize, position, length, pBytes);
}

bool DataSnapshot::SetLandData(uint32_t position, uint32_t length, const void* pBytes) {
  return CopyInto(m_pLandData, m_nLandSize, position, length, pBytes);
}

uint32_t DataSnapshot::Crc32(const uint8_t* pBytes, uint32_t size) {
  if (!pBytes || size == 0) return 0;
  // The inner call with Z_NULL gives zlib's starting value.
  return (uint32_t)crc32(crc32(0L, Z_NULL, 0), pBytes, size);
}

uint32_t DataSnapshot::HunkCrcs(const uint8_t* pData, uint32_t size, uint32_t* pCrcs, uint32_t capacity,
                                uint32_t hunk) {
  if (hunk == 0) return 0;
  uint32_t n = 0;
  // For example, 2500 bytes in hunks of 1024 give CRCs over 1024, 1024 and 452 bytes.
  for (uint32_t start = 0; start < size && n < capacity; start += hunk) {
    const uint32_t length = size - start < hunk ? size - start : hunk;
    pCrcs[n++] = Crc32(pData + start, length);
    // A short hunk is the last one. Stopping here also keeps start from wrapping: with size
    // 0x80000001 and hunk 0x80000000, a further step would bring it back to 0.
    if (length < hunk) break;
  }
  return n;
}

uint32_t DataSnapshot::GetSnapHunkCount(uint32_t hunk) const {
  // Rounds up without adding hunk to the size, which could overflow: 2500 bytes in hunks of 1024
  // give 2 + 1 = 3, the number HunkCrcs writes when capacity allows.
  return hunk ? m_nSnapSize / hunk + (m_nSnapSize % hunk != 0) : 0;
}

uint32_t DataSnapshot::GetLandHunkCount(uint32_t hunk) const {
  return hunk ? m_nLandSize / hunk + (m_nLandSize % hunk != 0) : 0;
}

uint32_t DataSnapshot::CalcSnapHunkCrcs(uint32_t* pCrcs, uint32_t capacity, uint32_t hunk) const {
  return HunkCrcs(m_pSnapData, m_nSnapSize, pCrcs, capacity, hunk);
}

uint32_t DataSnapshot::CalcLandHunkCrcs(uint32_t* pCrcs, uint32_t capacity, uint32_t hunk) const {
  return HunkCrcs(m_pLandData, m_nLandSize, pCrcs, capacity, hunk);
}
