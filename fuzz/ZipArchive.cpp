// Fuzzes the zip archive reader: opens the input as an archive from a static
// stream over its bytes, as the landscape loader does, and reads every entry
// whole by name in pieces of varying size.
#include <cstdio>
#include <cstring>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymPtr.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipUnit.h"

namespace ZipArchiveFuzz {

int Initialize(int*, char***) {
  // The archive reader reports each table it allocates on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  XZipStartup();
  ZymClassManager::InitClasses();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x1000000) return 0;
  ZymPtr<IXStream> stream = Fuzz::StaticStreamOver(pData, size);
  ZymPtr<IXStorage> archive;
  const bool bTaken = ZymGetSingleton<XZipManager>()->OpenArchive(stream, &archive) >= 0;
  Fuzz::CountTaken(bTaken);
  if (!bTaken) return 0;

  XZipArchive* pArchive = static_cast<XZipArchive*>(archive.Get());
  static uint8_t s_buffer[70000];
  static const uint32_t kPieces[] = {1, 7, 4096, 65536 + 17};
  uint32_t piece = 0;
  for (const XZipFileEntry* pEntry = pArchive->GetFirstFileEntry(); pEntry;
       pEntry = pArchive->GetNextFileEntry(pEntry)) {
    ZymPtr<IXStream> entry;
    if (archive->OpenStream(pEntry->m_szName, kXStreamRead, &entry) < 0) continue;
    // A name may stand twice in the table: the first one is opened.
    const XZipFileEntry* pOpened = pArchive->FindFileEntry(pEntry->m_szName);
    if (!pOpened) __builtin_trap();
    uint32_t count = kPieces[piece++ % 4];
    uint64_t total = 0;
    for (;;) {
      uint32_t done = 0;
      ZRESULT r = entry->Read(s_buffer, count, &done);
      if (r < 0) {
        // The end comes after exactly the entry's size.
        if (r == ZYM_E_ENDOFSTREAM && total != pOpened->m_nUncompressedSize) __builtin_trap();
        // A failed read delivers nothing; so does every later one.
        if (done != 0 || entry->Read(s_buffer, 1, &done) >= 0) __builtin_trap();
        break;
      }
      if (done == 0 || done > count) __builtin_trap();
      total += done;
      if (total > pOpened->m_nUncompressedSize) __builtin_trap();
    }
  }
  return 0;
}

}  // namespace ZipArchiveFuzz

ZYM_FUZZ_TARGET(ZipArchive, ZipArchiveFuzz::TestOneInput, ZipArchiveFuzz::Initialize);
