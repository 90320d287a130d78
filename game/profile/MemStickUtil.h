// MemStickUtil: the storage beneath the profile storage task. Each request
// reads or writes one whole file, synchronously, in the user folder; the
// name is the user folder followed by "<name list entry>_<file name>"
// (Profile_PROFILES.DAT), or by the file name alone when the name list
// entry is empty (the named landscape files). The busy and okay flags tell the task how the last
// request went.
//
// A write goes to a temporary file beside the target, which then replaces
// the target by a rename, so that a failed save never leaves a half-written
// file in its place; any failure (no file, a short write, a rename refused)
// reports no bytes written and okay false.
#pragma once

#include <cstdint>

class MemStickUtil {
 public:
  // Longest file path the storage forms, terminator included.
  static constexpr uint32_t kMaxPath = 512;

  // One request, cleared before each use.
  struct tFileOp {
    // First part of the file name: entry m_nNameIndex of the list.
    const char* const* m_ppNameList;
    uint32_t m_nNameIndex;
    // Second part of the file name.
    const char* m_pFileName;
    // The transfer buffer.
    uint8_t* m_pData;
    // On entry the bytes to transfer (the capacity when reading); on return
    // the bytes transferred.
    uint32_t m_nSize;
  };

  // Only the first call acts: the storage is ready, not busy and okay.
  static void Boot(tFileOp* pOp);
  // Reads up to m_nSize bytes of the file; okay when the file was read
  // (a missing file leaves okay false and m_nSize unchanged).
  static void Load(tFileOp* pOp);
  // Writes m_nSize bytes as the whole file; okay and m_nSize intact only
  // when every byte reached the file.
  static void Save(tFileOp* pOp);
  // Once per frame: without an alert manager the storage reads idle and
  // okay.
  static void Update();
  static bool IsBusy() { return c_bBusy; }
  static bool IsOkay() { return c_bOkay; }
  static bool IsBooted() { return c_bBooted; }
  // Records an auto-save flag that nothing reads.
  static void EnableAuto(bool bEnable) { c_bAuto = bEnable; }

  // The file's path: false (and an empty path) when the request names no
  // file or the path does not fit.
  static bool FormPath(const tFileOp* pOp, char* pPath, uint32_t capacity);
  // Moves the request's file aside (its name with ".bad" added, replacing
  // an older one) so that a later save does not overwrite a file that could
  // not be loaded; false when there was nothing to move.
  static bool KeepAside(const tFileOp* pOp);

  // Whole-file helpers over the engine's files. ReadWholeFile reads up to
  // capacity bytes and gives the count; false when the file does not open
  // or nothing could be read (a file that is not there is nothing to read
  // and not logged as a failure to open it). WriteWholeFile writes through a temporary
  // file renamed over the target; false on any failure, with the target
  // left as it was.
  static bool ReadWholeFile(const char* pPath, uint8_t* pData, uint32_t capacity, uint32_t* pRead);
  static bool WriteWholeFile(const char* pPath, const uint8_t* pData, uint32_t size);

  // Back to the state before the first Boot (tests).
  static void Reset();

 private:
  static void MakeSureOfAlertManager();

  static bool c_bBusy;
  static bool c_bOkay;
  static bool c_bBooted;
  static bool c_bAuto;
  static bool c_bAlertManagerMade;
  static tFileOp c_FileOp;
};
