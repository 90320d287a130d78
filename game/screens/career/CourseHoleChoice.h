// CourseHoleChoice: the centred list of the screens that start a golf game on
// a course and hole picked by number: a course choice, a hole choice and a
// start entry. The screen owning it keeps the choice and says what starts.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "core/OptionNames.h"

class BaseScreen;
class BaseWindow;
class FrontEndCallback;
class ListBox;

class CourseHoleChoice {
 public:
  // The course catalogue's four courses and a course's 18 holes.
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoles = 18;

  CourseHoleChoice();
  ~CourseHoleChoice();
  CourseHoleChoice(const CourseHoleChoice&) = delete;
  CourseHoleChoice& operator=(const CourseHoleChoice&) = delete;

  // Makes the list in the root window, titled by the key: the two choices,
  // then "Start" calling the start callback; circle calls the back callback.
  // The list becomes the screen's cursor. Null, with the list box's own log
  // line, when no box is made.
  ListBox* Build(const char* pIdentifier, const char* pTitleKey, BaseWindow* pRoot, BaseScreen* pScreen,
                 ZymPtr<FrontEndCallback> onStart, ZymPtr<FrontEndCallback> onBack);

  // The choice as held, and as a game starts it: out of range is the first.
  uint32_t GetCourse() const { return m_uCourse; }
  uint32_t GetHole() const { return m_uHole; }
  uint32_t GetStartCourse() const { return m_uCourse < kNumCourses ? m_uCourse : 0; }
  uint32_t GetStartHole() const { return m_uHole < kNumHoles ? m_uHole : 0; }
  void Set(uint32_t course, uint32_t hole) {
    m_uCourse = course;
    m_uHole = hole;
  }
  ListBox* GetListBox() const { return m_pList.Get(); }

 private:
  ZymPtr<ListBox> m_pList;
  OptionNames m_CourseNames;
  OptionNames m_HoleNames;
  std::vector<const char*> m_CourseTexts;
  std::vector<const char*> m_HoleTexts;
  uint32_t m_uCourse = 0;
  uint32_t m_uHole = 0;
};
