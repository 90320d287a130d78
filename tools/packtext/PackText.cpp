// packtext: packs the game's loose text files into the packed text data
// "AllTxtFiles.bin". Usage: packtext <folder> <output file>.
//
// The folder holds the files under their names in the file-name table
// (sub-folders included, e.g. "FrontEnd/Shop.txt"). The output is
// little-endian: the u32 number of entries (247), then for each file id the
// u32 offset of its text from the start of the data area and the u32 size,
// then the data area with the texts in id order. A file that is missing (and
// id 86, which has no file) gets an empty entry. Texts are copied byte for
// byte: lines must already end with carriage return and line feed.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/TxtFilenames.h"

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: packtext <text folder> <output file>\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::string> texts(kNumTxtFiles);
  uint32_t found = 0;
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    if (!kTxtFilenames[id]) continue;
    if (!ReadWhole(folder + "/" + kTxtFilenames[id], texts[id])) continue;
    ++found;
    const std::string& t = texts[id];
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\n' && (i == 0 || t[i - 1] != '\r')) {
        std::fprintf(stderr, "packtext: %s: line ends without carriage return\n", kTxtFilenames[id]);
        return 1;
      }
    }
  }
  std::string out;
  PutU32(out, kNumTxtFiles);
  uint64_t offset = 0;
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    if (offset + texts[id].size() > 0xFFFFFFFFu) {
      std::fprintf(stderr, "packtext: the texts exceed 4 GiB\n");
      return 1;
    }
    PutU32(out, uint32_t(offset));
    PutU32(out, uint32_t(texts[id].size()));
    offset += texts[id].size();
  }
  for (const std::string& t : texts) out += t;
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  if (!file.write(out.data(), std::streamsize(out.size())) || !file.flush()) {
    std::fprintf(stderr, "packtext: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("packtext: %u of %u text files packed into %s\n", found, kNumTxtFiles, argv[2]);
  return 0;
}
