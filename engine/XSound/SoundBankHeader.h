// The header of a sound bank: file and tool versions, the number of sounds
// and the bank's name. Describes the bank layout only; sounds on this
// platform are streamed from WAV files by name.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(SoundBankHeader);

class SoundBankHeader : public XContainer {
  ZYM_CONTAINER(SoundBankHeader);

 public:
  explicit SoundBankHeader(uint32_t id = c_class.GetId()) : XContainer(id) {}

  uint16_t GetFileVersion() const { return m_nFileVersion; }
  void SetFileVersion(uint16_t value) { m_nFileVersion = value; }
  uint16_t GetToolVersion() const { return m_nToolVersion; }
  void SetToolVersion(uint16_t value) { m_nToolVersion = value; }
  uint32_t GetNumSounds() const { return m_nNumSounds; }
  void SetNumSounds(uint32_t value) { m_nNumSounds = value; }
  const XString& GetBankName() const { return m_bankName; }
  void SetBankName(const XString& value) { m_bankName = value; }

 private:
  uint16_t m_nFileVersion = 0;
  uint16_t m_nToolVersion = 0;
  uint32_t m_nNumSounds = 0;
  XString m_bankName;
};
