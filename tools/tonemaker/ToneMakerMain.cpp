// tonemaker: makes the placeholder sounds of data/audio/Tones.txt as WAV
// files "<audio folder>/<bank>/<name>.wav", then touches the stamp file.
// Usage: tonemaker <list> <audio folder> <stamp>
// A list that cannot be read is refused with the reason and status 1
// before anything is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ToneList.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tonemaker <list> <audio folder> <stamp>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ToneList list;
  std::string error;
  if (!in || !list.Parse(text, &error)) {
    std::fprintf(stderr, "tonemaker: %s: %s\n", argv[1], error.empty() ? "cannot be read" : error.c_str());
    return 1;
  }
  namespace fs = std::filesystem;
  for (const ToneList::Tone& tone : list.GetTones()) {
    const fs::path folder = fs::path(argv[2]) / tone.bank;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path path = folder / (tone.name + ".wav");
    const std::string bytes = ToneList::Wav(tone);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    out.close();
    if (!out) {
      std::fprintf(stderr, "tonemaker: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::ofstream stamp(argv[3], std::ios::trunc);
  stamp << list.GetTones().size() << " sounds\n";
  return stamp ? 0 : 1;
}
