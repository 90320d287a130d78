// imagemaker: draws images from their text descriptions and writes them as
// TGA files.
//   imagemaker <description> <output .tga>
//   imagemaker --list <image list> <output folder> <stamp file>
//              [--table <text table source> --face <typeface file>]
//              [--pictures <SVG pictures' folder>]
//   imagemaker --pack <pack description> <output .Oru>
// The list mode writes every image of the list under the output folder and
// then the stamp file, naming the files written, for the build to track;
// the words of its images are the table's texts, drawn with the typeface,
// and their pictures the SVG files of that name in the pictures' folder,
// drawn with librsvg.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImageList.h"
#include "SvgPicture.h"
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

// Draws the SVG picture of the folder at the size given, its currentColor
// the colour given (0xRRGGBB); false with the reason.
bool RenderPicture(const std::string& folder, const std::string& name, uint32_t width, uint32_t height, uint32_t colour,
                   std::vector<uint8_t>* pPixels, std::string* pError) {
  const std::string path = folder + "/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *pError = "cannot read the picture " + path;
    return false;
  }
  std::string document;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    document.append(chunk, (size_t)in.gcount());
    if (document.size() > SvgPicture::kMaxDocumentBytes) break;
  }
  if (!SvgPicture::Render(document, width, height, pPixels, pError, colour)) {
    *pError = name + ": " + *pError;
    return false;
  }
  return true;
}

int MakeList(const char* pList, const char* pFolder, const char* pStamp, const char* pTable, const char* pFace,
             const char* pPictures) {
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
      return painter.Expand(entry.words, &words, pError) && painter.Paint(image, words, pError, entry.textWidth);
    };
  }
  // The pictures, each drawn over its image's colour at the image's size,
  // whose currentColor is that colour (even where the image's colour is
  // clear, as round a hat); then those laid over it, each in its rectangle.
  ImageList::Painter draw;
  if (pPictures) {
    const std::string folder = pPictures;
    draw = [folder](TgaImage& image, const ImageList::Entry& entry, std::string* pError) {
      const uint32_t width = image.GetWidth(), height = image.GetHeight();
      std::vector<uint8_t> pixels;
      if (!RenderPicture(folder, entry.picture, width, height, entry.rgba >> 8, &pixels, pError) ||
          !image.DrawOver(pixels))
        return false;
      for (const ImageList::Entry::Over& over : entry.overs) {
        std::vector<uint8_t> part;
        if (!RenderPicture(folder, over.picture, over.width, over.height, entry.rgba >> 8, &part, pError)) return false;
        if (!image.DrawOver(part, over.x, over.y, over.width, over.height)) {
          *pError = over.picture + ": its rectangle does not lie inside the image";
          return false;
        }
      }
      return true;
    };
  }
  ImageList list;
  std::string error;
  if (!list.Parse(text, &error)) {
    std::fprintf(stderr, "imagemaker: %s: %s\n", pList, error.c_str());
    return 1;
  }
  std::vector<std::string> written;
  if (!list.WriteAll(pFolder, &written, &error, paint, draw)) {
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
  if (argc >= 5 && std::string(argv[1]) == "--list") {
    // The options after the stamp, each once, as pairs.
    const char* pTable = nullptr;
    const char* pFace = nullptr;
    const char* pPictures = nullptr;
    bool good = argc % 2 == 1;
    for (int i = 5; good && i + 1 < argc; i += 2) {
      const std::string option = argv[i];
      const char** ppValue = option == "--table"      ? &pTable
                             : option == "--face"     ? &pFace
                             : option == "--pictures" ? &pPictures
                                                      : nullptr;
      good = ppValue && !*ppValue;
      if (good) *ppValue = argv[i + 1];
    }
    if (good && (pTable == nullptr) == (pFace == nullptr))
      return MakeList(argv[2], argv[3], argv[4], pTable, pFace, pPictures);
  }
  if (argc == 4 && std::string(argv[1]) == "--pack") return MakePack(argv[2], argv[3]);
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: imagemaker <description> <output .tga>\n"
                 "       imagemaker --list <image list> <output folder> <stamp file>\n"
                 "                  [--table <text table source> --face <typeface file>]\n"
                 "                  [--pictures <SVG pictures' folder>]\n"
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
