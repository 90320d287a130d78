// Helpers of the save blob and storage tests: the user folder pointed at a
// temporary folder for one test, and whole-file reads and writes.
#pragma once

#include <string>

#include "engine/XBase/StorageTestSupport.h"

namespace storagetest {

// Points the user folder (g_UserDocPath) at a fresh temporary folder until
// destruction, when the previous folder comes back.
class UserFolder {
 public:
  UserFolder();
  ~UserFolder();
  // A file's path in the folder.
  std::string File(const std::string& name) const { return m_dir.Path(name); }

 private:
  TempDir m_dir;
  std::string m_previous;
};

// A whole file's bytes, or an empty string when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

}  // namespace storagetest
