// imagemaker: draws images from their text descriptions and writes them as
// TGA files.
//   imagemaker <description> <output .tga>
//   imagemaker --list <image list> <output folder> <stamp file>
//              [--table <text table source> --face <typeface file>]
//   imagemaker --pack <pack description> <output .Oru>
// The list mode writes every image of the list under the output folder and
// then the stamp file, naming the files written, for the build to track;
// the words of its images are the table's texts, drawn with the typeface.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImageList.h"
#include "TextPainter.h"
#include "TexturePackSource.h"
#include "TgaImage.h"

namespace {

bool ReadWhole(const char* pPath, std::string* pText) {
  std::ifstream in(pPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "imagemaker: cannot read %s\n", pPath);
    return false;
  }
  pText->assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return true;
}

bool WriteWhole(const char* pPath, const std::string& bytes) {
  std::ofstream out(pPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    std::fprintf(stderr, "imagemaker: cannot write %s\n", pPath);
    std::remove(pPath);
    return false;
  }
  return true;
}

int MakeList(const char* pList, const char* pFolder, const char* pStamp, const char* pTable, const char* pFace) {
  std::string text;
  if (!ReadWhole(pList, &text)) return 1;
  // The words of the images, from the text table, drawn with the face.
  TextPainter painter;
  ImageList::Painter paint;
  if (pTable && pFace) {
    std::string table, why;
    if (!ReadWhole(pTable, &table)) return 1;
    if (!painter.ReadTable(table, &why) || !painter.OpenFace(pFace, &why)) {
      std::fprintf(stderr, "imagemaker: %s\n", why.c_str());
      return 1;
    }
    paint = [&painter](TgaImage& image, const ImageList::Entry& entry, std::string* pError) {
      std::string words;
      return painter.Expand(entry.words, &words, pError) && painter.Paint(image, words, pError);
    };
  }
  ImageList list;
  std::string error;
  if (!list.Parse(text, &error)) {
    std::fprintf(stderr, "imagemaker: %s: %s\n", pList, error.c_str());
    return 1;
  }
  std::vector<std::string> written;
  if (!list.WriteAll(pFolder, &written, &error, paint)) {
    std::fprintf(stderr, "imagemaker: %s: %s\n", pList, error.c_str());
    return 1;
  }
  std::string stamp;
  for (const std::string& file : written) stamp += file + "\n";
  return WriteWhole(pStamp, stamp) ? 0 : 1;
}

int MakePack(const char* pDescription, const char* pOutput) {
  std::string text;
  if (!ReadWhole(pDescription, &text)) return 1;
  TexturePackSource pack;
  std::string error;
  if (!pack.Parse(text, &error)) {
    std::fprintf(stderr, "imagemaker: %s: %s\n", pDescription, error.c_str());
    return 1;
  }
  return WriteWhole(pOutput, pack.Encode()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--list") return MakeList(argv[2], argv[3], argv[4], nullptr, nullptr);
  if (argc == 9 && std::string(argv[1]) == "--list" && std::string(argv[5]) == "--table" &&
      std::string(argv[7]) == "--face")
    return MakeList(argv[2], argv[3], argv[4], argv[6], argv[8]);
  if (argc == 4 && std::string(argv[1]) == "--pack") return MakePack(argv[2], argv[3]);
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: imagemaker <description> <output .tga>\n"
                 "       imagemaker --list <image list> <output folder> <stamp file>\n"
                 "                  [--table <text table source> --face <typeface file>]\n"
                 "       imagemaker --pack <pack description> <output .Oru>\n");
    return 2;
  }
  std::string text;
  if (!ReadWhole(argv[1], &text)) return 1;
  TgaImage image;
  std::string error;
  if (!image.Parse(text, &error)) {
    std::fprintf(stderr, "imagemaker: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return WriteWhole(argv[2], image.Encode()) ? 0 : 1;
}
