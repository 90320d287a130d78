// The fixed item tables, their look-ups, the random choice of available
// rows and the seasonal windows.
#include "profile/Shop.h"

#include <ctime>

#include "XApp/SSRandom.h"
#include "profile/UserProfileMan.h"
#include "steam/ISteamUtils.h"
#include "steam/SteamApi.h"

namespace Shop {

// Rows: name key, price, global id, category, availability, shop icon,
// start day, start month, end day, end month.
const ShopItem kSkinItems[] = {
    {"FEText.Skin1", 100, 0, 0, 1, 0, 0, 0, 0, 0}, {"FEText.Skin2", 100, 1, 0, 1, 0, 0, 0, 0, 0},
    {"FEText.Skin3", 100, 2, 0, 1, 0, 0, 0, 0, 0}, {"FEText.Skin4", 100, 3, 0, 1, 0, 0, 0, 0, 0},
    {"FEText.Skin5", 100, 4, 0, 1, 0, 0, 0, 0, 0}, {"FEText.Skin6", 100, 5, 0, 1, 0, 0, 0, 0, 0},
    {"FEText.Skin7", 100, 6, 0, 1, 0, 0, 0, 0, 0}, {"FEText.Skin8", 100, 7, 0, 1, 0, 0, 0, 0, 0},
    {"FEText.Skin9", 100, 8, 0, 1, 0, 0, 0, 0, 0}, {"FEText.Skin10", 100, 9, 0, 1, 0, 0, 0, 0, 0},
};

// Ids 10 to 125 in row order, so a hat's row is its id less 10. The rows with availability 3 carry
// a date window in their last four numbers, day before month: 28, 10, 3, 11 runs from 28 October
// to 3 November. Row order matters here, because IsSpecialDay searches from the end and a later
// row wins where two windows overlap. A new hat put in the middle would shift the rows behind it,
// and a new id must stay inside the hat range of TableOfId.
const ShopItem kHatItems[] = {
    {"FEText.HatNone", 0, 10, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat1", 20, 11, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat2", 20, 12, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat3", 20, 13, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat4", 20, 14, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat5", 20, 15, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat6", 20, 16, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat7", 20, 17, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat8", 20, 18, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat9", 20, 19, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat10", 20, 20, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat11", 20, 21, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat12", 20, 22, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat13", 20, 23, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat14", 20, 24, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat15", 20, 25, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat16", 20, 26, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat17", 20, 27, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat18", 20, 28, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat19", 20, 29, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat20", 20, 30, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat21", 20, 31, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat22", 20, 32, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat23", 20, 33, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat24", 20, 34, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat25", 20, 35, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat26", 20, 36, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat27", 20, 37, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat28", 20, 38, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat29", 20, 39, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat30", 20, 40, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat31", 20, 41, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat32", 20, 42, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat33", 20, 43, 1, 0, 0, 0, 0, 0, 0},
    {"FEText.Hat34", 20, 44, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat35", 20, 45, 1, 0, 3, 0, 0, 0, 0},
    {"FEText.Hat36", 20, 46, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat37", 20, 47, 1, 0, 2, 0, 0, 0, 0},
    {"FEText.Hat38", 20, 48, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat39", 20, 49, 1, 0, 1, 0, 0, 0, 0},
    {"FEText.Hat40", 20, 50, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat41", 0, 51, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat42", 0, 52, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat43", 0, 53, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat44", 0, 54, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat45", 0, 55, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat46", 0, 56, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat47", 0, 57, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat48", 0, 58, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat49", 0, 59, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat50", 0, 60, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat51", 20, 61, 1, 0, 9, 0, 0, 0, 0},
    {"FEText.Hat52", 20, 62, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat53", 20, 63, 1, 0, 8, 0, 0, 0, 0},
    {"FEText.Hat54", 20, 64, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat55", 20, 65, 1, 0, 7, 0, 0, 0, 0},
    {"FEText.Hat56", 20, 66, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat57", 20, 67, 1, 0, 6, 0, 0, 0, 0},
    {"FEText.Hat58", 20, 68, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat59", 0, 69, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat60", 0, 70, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat61", 0, 71, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat62", 0, 72, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat63", 0, 73, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat64", 0, 74, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat65", 20, 75, 1, 0, 5, 0, 0, 0, 0},
    {"FEText.Hat66", 20, 76, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat67", 20, 77, 1, 0, 4, 0, 0, 0, 0},
    {"FEText.Hat68", 20, 78, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat69", 0, 79, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat70", 0, 80, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat71", 0, 81, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat72", 0, 82, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat73", 0, 83, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat74", 0, 84, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat75", 0, 85, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat76", 0, 86, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatCompetitionWinner", 0, 87, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat77", 0, 88, 1, 4, 0, 0, 0, 0, 0},
    {"FEText.HatCompetitionWinner", 0, 89, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatCompetitionWinner", 0, 90, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat78", 0, 91, 1, 4, 0, 0, 0, 0, 0},
    {"FEText.HatCompetitionWinner", 0, 92, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat79", 0, 93, 1, 4, 0, 0, 0, 0, 0},
    {"FEText.HatCompetitionWinner", 0, 94, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat80", 0, 95, 1, 4, 0, 0, 0, 0, 0},
    {"FEText.Hat81", 0, 96, 1, 4, 0, 0, 0, 0, 0},
    {"FEText.Hat4thJuly", 0, 97, 1, 3, 0, 1, 7, 7, 7},
    {"FEText.HatEaster1", 0, 98, 1, 3, 0, 15, 3, 15, 4},
    {"FEText.HatEaster2", 0, 99, 1, 3, 0, 15, 3, 15, 4},
    {"FEText.HatBonFire", 0, 100, 1, 3, 0, 2, 11, 8, 11},
    {"FEText.HatHalloween1", 0, 101, 1, 3, 0, 28, 10, 3, 11},
    {"FEText.HatHalloween2", 0, 102, 1, 3, 0, 28, 10, 3, 11},
    {"FEText.HatHalloween3", 0, 103, 1, 3, 0, 28, 10, 3, 11},
    {"FEText.HatStOrlwinsDay1", 0, 104, 1, 3, 0, 20, 4, 27, 4},
    {"FEText.HatStOrlwinsDay2", 0, 105, 1, 3, 0, 20, 4, 27, 4},
    {"FEText.HatStOrlwinsDay3", 0, 106, 1, 3, 0, 20, 4, 27, 4},
    {"FEText.HatStPatricksDay1", 0, 107, 1, 3, 0, 14, 3, 20, 3},
    {"FEText.HatStPatricksDay2", 0, 108, 1, 3, 0, 14, 3, 20, 3},
    {"FEText.HatValentinesDay", 0, 109, 1, 3, 0, 11, 2, 17, 2},
    {"FEText.HatChristmas1", 0, 110, 1, 3, 0, 15, 12, 31, 12},
    {"FEText.HatChristmas2", 0, 111, 1, 3, 0, 15, 12, 31, 12},
    {"FEText.HatChristmas3", 0, 112, 1, 3, 0, 15, 12, 31, 12},
    {"FEText.HatAprilFools", 0, 113, 1, 3, 0, 1, 4, 2, 4},
    {"FEText.HatPoppyDay", 0, 114, 1, 3, 0, 6, 11, 11, 11},
    {"FEText.HatTarnik", 0, 115, 1, 3, 0, 5, 12, 6, 12},
    {"FEText.HatCompetitionWinner", 0, 116, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.Hat82", 0, 117, 1, 4, 0, 0, 0, 0, 0},
    {"FEText.HatAliceBlond", 0, 118, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatAliceDark", 0, 119, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatBeehive", 0, 120, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatPigTail_Blond", 0, 121, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatPigTail_Brown", 0, 122, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatPinkHelmet", 0, 123, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatPonyTail", 0, 124, 1, 1, 0, 0, 0, 0, 0},
    {"FEText.HatPrincess", 0, 125, 1, 1, 0, 0, 0, 0, 0},
};

// Ids 126 to 196, at 200 each. The rows do not strictly follow the ids: 134 stands before 133 and
// 180 before 179, so a row cannot be worked out from an id and has to be searched for, as FindItem
// does.
const ShopItem kSpeechItems[] = {
    {"FEText.Advertising", 200, 126, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Africaan", 200, 127, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Alien", 200, 128, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.American", 200, 129, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.AncientRome", 200, 130, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.AngryScots", 200, 131, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Australian", 200, 132, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.BoxingCommentator", 200, 134, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Brickie", 200, 133, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Brummie", 200, 135, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Cad", 200, 136, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Cheese", 200, 137, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Classic", 200, 138, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Courtroom", 200, 139, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Quentmoor", 200, 140, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.RuvovOdodu", 200, 141, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Danish2", 200, 142, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Dark", 200, 143, 2, 2, 0, 0, 0, 0, 0},
    {"FEText.DoubleOhSeven", 200, 144, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.DrillSergeant", 200, 145, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Dutch", 200, 146, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Dutch2", 200, 147, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.English", 200, 148, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Finnish", 200, 149, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Football", 200, 150, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Formula1", 200, 151, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.French", 200, 152, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.French2", 200, 152, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Geezer", 200, 154, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.German", 200, 155, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Goofed", 200, 156, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Grandpa", 200, 157, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Greek", 200, 158, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Hispanic", 200, 159, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Hungarian", 200, 160, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Irish", 200, 161, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Italian", 200, 162, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Italian2", 200, 163, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Kamikaze", 200, 164, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.L33t", 200, 165, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Light", 200, 166, 2, 2, 0, 0, 0, 0, 0},
    {"FEText.MovieTrailer", 200, 167, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.NewsReader", 200, 168, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Norwegian", 200, 169, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Polish", 200, 170, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.PoorRapper", 200, 171, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Portuguese", 200, 172, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Rasta", 200, 173, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Redneck", 200, 174, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Rushki", 200, 175, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Russian", 200, 176, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.BraveHeart", 200, 177, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Scouser", 200, 178, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Snitch", 200, 180, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.SoulMan", 200, 179, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Jedi", 200, 181, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Spanish", 200, 182, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Spanish2", 200, 183, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.StiffUpperLip", 200, 184, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Stooges", 200, 185, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.SurferBabe", 200, 186, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Swedish", 200, 187, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Swedish2", 200, 188, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Thespian", 200, 189, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.TwoSmokingBarrels", 200, 190, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Tykes", 200, 191, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.USSports", 200, 192, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Wacky", 200, 193, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.WallStreet", 200, 194, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Wideboy", 200, 195, 2, 1, 0, 0, 0, 0, 0},
    {"FEText.Vellowby", 200, 196, 2, 1, 0, 0, 0, 0, 0},
};

// Ids 197 to 202, with availability 0 and a shop icon of its own for each row, 10 to 15. The ids
// come before those of the landscapes although the table number, 7, comes after theirs, 6;
// TableOfId therefore names the table beside each range.
const ShopItem kWeaponItems[] = {
    {"Text.Armageddon", 360, 197, 7, 0, 14, 0, 0, 0, 0},   {"Text.ConcreteDonkey", 150, 198, 7, 0, 11, 0, 0, 0, 0},
    {"Text.SuperSheep", 100, 199, 7, 0, 12, 0, 0, 0, 0},   {"Text.HolyHandGrenade", 200, 200, 7, 0, 15, 0, 0, 0, 0},
    {"Text.BuffaloOfLies", 50, 201, 7, 0, 10, 0, 0, 0, 0}, {"Text.BanannaBomb", 50, 202, 7, 0, 13, 0, 0, 0, 0},
};

// Ids 203 to 208, category 6. The six rows share price 30 and icon 22, so the name key and the id
// are what tells them apart.
const ShopItem kLandscapeItems[] = {
    {"FEText.Landscape1", 30, 203, 6, 0, 22, 0, 0, 0, 0}, {"FEText.Landscape2", 30, 204, 6, 0, 22, 0, 0, 0, 0},
    {"FEText.Landscape3", 30, 205, 6, 0, 22, 0, 0, 0, 0}, {"FEText.Landscape4", 30, 206, 6, 0, 22, 0, 0, 0, 0},
    {"FEText.Landscape5", 30, 207, 6, 0, 22, 0, 0, 0, 0}, {"FEText.Landscape6", 30, 208, 6, 0, 22, 0, 0, 0, 0},
};

// Ids 209 to 213, category 3, at 400 each. Their ids lie behind those of the weapons and
// landscapes, while their table number is lower than both.
const ShopItem kPuzzleItems[] = {
    {"FEText.PuzzleUnlock1", 400, 209, 3, 0, 0, 0, 0, 0, 0}, {"FEText.PuzzleUnlock2", 400, 210, 3, 0, 0, 0, 0, 0, 0},
    {"FEText.PuzzleUnlock3", 400, 211, 3, 0, 0, 0, 0, 0, 0}, {"FEText.PuzzleUnlock4", 400, 212, 3, 0, 0, 0, 0, 0, 0},
    {"FEText.PuzzleUnlock5", 400, 213, 3, 0, 0, 0, 0, 0, 0},
};

// Ids 214 to 218, category 4, at 100 each with the common icon 26.
const ShopItem kCampaignItems[] = {
    {"FEText.CampaignUnlock1", 100, 214, 4, 0, 26, 0, 0, 0, 0},
    {"FEText.CampaignUnlock2", 100, 215, 4, 0, 26, 0, 0, 0, 0},
    {"FEText.CampaignUnlock3", 100, 216, 4, 0, 26, 0, 0, 0, 0},
    {"FEText.CampaignUnlock4", 100, 217, 4, 0, 26, 0, 0, 0, 0},
    {"FEText.CampaignUnlock5", 100, 218, 4, 0, 26, 0, 0, 0, 0},
};

// Ids 219 to 228, category 5, ten rows at 400 each and with icon 0.
const ShopItem kTimeAttackItems[] = {
    {"FEText.TimeAttack1", 400, 219, 5, 0, 0, 0, 0, 0, 0}, {"FEText.TimeAttack2", 400, 220, 5, 0, 0, 0, 0, 0, 0},
    {"FEText.TimeAttack3", 400, 221, 5, 0, 0, 0, 0, 0, 0}, {"FEText.TimeAttack4", 400, 222, 5, 0, 0, 0, 0, 0, 0},
    {"FEText.TimeAttack5", 400, 223, 5, 0, 0, 0, 0, 0, 0}, {"FEText.TimeAttack6", 400, 224, 5, 0, 0, 0, 0, 0, 0},
    {"FEText.TimeAttack7", 400, 225, 5, 0, 0, 0, 0, 0, 0}, {"FEText.TimeAttack8", 400, 226, 5, 0, 0, 0, 0, 0, 0},
    {"FEText.TimeAttack9", 400, 227, 5, 0, 0, 0, 0, 0, 0}, {"FEText.TimeAttack10", 400, 228, 5, 0, 0, 0, 0, 0, 0},
};

// Ids 229 to 254, but not in row order: 241 to 244 stand ahead of 239 and 240. Id 241 is row 10,
// Fort21, whereas subtracting the first id would give row 12, Fort23. The numbers in the name keys
// are no guide either, since Fort4 has id 231 and Fort3 has 232. Code that keeps a row number and
// code that keeps an id must not be mixed up here.
const ShopItem kFortItems[] = {
    {"FEText.Fort1", 30, 229, 8, 1, 0, 0, 0, 0, 0},  {"FEText.Fort2", 30, 230, 8, 1, 0, 0, 0, 0, 0},
    {"FEText.Fort4", 30, 231, 8, 1, 0, 0, 0, 0, 0},  {"FEText.Fort3", 30, 232, 8, 0, 23, 0, 0, 0, 0},
    {"FEText.Fort5", 30, 233, 8, 0, 23, 0, 0, 0, 0}, {"FEText.Fort6", 30, 234, 8, 0, 23, 0, 0, 0, 0},
    {"FEText.Fort17", 0, 235, 8, 4, 0, 0, 0, 0, 0},  {"FEText.Fort18", 0, 236, 8, 4, 0, 0, 0, 0, 0},
    {"FEText.Fort19", 0, 237, 8, 4, 0, 0, 0, 0, 0},  {"FEText.Fort20", 0, 238, 8, 4, 0, 0, 0, 0, 0},
    {"FEText.Fort21", 0, 241, 8, 4, 0, 0, 0, 0, 0},  {"FEText.Fort22", 0, 242, 8, 4, 0, 0, 0, 0, 0},
    {"FEText.Fort23", 0, 243, 8, 4, 0, 0, 0, 0, 0},  {"FEText.Fort24", 0, 244, 8, 4, 0, 0, 0, 0, 0},
    {"FEText.Fort25", 0, 239, 8, 4, 0, 0, 0, 0, 0},  {"FEText.Fort26", 0, 240, 8, 4, 0, 0, 0, 0, 0},
    {"FEText.Fort7", 0, 245, 8, 1, 0, 0, 0, 0, 0},   {"FEText.Fort8", 0, 246, 8, 1, 0, 0, 0, 0, 0},
    {"FEText.Fort9", 0, 247, 8, 1, 0, 0, 0, 0, 0},   {"FEText.Fort10", 0, 248, 8, 1, 0, 0, 0, 0, 0},
    {"FEText.Fort11", 0, 249, 8, 1, 0, 0, 0, 0, 0},  {"FEText.Fort12", 0, 250, 8, 1, 0, 0, 0, 0, 0},
    {"FEText.Fort13", 0, 251, 8, 1, 0, 0, 0, 0, 0},  {"FEText.Fort14", 0, 252, 8, 1, 0, 0, 0, 0, 0},
    {"FEText.Fort15", 0, 253, 8, 1, 0, 0, 0, 0, 0},  {"FEText.Fort16", 0, 254, 8, 1, 0, 0, 0, 0, 0},
};

// Ids 255 to 282 in row order, at 20 each. From the second row on the ids no longer fit in a byte,
// so an id must be kept in a wider type even where a row number fits in a uint8_t. The last six
// rows have availability 0 and icons 16 to 21, one each.
const ShopItem kGravestoneItems[] = {
    {"FEText.Gravestone1", 20, 255, 9, 1, 0, 0, 0, 0, 0},   {"FEText.Gravestone2", 20, 256, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone3", 20, 257, 9, 1, 0, 0, 0, 0, 0},   {"FEText.Gravestone4", 20, 258, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone5", 20, 259, 9, 1, 0, 0, 0, 0, 0},   {"FEText.Gravestone6", 20, 260, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone7", 20, 261, 9, 1, 0, 0, 0, 0, 0},   {"FEText.Gravestone8", 20, 262, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone9", 20, 263, 9, 1, 0, 0, 0, 0, 0},   {"FEText.Gravestone10", 20, 264, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone11", 20, 265, 9, 1, 0, 0, 0, 0, 0},  {"FEText.Gravestone12", 20, 266, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone13", 20, 267, 9, 1, 0, 0, 0, 0, 0},  {"FEText.Gravestone14", 20, 268, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone15", 20, 269, 9, 1, 0, 0, 0, 0, 0},  {"FEText.Gravestone16", 20, 270, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone17", 20, 271, 9, 1, 0, 0, 0, 0, 0},  {"FEText.Gravestone18", 20, 272, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone19", 20, 273, 9, 1, 0, 0, 0, 0, 0},  {"FEText.Gravestone20", 20, 274, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone21", 20, 275, 9, 1, 0, 0, 0, 0, 0},  {"FEText.Gravestone22", 20, 276, 9, 1, 0, 0, 0, 0, 0},
    {"FEText.Gravestone23", 20, 277, 9, 0, 16, 0, 0, 0, 0}, {"FEText.Gravestone24", 20, 278, 9, 0, 17, 0, 0, 0, 0},
    {"FEText.Gravestone25", 20, 279, 9, 0, 18, 0, 0, 0, 0}, {"FEText.Gravestone26", 20, 280, 9, 0, 19, 0, 0, 0, 0},
    {"FEText.Gravestone27", 20, 281, 9, 0, 20, 0, 0, 0, 0}, {"FEText.Gravestone28", 20, 282, 9, 0, 21, 0, 0, 0, 0},
};

// Ids 283 to 287, at 500 each. Only the first row has availability 1; the other four have 0, so
// GetRandomUnlocked treats them differently from the first.
const ShopItem kHealthbarItems[] = {
    {"FEText.Healthbar1", 500, 283, 10, 1, 0, 0, 0, 0, 0}, {"FEText.Healthbar2", 500, 284, 10, 0, 0, 0, 0, 0, 0},
    {"FEText.Healthbar3", 500, 285, 10, 0, 0, 0, 0, 0, 0}, {"FEText.Healthbar4", 500, 286, 10, 0, 0, 0, 0, 0, 0},
    {"FEText.Healthbar5", 500, 287, 10, 0, 0, 0, 0, 0, 0},
};

// Ids 288 to 295 in row order, with the same price and availability throughout.
const ShopItem kVictoryDanceItems[] = {
    {"FEText.VictoryDance1", 200, 288, 11, 1, 0, 0, 0, 0, 0}, {"FEText.VictoryDance2", 200, 289, 11, 1, 0, 0, 0, 0, 0},
    {"FEText.VictoryDance3", 200, 290, 11, 1, 0, 0, 0, 0, 0}, {"FEText.VictoryDance4", 200, 291, 11, 1, 0, 0, 0, 0, 0},
    {"FEText.VictoryDance5", 200, 292, 11, 1, 0, 0, 0, 0, 0}, {"FEText.VictoryDance6", 200, 293, 11, 1, 0, 0, 0, 0, 0},
    {"FEText.VictoryDance7", 200, 294, 11, 1, 0, 0, 0, 0, 0}, {"FEText.VictoryDance8", 200, 295, 11, 1, 0, 0, 0, 0, 0},
};

// Ids 296 to 335 in row order, forty rows of price 0. Title1 is row 0, so the number in a name key
// is one above the row.
const ShopItem kTitleItems[] = {
    {"FEText.Title1", 0, 296, 12, 1, 0, 0, 0, 0, 0},  {"FEText.Title2", 0, 297, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title3", 0, 298, 12, 1, 0, 0, 0, 0, 0},  {"FEText.Title4", 0, 299, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title5", 0, 300, 12, 1, 0, 0, 0, 0, 0},  {"FEText.Title6", 0, 301, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title7", 0, 302, 12, 1, 0, 0, 0, 0, 0},  {"FEText.Title8", 0, 303, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title9", 0, 304, 12, 1, 0, 0, 0, 0, 0},  {"FEText.Title10", 0, 305, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title11", 0, 306, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title12", 0, 307, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title13", 0, 308, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title14", 0, 309, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title15", 0, 310, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title16", 0, 311, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title17", 0, 312, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title18", 0, 313, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title19", 0, 314, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title20", 0, 315, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title21", 0, 316, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title22", 0, 317, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title23", 0, 318, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title24", 0, 319, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title25", 0, 320, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title26", 0, 321, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title27", 0, 322, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title28", 0, 323, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title29", 0, 324, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title30", 0, 325, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title31", 0, 326, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title32", 0, 327, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title33", 0, 328, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title34", 0, 329, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title35", 0, 330, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title36", 0, 331, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title37", 0, 332, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title38", 0, 333, 12, 1, 0, 0, 0, 0, 0},
    {"FEText.Title39", 0, 334, 12, 1, 0, 0, 0, 0, 0}, {"FEText.Title40", 0, 335, 12, 1, 0, 0, 0, 0, 0},
};

// Ids 336 to 342 in row order. The name keys count from 0 here, so CustomHud0 is row 0 and the
// number in the key equals the row.
const ShopItem kCustomHudItems[] = {
    {"FEText.CustomHud0", 0, 336, 13, 1, 0, 0, 0, 0, 0}, {"FEText.CustomHud1", 0, 337, 13, 1, 0, 0, 0, 0, 0},
    {"FEText.CustomHud2", 0, 338, 13, 1, 0, 0, 0, 0, 0}, {"FEText.CustomHud3", 0, 339, 13, 1, 0, 0, 0, 0, 0},
    {"FEText.CustomHud4", 0, 340, 13, 1, 0, 0, 0, 0, 0}, {"FEText.CustomHud5", 0, 341, 13, 1, 0, 0, 0, 0, 0},
    {"FEText.CustomHud6", 0, 342, 13, 1, 0, 0, 0, 0, 0},
};

// Ids 344 to 346, followed by a row without a name. That row is part of the count GetTable
// reports, so a caller that walks the rows meets a null name and has to test for it; FindItem does
// so. Its id of 0 is also the id of the first skin, which is why the id alone cannot tell whether
// a row is a real item.
const ShopItem kCustomParticleItems[] = {
    {"FEText.CustomParticle1", 30, 344, 14, 1, 0, 0, 0, 0, 0},
    {"FEText.CustomParticle2", 30, 345, 14, 1, 0, 0, 0, 0, 0},
    {"FEText.CustomParticle3", 30, 346, 14, 1, 0, 0, 0, 0, 0},
    {nullptr, 0, 0, 14, 0, 0, 0, 0, 0, 0},
};
namespace {

// One item table as a pointer and a row count, so that arrays of different lengths can stand in
// one list. It owns nothing: the rows are the constant arrays above.
struct TableEntry {
  const ShopItem* rows;
  uint32_t count;
};

// Takes the row count from the array's type, so adding or removing a row changes the count by
// itself. It accepts real arrays only; a plain pointer, whose length is unknown, does not compile.
template <size_t N>
constexpr TableEntry Entry(const ShopItem (&rows)[N]) {
  return {rows, uint32_t(N)};
}

// By table number (the items' category).
const TableEntry kTables[kNumTables] = {
    Entry(kSkinItems),     Entry(kHatItems),        Entry(kSpeechItems),         Entry(kPuzzleItems),
    Entry(kCampaignItems), Entry(kTimeAttackItems), Entry(kLandscapeItems),      Entry(kWeaponItems),
    Entry(kFortItems),     Entry(kGravestoneItems), Entry(kHealthbarItems),      Entry(kVictoryDanceItems),
    Entry(kTitleItems),    Entry(kCustomHudItems),  Entry(kCustomParticleItems),
};

// The table an id falls in by the id ranges, or -1.
int32_t TableOfId(uint32_t id) {
  // A range is given by its last id, which belongs to it; its first id is the one after the
  // previous entry's last. The ranges therefore leave no gaps between them, and an id without a
  // row still gets a table: 343 falls to the custom particles, where FindItem then finds nothing.
  struct Range {
    uint32_t last;
    int32_t table;
  };
  // The entries must stay in ascending order of their last id, since the first one that fits is
  // taken. Id 200 passes 9, 125 and 196 and stops at 202, the weapons. When a table gets new ids,
  // its last id here has to grow with it, or those ids are looked for in the wrong table or in
  // none.
  static const Range kRanges[] = {
      {9, kTable_Skins},        {125, kTable_Hats},        {196, kTable_Speech},          {202, kTable_Weapons},
      {208, kTable_Landscapes}, {213, kTable_Puzzles},     {218, kTable_Campaigns},       {228, kTable_TimeAttack},
      {254, kTable_Forts},      {282, kTable_Gravestones}, {287, kTable_Healthbars},      {295, kTable_VictoryDances},
      {335, kTable_Titles},     {342, kTable_CustomHud},   {346, kTable_CustomParticles},
  };
  for (const Range& r : kRanges) {
    if (id <= r.last) return r.table;
  }
  // Reached for ids above 346, the last id of the last range.
  return -1;
}

// Both ends of the window belong to it. For 28 October to 3 November, 2 November passes: month 11
// is after 10, and in the end month day 2 is not past 3. 4 November fails the second test. Months
// count from 1 here, as in the tables.
bool InWindow(const ShopItem& item, int day, int month) {
  const bool bAfterStart = month > item.startMonth || (month == item.startMonth && day >= item.startDay);
  const bool bBeforeEnd = month < item.endMonth || (month == item.endMonth && day <= item.endDay);
  // Both tests compare within a single year, so the start must not lie after the end. A window
  // from 28 December to 3 January would match no day, as no month is both 12 or later and 1 or
  // earlier; such a season needs two rows.
  return bAfterStart && bBeforeEnd;
}

}  // namespace

// Callers may pass null for pCount when they need the rows alone. A number beyond the tables gives
// null together with a count of 0, so a loop bounded by the count runs no step and does not touch
// the null pointer; GetRandomUnlocked relies on this.
const ShopItem* GetTable(uint32_t table, uint32_t* pCount) {
  const bool bKnown = table < kNumTables;
  if (pCount) *pCount = bKnown ? kTables[table].count : 0;
  return bKnown ? kTables[table].rows : nullptr;
}

// Picks the table by id range first and then searches that one table row by row, which costs at
// most the 116 rows of the hats. The pointer returned leads into the constant tables: it stays
// valid for the whole run and must not be freed. Null means that no named row has the id, so
// callers have to test it.
const ShopItem* FindItem(uint32_t globalId) {
  const int32_t table = TableOfId(globalId);
  if (table < 0) return nullptr;
  const TableEntry& entry = kTables[table];
  for (uint32_t i = 0; i < entry.count; ++i) {
    // The name test comes first to pass over the nameless row at the end of the custom particles,
    // which holds an id but is no item.
    if (entry.rows[i].name && entry.rows[i].globalId == globalId) return &entry.rows[i];
  }
  return nullptr;
}

// Gives the text key, such as "FEText.Hat1" for id 11, not the translated text. An unknown id
// gives an empty string instead of null, so the result can be used as a string without a test.
const char* GetItemName(uint32_t globalId) {
  const ShopItem* pItem = FindItem(globalId);
  return pItem ? pItem->name : "";
}

// Despite its name this tells whether the item's availability is kAlwaysOwned. It reads the fixed
// table only and does not ask the profile, so an item the player has unlocked still gives false,
// as does an unknown id.
bool GetIsHotelSoap(uint32_t globalId) {
  const ShopItem* pItem = FindItem(globalId);
  return pItem && pItem->availability == kAlwaysOwned;
}

// Draws a number k and returns the row of the k-th available item among the first count rows of
// the table. The result is a row number, not a global id. With rows 0, 2 and 5 available, k = 2
// gives row 2, and k = 4 gives row 5, the last one available. The fallbacks at the end mean that a
// row comes back in every case, even for an unknown table, so the result alone does not prove that
// the item is available.
uint8_t GetRandomUnlocked(uint8_t table, uint8_t count) {
  // A count of 0 is passed on as 0, since 0 - 1 would wrap to the largest unsigned value.
  const uint32_t k = XApp::SSRLogicalRandUInt(count ? count - 1u : 0u);
  // A draw of 0 means row 0 and is returned without looking at its availability; the search below
  // counts from 1.
  if (k == 0) return 0;
  uint32_t rows = 0;
  const ShopItem* pRows = GetTable(table, &rows);
  // The smaller of the two limits applies, so the loop neither leaves the table nor passes the
  // caller's count. As count is a byte, the row numbers also fit the uint8_t that is returned.
  if (count < rows) rows = count;
  uint32_t available = 0;
  int32_t last = -1;
  for (uint32_t i = 0; i < rows; ++i) {
    const ShopItem& item = pRows[i];
    // Items that are always owned count without asking the profile; for the others its unlock
    // state decides. A seasonal item is judged in the same way, as its date window plays no part
    // here.
    if (item.availability != kAlwaysOwned && !UserProfileMan::GetIsUnlocked(item.globalId)) continue;
    // Remembered before the comparison, so that a draw larger than the number of available rows
    // can still end on an available one.
    last = int32_t(i);
    if (++available == k) return uint8_t(i);
  }
  // With fewer than k rows available the last of them is used. With none at all, which includes an
  // unknown table, the drawn number itself is returned.
  return last >= 0 ? uint8_t(last) : uint8_t(k);
}

// Answers for seasonal items only: any other item gives false, even one that is always owned, so
// false does not mean that the player lacks it. The time is in seconds since 1970, as GetSteamTime
// returns it.
bool IsAvailableOnDate(const ShopItem* pItem, uint32_t time) {
  if (!pItem || pItem->availability != kSeasonal) return false;
  const std::time_t when = std::time_t(time);
  std::tm local = {};
  // The date is taken in the machine's local time zone, so the same moment can fall inside a
  // window for one player and outside it for another. localtime_r fills the caller's own structure
  // rather than a shared one; if it cannot convert the time, the item counts as out of season.
  if (!localtime_r(&when, &local)) return false;
  // tm_mon counts from 0 and the tables from 1, so March arrives as 2 and is compared as 3.
  // tm_mday already counts from 1.
  return InWindow(*pItem, local.tm_mday, local.tm_mon + 1);
}

// Returns the hat whose season it is, or null on an ordinary day, rather than a yes or no. Only
// the hat table is searched, so a date window given to a row of another table would have no effect
// here.
const ShopItem* IsSpecialDay() {
  // Read once before the loop, so that every row is judged by the same moment even around
  // midnight.
  const uint32_t now = GetSteamTime();
  // Runs from the last row down to row 0. The test compares before it decrements, so the unsigned
  // counter enters the body as count - 1 and the loop ends after row 0 instead of wrapping round.
  for (uint32_t row = kTables[kTable_Hats].count; row-- > 0;) {
    const ShopItem* pHat = &kHatItems[row];
    // The first match from the end wins, which settles overlapping windows. On 16 March both the
    // Easter and the St Patrick's rows match, and HatStPatricksDay2 is returned as the later row;
    // on 1 April HatAprilFools comes before the Easter hats; on 2 November HatHalloween3 comes
    // before HatBonFire. Reordering the rows would change these results.
    if (IsAvailableOnDate(pHat, now)) return pHat;
  }
  return nullptr;
}

// Seconds since 1970 for the seasonal checks. Steam's server time is preferred because it does not
// depend on how the player's own clock is set.
uint32_t GetSteamTime() {
  // Without the Steam clock: the system clock.
  ISteamUtils* pUtils = SteamUtils();
  // 0 stands for no time, whether the interface is absent or it reports 0 itself; both cases lead
  // to the same fallback below.
  const uint32_t now = pUtils ? pUtils->GetServerRealTime() : 0;
  return now != 0 ? now : uint32_t(std::time(nullptr));
}

}  // namespace Shop
