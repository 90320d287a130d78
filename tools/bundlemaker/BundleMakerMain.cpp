// bundlemaker: makes the game's bundles and bundle string tables from
// their text descriptions in data/bundles/, through the engine's own
// resource classes and binary archive writer.
// Usage: bundlemaker strings <string tables .txt> <output .zym>
//        bundlemaker bundle <string tables .txt> <bundle .txt> <output .bdl>
//                    [--faces <folder>]... [--characters <file>]
//                    [--pictures <folder>]...
//        bundlemaker particles <string tables .txt> <emitters .txt> <output .zym>
//        bundlemaker characters <output .txt> <text file>...
// A bundle's text fonts are drawn from typeface files in the face folders
// (in the order given) with the characters of the characters file, and
// its pictures from SVG files in the picture folders (in the order given);
// the
// "characters" mode writes that file: every character of the texts given
// (and the printable ASCII ones) once, in order, as UTF-8, and leaves a file
// that already says so untouched, so that what depends on it is not made
// again. A description or text that cannot be read or made is refused with
// the reason and status 1; nothing is written then.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "BundleBuilder.h"
#include "BundleSource.h"
#include "FontCharacters.h"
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

// The characters of the texts into the output, written only when it says
// otherwise.
int Characters(int argc, char** argv) {
  FontCharacters characters;
  std::string text, error;
  for (int i = 3; i < argc; ++i) {
    if (!ReadWhole(argv[i], text)) return Refuse(argv[i], "cannot be read");
    if (!characters.Add(text, &error)) return Refuse(argv[i], error);
  }
  const std::string bytes = characters.ToText();
  if (ReadWhole(argv[2], text) && text == bytes) return 0;
  if (!WriteWhole(argv[2], bytes)) return Refuse(argv[2], "cannot be written");
  return 0;
}

int Make(int argc, char** argv) {
  const std::string mode = argv[1];
  const std::string stringsPath = argv[2];
  std::string text, error;
  BundleSource strings;
  if (!ReadWhole(stringsPath, text)) return Refuse(stringsPath, "cannot be read");
  if (!strings.ParseStrings(text, &error)) return Refuse(stringsPath, error);
  BundleBuilder::Typefaces faces;
  BundleBuilder::PictureFolders pictures;
  for (int i = 5; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--faces") {
      faces.folders.push_back(value);
    } else if (option == "--pictures") {
      pictures.push_back(value);
    } else {
      FontCharacters characters;
      if (!ReadWhole(value, text)) return Refuse(value, "cannot be read");
      if (!characters.Add(text, &error)) return Refuse(value, error);
      faces.characters = characters.Get();
    }
  }
  const BundleBuilder builder(strings.GetStrings(), faces, pictures);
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

// Whether the bundle mode's options after its four arguments are pairs of
// "--faces <folder>", "--pictures <folder>" and at most one
// "--characters <file>".
bool GoodOptions(int argc, char** argv) {
  if ((argc - 5) % 2 != 0) return false;
  int characters = 0;
  for (int i = 5; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--characters")
      ++characters;
    else if (option != "--faces" && option != "--pictures")
      return false;
  }
  return characters <= 1;
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool bStrings = argc == 4 && mode == "strings";
  const bool bBundle = (argc == 5 && mode == "particles") || (argc >= 5 && mode == "bundle" && GoodOptions(argc, argv));
  const bool bCharacters = argc >= 3 && mode == "characters";
  if (!bStrings && !bBundle && !bCharacters) {
    std::fprintf(stderr,
                 "usage: bundlemaker strings <string tables .txt> <output .zym>\n"
                 "       bundlemaker bundle <string tables .txt> <bundle .txt> <output .bdl>\n"
                 "                   [--faces <folder>]... [--characters <file>] [--pictures <folder>]...\n"
                 "       bundlemaker particles <string tables .txt> <emitters .txt> <output .zym>\n"
                 "       bundlemaker characters <output .txt> <text file>...\n");
    return 2;
  }
  if (bCharacters) return Characters(argc, argv);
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
