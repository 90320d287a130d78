/*
 * Points the global user folder path at a temporary folder for the life of one object, and handles
 * whole files as raw bytes. The old path is copied before the buffer is overwritten, so nested
 * objects must end in reverse order.
 */
#include "ProfileStorageTestSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ZymHelp/ZymUserDocPath.h"

namespace storagetest {

UserFolder::UserFolder() : m_previous(g_UserDocPath) {
  std::string path = m_dir.Path() + "/";
  // snprintf cuts a path that does not fit; strictly less leaves room for the closing null, so a
  // cut path shows up as a failed check.
  EXPECT_LT(path.size(), sizeof(g_UserDocPath));
  std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s", path.c_str());
}

UserFolder::~UserFolder() { std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s", m_previous.c_str()); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace storagetest
