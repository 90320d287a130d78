/*
 * Hands the registration class of each widget listed to the class manager, so that widgets can be
 * made by class. RegisterWidgetsClasses is one straight run of calls that share no local state and
 * check no result. Each call takes its argument from a function named after the widget class and
 * ending in _GetRegistrationClass.
 */
#include "widgets/WidgetsClasses.h"

#include "XBase/ZymClassManager.h"
#include "widgets/AchievementRow.h"
#include "widgets/BackButton.h"
#include "widgets/BaseGridItem.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/BitmapMenuItem.h"
#include "widgets/CustomiseGridItem.h"
#include "widgets/DualListBox.h"
#include "widgets/EditMenuItem.h"
#include "widgets/FileSaveWindow.h"
#include "widgets/FileSelectionWindow.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/GridBox.h"
#include "widgets/GridList.h"
#include "widgets/GridMenu.h"
#include "widgets/ImageMenuItem.h"
#include "widgets/ImageSelector.h"
#include "widgets/ListBox.h"
#include "widgets/LocationBox.h"
#include "widgets/MenuBox.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/MeshWindow.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/OptionsGridItem.h"
#include "widgets/PlayerGridItem.h"
#include "widgets/PopUp.h"
#include "widgets/PopUpListBox.h"
#include "widgets/PopupConfirmWindow.h"
#include "widgets/PopupWindow.h"
#include "widgets/PreviewBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/ShopBox.h"
#include "widgets/ShopRow.h"
#include "widgets/StaticGraphic.h"
#include "widgets/StaticMesh.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TeamStatRow.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/TextMenuItem.h"
#include "widgets/VolumeGridItem.h"
#include "widgets/VolumeItem.h"
#include "widgets/WindowBox.h"
#include "widgets/WizardBox.h"
#include "widgets/WrappedTextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

// Call this before the first widget is made by class: WindowBox::Create, for one, asks for its box
// by CLSID. A new widget needs its header included above and a line here; leaving out the line
// breaks no build and shows only when the class is asked for at run time.
void RegisterWidgetsClasses() {
  // The layout-file parser and the static pictures.
  ZymClassManager::RegisterClass(FrontEndParserMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(StaticGraphic_GetRegistrationClass());
  ZymClassManager::RegisterClass(StaticMesh_GetRegistrationClass());
  // The front-end widgets.
  ZymClassManager::RegisterClass(MenuBox_GetRegistrationClass());
  // The menu rows and picture windows.
  ZymClassManager::RegisterClass(BaseMenuItem_GetRegistrationClass());
  // VolumeItem, at the end of the list, is a BaseMenuItem row as well.
  ZymClassManager::RegisterClass(TextMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(EditMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(OptionMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(ImageMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(MeshMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(BitmapMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(MeshWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(ImageSelector_GetRegistrationClass());
  // The scrolled menu and its table rows and wrapped-text items.
  ZymClassManager::RegisterClass(ScrolledMenu_GetRegistrationClass());
  ZymClassManager::RegisterClass(TabularTextItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(WrappedTextMenuItem_GetRegistrationClass());
  // The framed boxes: window, list, dual list and wizard boxes.
  ZymClassManager::RegisterClass(WindowBox_GetRegistrationClass());
  // ListBox is also the type of the prompt that WidgetsFrontendHooksService holds.
  ZymClassManager::RegisterClass(ListBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(PopUpListBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(DualListBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(WizardBox_GetRegistrationClass());
  // The grid cells, the grid list, the grid menu and the grid box.
  ZymClassManager::RegisterClass(BaseGridItem_GetRegistrationClass());
  // Further cells, for options and volume, are registered at the end of the list.
  ZymClassManager::RegisterClass(TextButtonGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomiseGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlayerGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(GridList_GetRegistrationClass());
  ZymClassManager::RegisterClass(GridMenu_GetRegistrationClass());
  // GridBox is built on WindowBox, as the list boxes are; WindowBox itself is registered with the
  // framed boxes above.
  ZymClassManager::RegisterClass(GridBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(PreviewBox_GetRegistrationClass());
  // The shop box and its rows.
  ZymClassManager::RegisterClass(ShopBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(ShopRow_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeamStatRow_GetRegistrationClass());
  // The pop-ups.
  ZymClassManager::RegisterClass(PopUp_GetRegistrationClass());
  // WidgetsTurnNeighboursService opens its named windows through PopupWindow, so the turn logic's
  // briefing depends on this class as well as the menus.
  ZymClassManager::RegisterClass(PopupWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(PopupConfirmWindow_GetRegistrationClass());
  // The golf screen base and its back button.
  ZymClassManager::RegisterClass(RuvaBaseScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(BackButton_GetRegistrationClass());
  // The alert screen.
  ZymClassManager::RegisterClass(GenericScreen_GetRegistrationClass());
  // The on-screen keyboard box, which the front-end hooks hand out as a BaseWindow while one
  // exists.
  ZymClassManager::RegisterClass(SWKeyboard2_GetRegistrationClass());
  // The content boxes: the file windows, the location box and the
  // achievement rows.
  ZymClassManager::RegisterClass(FileSelectionWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(FileSaveWindow_GetRegistrationClass());
  // This box can take over the update's input while it is being edited, through
  // GiveInputToModalLocationBox.
  ZymClassManager::RegisterClass(LocationBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(AchievementRow_GetRegistrationClass());
  // The setting cells: options and volume.
  ZymClassManager::RegisterClass(OptionsGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(VolumeGridItem_GetRegistrationClass());
  // A menu row, not a grid cell: it derives from BaseMenuItem. An object made by class starts with
  // no bound level and a step count of 0, so Right is refused until its creator sets a count of at
  // least 2.
  ZymClassManager::RegisterClass(VolumeItem_GetRegistrationClass());
}
