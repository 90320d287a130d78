// imagemaker: draws an image from its text description and writes it as a
// TGA file. Usage: imagemaker <description> <output .tga>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "TgaImage.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: imagemaker <description> <output .tga>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "imagemaker: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TgaImage image;
  std::string error;
  if (!image.Parse(text, &error)) {
    std::fprintf(stderr, "imagemaker: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::string bytes = image.Encode();
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    std::fprintf(stderr, "imagemaker: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
