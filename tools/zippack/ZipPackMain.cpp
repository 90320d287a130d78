// zippack: packs files into a zip archive for the game to mount as a search
// path (the archive stands in for the folder it lies in, so each entry is
// named by its path in that folder).
// Usage: zippack <archive> <entry>=<source>...
// A source whose name ends in ".zip" is an archive of one entry (as
// levelmaker writes a level): its compressed bytes are taken as they stand,
// under the new name. Any other source is deflated. The same entry name
// twice, a missing source or a source archive of more or fewer than one
// entry fail with status 1 and no archive written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymPtr.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipUnit.h"
#include "ZipWriter.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The one entry of the archive at path, as it is stored, into the writer.
bool CopyEntry(ZipWriter& writer, const std::string& name, const std::string& path) {
  ZymPtr<IXStorage> storage;
  {
    IXStorage* p = nullptr;
    const ZRESULT r = ZymGetSingleton<XZipManager>()->OpenArchive(path.c_str(), &p);
    storage.Attach(p);
    if (r < 0) {
      std::fprintf(stderr, "zippack: %s is no zip archive\n", path.c_str());
      return false;
    }
  }
  XZipArchive* pArchive = static_cast<XZipArchive*>(storage.Get());
  if (pArchive->GetFileCount() != 1) {
    std::fprintf(stderr, "zippack: %s holds %u entries, not one\n", path.c_str(), pArchive->GetFileCount());
    return false;
  }
  const XZipFileEntry& entry = *pArchive->GetFirstFileEntry();
  uint32_t offset = 0;
  std::string bytes(entry.m_nCompressedSize, '\0');
  if (pArchive->GetDataOffset(entry, &offset) < 0 ||
      (!bytes.empty() &&
       XZipArchive::ReadAt(pArchive->GetStream(), offset, bytes.data(), (uint32_t)bytes.size()) < 0)) {
    std::fprintf(stderr, "zippack: the entry of %s cannot be read\n", path.c_str());
    return false;
  }
  if (!writer.AddCompressed(name, entry.m_nMethod, bytes.data(), bytes.size(), entry.m_nCrc32,
                            entry.m_nUncompressedSize)) {
    std::fprintf(stderr, "zippack: %s\n", writer.GetError().c_str());
    return false;
  }
  return true;
}

int Pack(const std::string& archive, const std::vector<std::string>& items) {
  XZipStartup();
  ZymClassManager::InitClasses();
  ZipWriter writer;
  if (!writer.Open(archive)) {
    std::fprintf(stderr, "zippack: %s\n", writer.GetError().c_str());
    return 1;
  }
  for (const std::string& item : items) {
    const size_t equals = item.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == item.size()) {
      std::fprintf(stderr, "zippack: \"%s\" is not <entry>=<source>\n", item.c_str());
      return 1;
    }
    const std::string name = item.substr(0, equals);
    const std::string source = item.substr(equals + 1);
    if (EndsWith(source, ".zip")) {
      if (!CopyEntry(writer, name, source)) return 1;
      continue;
    }
    std::string bytes;
    if (!ReadWhole(source, bytes)) {
      std::fprintf(stderr, "zippack: cannot read %s\n", source.c_str());
      return 1;
    }
    if (!writer.AddDeflated(name, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "zippack: %s\n", writer.GetError().c_str());
      return 1;
    }
  }
  if (!writer.Finish()) {
    std::fprintf(stderr, "zippack: %s\n", writer.GetError().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zippack <archive> <entry>=<source>...\n");
    return 2;
  }
  // The archive reader reports each entry table it reads on the standard
  // output; the packer's only output is its archive and its complaints.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  return Pack(argv[1], std::vector<std::string>(argv + 2, argv + argc));
}
