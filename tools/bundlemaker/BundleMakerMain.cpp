// bundlemaker: makes the game's bundles and bundle string tables from
// their text descriptions in data/bundles/, through the engine's own
// resource classes and binary archive writer.
// Usage: bundlemaker strings <string tables .txt> <output .zym>
//        bundlemaker bundle <string tables .txt> <bundle .txt> <output .bdl>
//        bundlemaker particles <string tables .txt> <emitters .txt> <output .zym>
// A description that cannot be read or made is refused with the reason
// and status 1; nothing is written then.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "BundleBuilder.h"
#include "BundleSource.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "XSPx/XSPxUnit.h"
#include "Xrm/XrmUnit.h"

namespace {

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (out) return true;
  std::remove(path.c_str());
  return false;
}

int Refuse(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "bundlemaker: %s: %s\n", path.c_str(), why.c_str());
  return 1;
}

int Make(int argc, char** argv) {
  const std::string mode = argv[1];
  const std::string stringsPath = argv[2];
  std::string text, error;
  BundleSource strings;
  if (!ReadWhole(stringsPath, text)) return Refuse(stringsPath, "cannot be read");
  if (!strings.ParseStrings(text, &error)) return Refuse(stringsPath, error);
  const BundleBuilder builder(strings.GetStrings());
  std::string bytes;
  std::string output;
  if (mode == "strings" && argc == 4) {
    output = argv[3];
    bytes = builder.BuildStringTables(&error);
    if (bytes.empty()) return Refuse(stringsPath, error);
  } else {
    const std::string sourcePath = argv[3];
    output = argv[4];
    BundleSource source;
    if (!ReadWhole(sourcePath, text)) return Refuse(sourcePath, "cannot be read");
    if (!source.Parse(text, &error)) return Refuse(sourcePath, error);
    bytes = mode == "bundle" ? builder.BuildBundle(source, &error) : builder.BuildParticleData(source, &error);
    if (bytes.empty()) return Refuse(sourcePath, error);
  }
  if (!WriteWhole(output, bytes)) return Refuse(output, "cannot be written");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool bStrings = argc == 4 && std::string(argv[1]) == "strings";
  const bool bBundle = argc == 5 && (std::string(argv[1]) == "bundle" || std::string(argv[1]) == "particles");
  if (!bStrings && !bBundle) {
    std::fprintf(stderr,
                 "usage: bundlemaker strings <string tables .txt> <output .zym>\n"
                 "       bundlemaker bundle <string tables .txt> <bundle .txt> <output .bdl>\n"
                 "       bundlemaker particles <string tables .txt> <emitters .txt> <output .zym>\n");
    return 2;
  }
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSAnimStartup();
  XrmStartup();
  XSPxStartup();
  if (ZymInitialize(0) != ZYM_OK) {
    std::fprintf(stderr, "bundlemaker: the engine did not start\n");
    return 1;
  }
  ZymClassManager::InitAllClasses();
  const int status = Make(argc, argv);
  ZymCleanup();
  return status;
}
