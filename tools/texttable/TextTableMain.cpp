// texttable: writes a localised string table "AllText<tag>.bin" from its
// UTF-8 source. Usage: texttable [--big-endian] <source.txt> <output.bin>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "TextTable.h"

int main(int argc, char** argv) {
  bool bBigEndian = false;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--big-endian") == 0) {
    bBigEndian = true;
    first = 2;
  }
  // With the flag, four arguments less a first index of 2 leave the two paths; without it, three
  // less 1 do.
  if (argc - first != 2) {
    std::fprintf(stderr, "usage: texttable [--big-endian] <source.txt> <output.bin>\n");
    return 2;
  }
  // Binary mode hands the line ends over unchanged; Parse drops a carriage return itself.
  std::ifstream in(argv[first], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "texttable: cannot read %s\n", argv[first]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TextTable table;
  std::string error;
  if (!table.Parse(source, error)) {
    std::fprintf(stderr, "texttable: %s: %s\n", argv[first], error.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = table.Write(bBigEndian);
  // Opening truncates the file, so it waits until the source has parsed: a source with errors
  // leaves an earlier output as it was.
  std::ofstream out(argv[first + 1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "texttable: cannot write %s\n", argv[first + 1]);
    return 1;
  }
  return 0;
}
