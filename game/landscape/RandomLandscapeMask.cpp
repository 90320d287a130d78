// The templates of the random landscape's masks: closed polygons in a
// half-resolution plane, by family and variant.
#include "XBase/ZymClock.h"
#include "camera/api/ICameras.h"
#include "core/GameOptions.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeMan.h"
#include "landscape/PCLandscape.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"

namespace {

// Points (x, y), y upwards, in half resolution.
const uint16_t square[4][2] = {{562, 959}, {1996, 959}, {1996, 319}, {562, 319}};
// Two polygons in one table: the first 8 points form the left one, x 113 to 619, and the other 7
// the right one, x 745 to 1250. MaskSelection() passes this split as 8 and 7, so adding a point
// means changing those numbers too.
const uint16_t Forts[15][2] = {{115, 0}, {145, 56}, {113, 129}, {149, 77},  {479, 79},  {597, 81},  {619, 39}, {610, 0},
                               {750, 0}, {755, 60}, {745, 139}, {832, 104}, {1235, 83}, {1250, 43}, {1236, 0}};

// The single-land outlines start and end at y = 0. The edge that closes them runs along the floor,
// where SetKnots() leaves the knots unshifted, so the land keeps a straight base. The points run
// clockwise, as FindFillPosition() needs to tell the inside from the outside.
const uint16_t SingleLand[5][2] = {{79, 0}, {132, 369}, {641, 557}, {1148, 370}, {1200, 0}};
const uint16_t SingleLand2[4][2] = {{61, 0}, {370, 403}, {881, 478}, {1163, 0}};
const uint16_t SingleLand3[4][2] = {{55, 0}, {339, 400}, {830, 343}, {1152, 0}};
const uint16_t SingleLand4[5][2] = {{107, 0}, {361, 419}, {665, 503}, {1044, 369}, {1224, 0}};
const uint16_t SingleLand5[5][2] = {{121, 0}, {306, 332}, {657, 479}, {951, 281}, {1193, 0}};
const uint16_t SingleLand6[5][2] = {{91, 0}, {275, 371}, {625, 537}, {917, 434}, {1159, 0}};
const uint16_t SingleLand7[3][2] = {{83, 0}, {618, 404}, {1154, 0}};
const uint16_t SingleLand8[3][2] = {{68, 0}, {621, 386}, {1174, 0}};
const uint16_t SingleLand9[3][2] = {{104, 0}, {646, 576}, {1188, 0}};
const uint16_t SingleLand10[6][2] = {{57, 0}, {174, 280}, {471, 352}, {772, 414}, {1086, 325}, {1210, 0}};
const uint16_t SingleLand11[6][2] = {{100, 0}, {279, 400}, {480, 541}, {773, 479}, {980, 280}, {1156, 0}};
const uint16_t SingleLand12[5][2] = {{99, 0}, {261, 383}, {624, 544}, {926, 315}, {1150, 0}};
const uint16_t SingleLand13[5][2] = {{110, 0}, {285, 385}, {672, 358}, {998, 323}, {1234, 0}};
const uint16_t SingleLand14[8][2] = {{116, 0},   {191, 238}, {334, 379},  {553, 323},
                                     {760, 428}, {956, 283}, {1123, 201}, {1181, 0}};
const uint16_t SingleLand15[7][2] = {{58, 0}, {172, 273}, {402, 445}, {639, 533}, {921, 425}, {1090, 265}, {1220, 0}};
const uint16_t SingleLand16[7][2] = {{115, 0}, {242, 288}, {404, 364}, {660, 385}, {870, 353}, {1014, 228}, {1205, 0}};
const uint16_t SingleLand17[8][2] = {{124, 0},   {204, 210}, {336, 322},  {544, 378},
                                     {718, 504}, {904, 464}, {1053, 248}, {1142, 0}};
// Two islands in one table, one after the other. Each starts and ends at y = 0, so the split lies
// between two neighbouring floor points, here (582,0) and (703,0). The tables differ in length and
// in where they split, and kDoubleLand holds the split for each one.
const uint16_t DoubleLand[8][2] = {{56, 0},  {166, 501}, {472, 475},  {582, 0},
                                   {703, 0}, {777, 463}, {1094, 490}, {1209, 0}};
const uint16_t DoubleLand2[8][2] = {{78, 0},  {204, 503}, {414, 461},  {546, 0},
                                    {713, 0}, {837, 362}, {1069, 423}, {1190, 0}};
const uint16_t DoubleLand3[10][2] = {{38, 0},  {157, 315}, {300, 455}, {484, 358},  {563, 0},
                                     {698, 0}, {783, 311}, {945, 386}, {1117, 242}, {1193, 0}};
const uint16_t DoubleLand4[12][2] = {{34, 0},  {137, 266}, {238, 367}, {388, 375},  {490, 233},  {599, 0},
                                     {701, 0}, {775, 338}, {887, 480}, {1037, 480}, {1121, 271}, {1216, 0}};
const uint16_t DoubleLand5[13][2] = {{33, 0},  {99, 246},  {190, 332}, {315, 359},  {429, 300},  {550, 213}, {598, 0},
                                     {690, 0}, {751, 308}, {883, 405}, {1007, 439}, {1125, 279}, {1195, 0}};
const uint16_t DoubleLand6[12][2] = {{67, 0},  {119, 239}, {259, 448}, {400, 448},  {493, 312},  {587, 0},
                                     {732, 0}, {811, 222}, {903, 405}, {1033, 375}, {1161, 205}, {1210, 0}};
const uint16_t DoubleLand7[12][2] = {{39, 0},  {102, 241}, {230, 380}, {368, 377},  {468, 277},  {563, 0},
                                     {708, 0}, {768, 272}, {896, 464}, {1042, 464}, {1151, 244}, {1248, 0}};
const uint16_t DoubleLand8[12][2] = {{77, 0},  {133, 344}, {269, 401}, {394, 390},  {508, 268},  {592, 0},
                                     {715, 0}, {775, 311}, {909, 454}, {1044, 436}, {1160, 242}, {1238, 0}};
const uint16_t DoubleLand9[10][2] = {{60, 0},    {221, 348}, {426, 348},  {584, 0},    {736, 0},
                                     {816, 366}, {920, 559}, {1059, 406}, {1156, 308}, {1240, 0}};
const uint16_t DoubleLand10[13][2] = {{60, 0},  {93, 258},  {205, 495}, {306, 389},  {408, 492},  {491, 313}, {553, 0},
                                      {681, 0}, {760, 310}, {878, 455}, {1013, 455}, {1137, 273}, {1203, 0}};
const uint16_t DoubleLand11[13][2] = {{87, 0},  {145, 244}, {208, 365}, {327, 385},  {445, 272},  {488, 199}, {568, 0},
                                      {715, 0}, {813, 280}, {896, 340}, {1034, 299}, {1138, 267}, {1226, 0}};
const uint16_t DoubleLand12[12][2] = {{83, 0},  {133, 315}, {257, 490}, {374, 490},  {476, 281},  {547, 0},
                                      {724, 0}, {808, 262}, {900, 325}, {1032, 429}, {1140, 296}, {1205, 0}};
const uint16_t DoubleLand13[16][2] = {{83, 0},    {112, 171},  {178, 306},  {265, 289}, {341, 311}, {417, 311},
                                      {506, 343}, {532, 170},  {600, 0},    {730, 0},   {777, 210}, {874, 460},
                                      {989, 448}, {1096, 454}, {1194, 299}, {1249, 0}};
const uint16_t DoubleLand14[12][2] = {{58, 0},  {162, 223}, {248, 338}, {391, 340},  {494, 264},  {593, 0},
                                      {690, 0}, {776, 264}, {888, 361}, {1030, 476}, {1137, 320}, {1221, 0}};
const uint16_t DoubleLand15[18][2] = {{41, 0},    {106, 176}, {167, 336},  {231, 411},  {313, 445},  {405, 396},
                                      {475, 262}, {517, 190}, {586, 0},    {704, 0},    {767, 203},  {814, 337},
                                      {869, 354}, {964, 433}, {1051, 442}, {1112, 309}, {1179, 183}, {1224, 0}};
const uint16_t DoubleLand16[20][2] = {{84, 0},     {104, 223},  {164, 305},  {209, 495},  {283, 540},
                                      {344, 540},  {409, 373},  {478, 421},  {529, 197},  {545, 0},
                                      {718, 0},    {744, 196},  {786, 286},  {846, 404},  {931, 458},
                                      {1009, 441}, {1067, 421}, {1122, 357}, {1182, 192}, {1219, 0}};
const uint16_t DoubleLand17[19][2] = {{50, 0},     {69, 235},   {147, 377},  {189, 463}, {265, 497},
                                      {346, 494},  {407, 439},  {465, 308},  {495, 215}, {561, 0},
                                      {733, 0},    {799, 188},  {827, 290},  {887, 388}, {967, 316},
                                      {1037, 375}, {1124, 325}, {1150, 150}, {1202, 0}};
// Outlines of hollow spaces rather than of land: they are filled with 255 like the others, and
// SetupMask() then inverts the mask. Except for Cavern5 they stay clear of the floor.
const uint16_t Cavern[4][2] = {{108, 532}, {1172, 532}, {1172, 168}, {108, 168}};
const uint16_t Cavern2[5][2] = {{328, 495}, {806, 502}, {1048, 319}, {692, 193}, {337, 277}};
const uint16_t Cavern3[6][2] = {{406, 454}, {745, 526}, {963, 388}, {919, 224}, {544, 189}, {303, 309}};
const uint16_t Cavern4[8][2] = {{328, 476}, {640, 489}, {939, 471}, {1019, 350},
                                {889, 249}, {640, 171}, {337, 227}, {200, 350}};
// The one cavern outline that reaches y = 0, at x = 303 and x = 976, so its hollow is open at the
// bottom. CavernSelection() treats it separately.
const uint16_t Cavern5[13][2] = {{303, 0},   {254, 156},  {109, 272},  {108, 445},  {260, 556},  {515, 517}, {640, 568},
                                 {764, 517}, {1019, 556}, {1171, 444}, {1170, 272}, {1074, 164}, {976, 0}};
const uint16_t Cavern6[10][2] = {{326, 481}, {567, 540}, {865, 534}, {1040, 435}, {1081, 320},
                                 {922, 231}, {715, 149}, {458, 201}, {282, 273},  {244, 376}};
const uint16_t Cavern7[10][2] = {{387, 467}, {572, 548}, {835, 528}, {958, 425}, {1072, 318},
                                 {925, 217}, {692, 196}, {471, 195}, {343, 279}, {297, 375}};
const uint16_t Cavern8[6][2] = {{314, 497}, {748, 534}, {1089, 404}, {947, 210}, {540, 181}, {202, 296}};
const uint16_t Cavern9[9][2] = {{338, 487}, {598, 568}, {873, 502}, {973, 390}, {975, 278},
                                {839, 154}, {534, 170}, {265, 230}, {264, 365}};
const uint16_t Cavern10[9][2] = {{372, 463}, {599, 543}, {871, 489}, {999, 390}, {975, 283},
                                 {795, 208}, {540, 193}, {234, 229}, {172, 367}};
const uint16_t Cavern11[10][2] = {{405, 451}, {591, 484}, {803, 489}, {1015, 433}, {1014, 324},
                                  {893, 239}, {693, 203}, {453, 191}, {284, 271},  {235, 377}};
const uint16_t Cavern12[9][2] = {{348, 472}, {600, 539}, {837, 467}, {1049, 395}, {982, 283},
                                 {835, 175}, {526, 173}, {341, 262}, {248, 364}};
const uint16_t Cavern13[10][2] = {{415, 456}, {592, 493}, {826, 523}, {1006, 438}, {1006, 322},
                                  {915, 218}, {696, 180}, {450, 173}, {309, 269},  {318, 374}};
const uint16_t Cavern14[9][2] = {{384, 465}, {606, 522}, {854, 487}, {1020, 395}, {928, 289},
                                 {779, 215}, {545, 191}, {293, 240}, {246, 365}};
const uint16_t Cavern15[10][2] = {{329, 476}, {587, 485}, {809, 485}, {1017, 428}, {989, 327},
                                  {910, 239}, {691, 218}, {486, 227}, {351, 290},  {274, 373}};
const uint16_t Cavern16[10][2] = {{361, 465}, {576, 517}, {791, 473}, {994, 425}, {965, 328},
                                  {876, 251}, {703, 183}, {445, 191}, {310, 280}, {224, 377}};
const uint16_t Cavern17[13][2] = {{338, 462}, {495, 522}, {711, 496}, {891, 469}, {963, 404}, {1062, 340}, {1055, 256},
                                  {860, 213}, {668, 172}, {452, 194}, {317, 255}, {266, 324}, {242, 396}};
// Two bands across the full width from x = 0 to x = 1279, the upper one first. Once inverted, the
// bands become 0 and three bars of 255 remain: above, between and below them. Knots on the edge at
// x = 0 are not shifted, so the bands keep reaching the left border.
const uint16_t Bar3Cavern[8][2] = {{0, 539}, {1279, 539}, {1279, 401}, {0, 401},
                                   {0, 301}, {1279, 301}, {1279, 161}, {0, 161}};
const uint16_t Bar3Cavern2[8][2] = {{0, 504}, {1279, 510}, {1279, 438}, {0, 444},
                                    {0, 293}, {1279, 273}, {1279, 153}, {0, 173}};
const uint16_t Bar3Cavern3[12][2] = {{0, 493}, {640, 493}, {1279, 504}, {1279, 427}, {640, 435}, {0, 411},
                                     {0, 279}, {640, 300}, {1279, 287}, {1279, 156}, {640, 159}, {0, 180}};
const uint16_t Bar3Cavern4[8][2] = {{0, 556}, {1279, 526}, {1279, 424}, {0, 428},
                                    {0, 276}, {1279, 296}, {1279, 170}, {0, 190}};
const uint16_t Bar3Cavern5[12][2] = {{0, 551}, {640, 543}, {1279, 553}, {1279, 395}, {640, 393}, {0, 401},
                                     {0, 301}, {640, 282}, {1279, 300}, {1279, 173}, {640, 175}, {0, 160}};
const uint16_t Bar3Cavern6[14][2] = {{0, 512}, {426, 499}, {853, 493}, {1279, 507}, {1279, 412}, {853, 417}, {426, 422},
                                     {0, 414}, {0, 280},   {640, 293}, {1279, 294}, {1279, 174}, {640, 154}, {0, 153}};
const uint16_t Bar3Cavern7[15][2] = {{0, 535},    {640, 544},  {1279, 550}, {1279, 421}, {640, 428},
                                     {0, 438},    {0, 272},    {320, 272},  {640, 290},  {959, 275},
                                     {1279, 263}, {1279, 161}, {853, 159},  {426, 149},  {0, 152}};
const uint16_t Bar3Cavern8[8][2] = {{0, 497}, {1279, 498}, {1279, 445}, {0, 432},
                                    {0, 290}, {1279, 296}, {1279, 193}, {0, 177}};
const uint16_t Bar3Cavern9[8][2] = {{0, 535}, {1279, 538}, {1279, 425}, {0, 434},
                                    {0, 303}, {1279, 310}, {1279, 185}, {0, 172}};
const uint16_t Bar3Cavern10[10][2] = {{0, 541},   {1279, 528}, {1279, 420}, {0, 414},   {0, 298},
                                      {640, 291}, {1279, 288}, {1279, 157}, {640, 141}, {0, 157}};
const uint16_t Bar3Cavern11[12][2] = {{0, 522},   {1279, 533}, {1279, 399}, {0, 400},   {0, 295},   {426, 300},
                                      {853, 306}, {1279, 289}, {1279, 185}, {853, 167}, {426, 165}, {0, 175}};
const uint16_t Bar3Cavern12[12][2] = {{0, 530}, {640, 523}, {1279, 519}, {1279, 424}, {640, 433}, {0, 437},
                                      {0, 282}, {640, 302}, {1279, 283}, {1279, 168}, {640, 180}, {0, 171}};
const uint16_t Bar3Cavern13[9][2] = {{0, 512},   {1279, 517}, {1279, 436}, {0, 426}, {0, 279},
                                     {640, 271}, {1279, 275}, {1279, 150}, {0, 154}};
const uint16_t Bar3Cavern14[15][2] = {{0, 546},    {640, 551},  {1279, 541}, {1279, 411}, {640, 425},
                                      {0, 414},    {0, 311},    {320, 312},  {640, 295},  {959, 308},
                                      {1279, 316}, {1279, 195}, {853, 185},  {426, 181},  {0, 188}};
const uint16_t Bar3Cavern15[8][2] = {{0, 523}, {1279, 505}, {1279, 419}, {0, 426},
                                     {0, 307}, {1279, 281}, {1279, 171}, {0, 190}};
const uint16_t Bar3Cavern16[8][2] = {{0, 539}, {1279, 531}, {1279, 399}, {0, 412},
                                     {0, 280}, {1279, 301}, {1279, 175}, {0, 162}};
const uint16_t Bar3Cavern17[13][2] = {{0, 538},   {640, 523}, {1279, 535}, {1279, 425}, {640, 414}, {0, 421}, {0, 268},
                                      {426, 286}, {853, 296}, {1279, 295}, {1279, 176}, {640, 181}, {0, 167}};
// Single outlines with their base at y = 0, like the single lands, but narrower and taller: x
// stays below 640 while y reaches 1184.
const uint16_t TallIsland[8][2] = {{88, 0},     {181, 289}, {50, 640},  {204, 1184},
                                   {513, 1161}, {588, 701}, {472, 292}, {580, 0}};
const uint16_t TallIsland2[9][2] = {{49, 0},    {114, 403}, {157, 749}, {198, 882}, {289, 1046},
                                    {365, 869}, {450, 669}, {491, 479}, {530, 0}};
const uint16_t TallIsland3[5][2] = {{62, 0}, {166, 886}, {308, 1019}, {462, 933}, {554, 0}};
const uint16_t TallIsland4[8][2] = {{72, 0},     {143, 619}, {171, 934}, {274, 975},
                                    {369, 1101}, {464, 789}, {545, 597}, {580, 0}};
const uint16_t TallIsland5[9][2] = {{98, 0},    {134, 467}, {179, 910}, {253, 1081}, {331, 1139},
                                    {400, 913}, {477, 854}, {537, 576}, {564, 0}};
const uint16_t TallIsland6[10][2] = {{89, 0},     {132, 518},  {171, 861}, {230, 915}, {291, 894},
                                     {357, 1023}, {430, 1049}, {488, 857}, {538, 484}, {561, 0}};
const uint16_t TallIsland7[8][2] = {{46, 0},     {86, 513},  {174, 961}, {264, 907},
                                    {368, 1178}, {453, 933}, {531, 541}, {582, 0}};
const uint16_t TallIsland8[9][2] = {{60, 0},     {87, 489},  {127, 818}, {202, 1148}, {290, 959},
                                    {373, 1159}, {424, 790}, {496, 440}, {521, 0}};
const uint16_t TallIsland9[10][2] = {{94, 0},    {165, 461}, {195, 774}, {248, 1088}, {304, 1085},
                                     {381, 813}, {446, 827}, {504, 752}, {532, 522},  {599, 0}};
const uint16_t TallIsland10[10][2] = {{84, 0},    {137, 467}, {170, 607}, {220, 784}, {287, 874},
                                      {356, 882}, {412, 684}, {455, 756}, {512, 493}, {552, 0}};
const uint16_t TallIsland11[10][2] = {{41, 0},     {107, 485},  {118, 736}, {181, 1058}, {252, 909},
                                      {329, 1026}, {408, 1017}, {448, 860}, {494, 420},  {535, 0}};
const uint16_t TallIsland12[8][2] = {{46, 0},    {80, 503},  {141, 1026}, {242, 1131},
                                     {341, 987}, {412, 726}, {500, 613},  {531, 0}};
const uint16_t TallIsland13[10][2] = {{91, 0},    {145, 467}, {178, 680}, {229, 699}, {278, 1033},
                                      {355, 784}, {409, 876}, {471, 685}, {480, 485}, {542, 0}};
const uint16_t TallIsland14[10][2] = {{91, 0},    {109, 459},  {185, 695}, {216, 766}, {288, 891},
                                      {362, 793}, {421, 1032}, {495, 643}, {550, 394}, {567, 0}};
const uint16_t TallIsland15[9][2] = {{75, 0},    {117, 538}, {142, 851}, {228, 1074}, {300, 1081},
                                     {370, 888}, {428, 870}, {462, 441}, {526, 0}};
const uint16_t TallIsland16[10][2] = {{97, 0},     {126, 523},  {166, 759}, {225, 1080}, {294, 882},
                                      {363, 1102}, {431, 1021}, {501, 637}, {512, 425},  {560, 0}};
const uint16_t TallIsland17[10][2] = {{81, 0},     {113, 370}, {165, 603}, {200, 910}, {280, 964},
                                      {353, 1016}, {423, 988}, {461, 599}, {487, 395}, {552, 0}};
// Closed outlines in the same tall, narrow plane as the tall islands. They do not touch the floor
// and are inverted into hollows after filling.
const uint16_t TallCavern[9][2] = {{168, 168},  {72, 463},  {300, 545}, {99, 781}, {86, 1113},
                                   {508, 1187}, {567, 593}, {524, 166}, {340, 246}};
const uint16_t TallCavern2[9][2] = {{196, 941}, {301, 1141}, {417, 977}, {533, 790}, {501, 466},
                                    {409, 223}, {270, 241},  {153, 395}, {134, 697}};
const uint16_t TallCavern3[9][2] = {{180, 940}, {298, 1150}, {455, 1048}, {531, 773}, {519, 473},
                                    {425, 206}, {254, 166},  {141, 409},  {65, 704}};
const uint16_t TallCavern4[6][2] = {{154, 1009}, {383, 1158}, {530, 779}, {458, 367}, {274, 299}, {133, 554}};
const uint16_t TallCavern5[9][2] = {{167, 967}, {300, 1114}, {453, 1042}, {502, 758}, {541, 451},
                                    {414, 250}, {265, 253},  {168, 446},  {88, 700}};
const uint16_t TallCavern6[9][2] = {{196, 975}, {307, 1028}, {424, 1040}, {512, 792}, {459, 494},
                                    {396, 237}, {282, 302},  {162, 377},  {136, 701}};
const uint16_t TallCavern7[10][2] = {{202, 932}, {287, 1132}, {417, 1102}, {496, 867}, {484, 599},
                                     {433, 398}, {352, 182},  {225, 229},  {134, 441}, {145, 724}};
const uint16_t TallCavern8[9][2] = {{184, 982}, {304, 1075}, {430, 1036}, {476, 760}, {488, 471},
                                    {403, 230}, {267, 189},  {162, 396},  {123, 701}};
const uint16_t TallCavern9[8][2] = {{170, 995}, {320, 1079}, {465, 984}, {540, 660},
                                    {439, 392}, {320, 241},  {175, 336}, {136, 660}};
const uint16_t TallCavern10[9][2] = {{175, 959}, {301, 1088}, {455, 1061}, {516, 769}, {477, 508},
                                     {398, 309}, {276, 320},  {175, 450},  {111, 697}};
const uint16_t TallCavern11[9][2] = {{203, 915}, {303, 1078}, {411, 947}, {475, 751}, {504, 470},
                                     {388, 335}, {267, 228},  {140, 383}, {150, 692}};
const uint16_t TallCavern12[10][2] = {{166, 1005}, {293, 1037}, {409, 1057}, {463, 825}, {526, 585},
                                      {463, 335},  {355, 155},  {243, 319},  {138, 451}, {141, 723}};
const uint16_t TallCavern13[10][2] = {{192, 993}, {292, 1108}, {405, 1097}, {488, 884}, {487, 590},
                                      {435, 358}, {345, 244},  {246, 281},  {160, 447}, {126, 740}};
const uint16_t TallCavern14[9][2] = {{162, 983}, {301, 1104}, {464, 1082}, {541, 781}, {548, 441},
                                     {419, 220}, {258, 191},  {167, 440},  {77, 703}};
const uint16_t TallCavern15[10][2] = {{175, 944}, {290, 1023}, {411, 1010}, {491, 831}, {527, 595},
                                      {451, 402}, {352, 261},  {216, 260},  {127, 467}, {82, 733}};
const uint16_t TallCavern16[10][2] = {{187, 972}, {294, 1036}, {405, 1057}, {457, 824}, {508, 589},
                                      {436, 386}, {348, 234},  {233, 259},  {152, 459}, {169, 716}};
const uint16_t TallCavern17[10][2] = {{200, 952}, {291, 1105}, {407, 1080}, {485, 866}, {514, 584},
                                      {440, 365}, {344, 279},  {237, 264},  {174, 477}, {162, 721}};

using Table = const uint16_t (*)[2];

// One entry of a family's table. The points are held by pointer, which loses the array's length,
// so the point counts of the first and second polygon are stored beside it. A count1 of zero means
// the table holds a single polygon.
struct Variant {
  Table pPoints;
  uint8_t count0;
  uint8_t count1;
};

// Takes the count from the array's size, so it must be given the array itself; a pointer would
// give a wrong count. Adding points to a table then needs no change here.
#define ONE(t) \
  { t, sizeof(t) / sizeof(t[0]), 0 }
// Here a is the number of points in the first polygon and the rest go to the second:
// TWO(DoubleLand5, 7) with 13 points gives 7 and 6. A wrong split would still compile but would
// join points of one polygon to the other.
#define TWO(t, a) \
  { t, a, (uint8_t)(sizeof(t) / sizeof(t[0]) - (a)) }

// The position in this table is the variant number, starting at 0, so SingleLand7 is variant 6.
// The length of 17 has to match the remainder taken in MaskSelection() and the limit of 16 in the
// selection methods.
const Variant kSingleLand[17] = {
    ONE(SingleLand),   ONE(SingleLand2),  ONE(SingleLand3),  ONE(SingleLand4),  ONE(SingleLand5),  ONE(SingleLand6),
    ONE(SingleLand7),  ONE(SingleLand8),  ONE(SingleLand9),  ONE(SingleLand10), ONE(SingleLand11), ONE(SingleLand12),
    ONE(SingleLand13), ONE(SingleLand14), ONE(SingleLand15), ONE(SingleLand16), ONE(SingleLand17)};
// Each split counts the points up to and including the second floor point, which ends the left
// island. DoubleLand13, for example, returns to y = 0 at its ninth point, (600,0), hence 9.
const Variant kDoubleLand[17] = {
    TWO(DoubleLand, 4),    TWO(DoubleLand2, 4),  TWO(DoubleLand3, 5),  TWO(DoubleLand4, 6),  TWO(DoubleLand5, 7),
    TWO(DoubleLand6, 6),   TWO(DoubleLand7, 6),  TWO(DoubleLand8, 6),  TWO(DoubleLand9, 4),  TWO(DoubleLand10, 7),
    TWO(DoubleLand11, 7),  TWO(DoubleLand12, 6), TWO(DoubleLand13, 9), TWO(DoubleLand14, 6), TWO(DoubleLand15, 9),
    TWO(DoubleLand16, 10), TWO(DoubleLand17, 10)};
// Order matters here: CavernSelection() gives variant 4, which is Cavern5, different flags from
// the rest. Inserting or moving an entry before it would give those flags to another outline.
const Variant kCavern[17] = {ONE(Cavern),   ONE(Cavern2),  ONE(Cavern3),  ONE(Cavern4),  ONE(Cavern5),  ONE(Cavern6),
                             ONE(Cavern7),  ONE(Cavern8),  ONE(Cavern9),  ONE(Cavern10), ONE(Cavern11), ONE(Cavern12),
                             ONE(Cavern13), ONE(Cavern14), ONE(Cavern15), ONE(Cavern16), ONE(Cavern17)};
// Each split counts the points of the upper band, ending with its return to x = 0. Bar3Cavern6 has
// four points along the top and four back along the bottom, hence 8, which leaves 6 for the lower
// band.
const Variant kBar3Cavern[17] = {TWO(Bar3Cavern, 4),   TWO(Bar3Cavern2, 4),  TWO(Bar3Cavern3, 6),  TWO(Bar3Cavern4, 4),
                                 TWO(Bar3Cavern5, 6),  TWO(Bar3Cavern6, 8),  TWO(Bar3Cavern7, 6),  TWO(Bar3Cavern8, 4),
                                 TWO(Bar3Cavern9, 4),  TWO(Bar3Cavern10, 4), TWO(Bar3Cavern11, 4), TWO(Bar3Cavern12, 6),
                                 TWO(Bar3Cavern13, 4), TWO(Bar3Cavern14, 6), TWO(Bar3Cavern15, 4), TWO(Bar3Cavern16, 4),
                                 TWO(Bar3Cavern17, 6)};
// Variants for type 5, one polygon each. A given variant number picks unrelated shapes in
// different families.
const Variant kTallIsland[17] = {
    ONE(TallIsland),   ONE(TallIsland2),  ONE(TallIsland3),  ONE(TallIsland4),  ONE(TallIsland5),  ONE(TallIsland6),
    ONE(TallIsland7),  ONE(TallIsland8),  ONE(TallIsland9),  ONE(TallIsland10), ONE(TallIsland11), ONE(TallIsland12),
    ONE(TallIsland13), ONE(TallIsland14), ONE(TallIsland15), ONE(TallIsland16), ONE(TallIsland17)};
// Variants for type 6, one polygon each, in the same order as their numbering: variant 0 is
// TallCavern and variant 16 is TallCavern17.
const Variant kTallCavern[17] = {
    ONE(TallCavern),   ONE(TallCavern2),  ONE(TallCavern3),  ONE(TallCavern4),  ONE(TallCavern5),  ONE(TallCavern6),
    ONE(TallCavern7),  ONE(TallCavern8),  ONE(TallCavern9),  ONE(TallCavern10), ONE(TallCavern11), ONE(TallCavern12),
    ONE(TallCavern13), ONE(TallCavern14), ONE(TallCavern15), ONE(TallCavern16), ONE(TallCavern17)};

#undef ONE
#undef TWO

}  // namespace

// Copies a template into the member arrays that SetLineVectors() reads and records where each
// polygon starts. For counts 7 and 6, shape 1 starts at point 7 and its closing edge leads back
// there. With one shape the second entry has no points, and SetupMask() does not visit it.
void RandomLandscape::LoadShapes(const uint16_t (*pPoints)[2], uint8_t count0, uint8_t count1, uint8_t shapes) {
  const uint32_t total = (uint32_t)count0 + count1;
  // The copy stops at the array's capacity while the counts below are stored as given;
  // SetLineVectors() cuts them again before it reads the points.
  for (uint32_t i = 0; i < total && i < kMaxTemplatePoints; ++i) {
    m_TemplatePoints[i][0] = pPoints[i][0];
    m_TemplatePoints[i][1] = pPoints[i][1];
  }
  m_uShapeStart[0] = 0;
  m_uShapePoints[0] = count0;
  m_uShapeStart[1] = count0;
  m_uShapePoints[1] = count1;
  // The shape count also decides where filling takes place: with 2, each shape is filled in its
  // own mask and merged later; otherwise the template mask is filled directly.
  m_uShapeCount = shapes;
}

// Loads one single-land outline. Like the other selection methods it sets the jitter before
// checking the variant, so a number above 16 changes the jitter but leaves the earlier points and
// flags in place. MaskSelection() passes 0 to 16.
void RandomLandscape::SingleLandSelection(uint32_t variant) {
  // The jitter is the full width of the random shift in mask pixels, so 500 moves a knot up to 250
  // either way. Variants 6 to 8 are the three-point outlines SingleLand7 to SingleLand9, which get
  // 340, or 170 either way.
  m_nJitter[0][0] = m_nJitter[0][1] = (variant >= 6 && variant <= 8) ? 340 : 500;
  m_uShapeStart[0] = 0;
  if (variant > 16) return;
  LoadShapes(kSingleLand[variant].pPoints, kSingleLand[variant].count0, 0, 1);
  // This flag makes DrawMask() record outline pixels as bridge points. It replaces the flags of an
  // earlier template, so no inversion is carried over.
  m_uTemplateFlags = kTemplateBridges;
}

// Loads a pair of islands as two shapes. Both need their own jitter entry, because SetKnots()
// looks it up by shape number.
void RandomLandscape::DoubleLandSelect(uint32_t variant) {
  m_nJitter[0][0] = m_nJitter[0][1] = m_nJitter[1][0] = m_nJitter[1][1] = 340;
  m_uShapeStart[0] = 0;
  if (variant > 16) return;
  LoadShapes(kDoubleLand[variant].pPoints, kDoubleLand[variant].count0, kDoubleLand[variant].count1, 2);
  m_uTemplateFlags = kTemplateBridges;
}

// Loads one cavern outline and asks for inversion, which turns the filled polygon into a hollow
// surrounded by 255.
void RandomLandscape::CavernSelection(uint32_t variant) {
  m_nJitter[0][0] = m_nJitter[0][1] = 340;
  m_uShapeStart[0] = 0;
  if (variant > 16) return;
  LoadShapes(kCavern[variant].pPoints, kCavern[variant].count0, 0, 1);
  m_uTemplateFlags = kTemplateInvert;
  // Variant 4 is Cavern5, whose sides come down to the floor. It alone among the caverns collects
  // bridge points and sets a bridge floor; the others keep the 0 that MaskSelection() stored
  // beforehand.
  if (variant == 4) {
    m_uTemplateFlags = kTemplateBridges | kTemplateInvert;
    m_uBridgeFloor = 130;
  }
}

// Loads the two bands of a barred cavern as separate shapes. The inversion applies to the merged
// mask, so both bands turn into hollows together.
void RandomLandscape::CavTripleSelect(uint32_t variant) {
  m_nJitter[0][0] = m_nJitter[0][1] = m_nJitter[1][0] = m_nJitter[1][1] = 340;
  m_uShapeStart[0] = 0;
  if (variant > 16) return;
  LoadShapes(kBar3Cavern[variant].pPoints, kBar3Cavern[variant].count0, kBar3Cavern[variant].count1, 2);
  m_uTemplateFlags = kTemplateInvert;
}

// Loads one tall island with the narrower jitter of 340: up to 170 either way, on outlines that
// span roughly 900 to 1100 mask pixels in x.
void RandomLandscape::TallIslandSelect(uint32_t variant) {
  m_nJitter[0][0] = m_nJitter[0][1] = 340;
  m_uShapeStart[0] = 0;
  if (variant > 16) return;
  LoadShapes(kTallIsland[variant].pPoints, kTallIsland[variant].count0, 0, 1);
  m_uTemplateFlags = kTemplateBridges;
}

// Loads one tall cavern, with the same jitter as the tall islands but inverted and without bridge
// points.
void RandomLandscape::TallCavernSelect(uint32_t variant) {
  m_nJitter[0][0] = m_nJitter[0][1] = 340;
  m_uShapeStart[0] = 0;
  if (variant > 16) return;
  LoadShapes(kTallCavern[variant].pPoints, kTallCavern[variant].count0, 0, 1);
  m_uTemplateFlags = kTemplateInvert;
}

// Chooses the template for a type: points, jitter and flags. It must run before PrepareMasks(),
// which reads the shape count, and before SetLineVectors(), which reads the points. A type above 7
// loads nothing, so the previous template stays in place.
void RandomLandscape::MaskSelection(uint32_t type) {
  // Cleared first because CavernSelection() may set it for its variant 4; resetting it afterwards
  // would lose that value.
  m_uBridgeFloor = 0;
  // Drawn even for types 0 and 7, which do not use a variant, so the number of draws made here
  // does not depend on the type.
  const uint32_t r = Draw();
  // The remainder fits the 17 entries of a family table. A draw of 38 gives variant 4, which for
  // type 3 means Cavern5 with bridges.
  m_nTemplateVariant = (int32_t)(r % 17);
  const uint32_t variant = (uint32_t)m_nTemplateVariant;
  switch (type) {
    case 0:
      LoadShapes(square, 4, 0, 1);
      // A jitter of 150 shifts knots by up to 75 mask pixels either way, far less than the land
      // families.
      m_nJitter[0][0] = m_nJitter[0][1] = 150;
      m_uTemplateFlags = 0;
      break;
    case 1:
      SingleLandSelection(variant);
      break;
    case 2:
      DoubleLandSelect(variant);
      break;
    case 3:
      CavernSelection(variant);
      break;
    case 4:
      CavTripleSelect(variant);
      break;
    case 5:
      TallIslandSelect(variant);
      break;
    case 6:
      TallCavernSelect(variant);
      break;
    case 7:
      // The counts 8 and 7 must match the layout of the table, whose second polygon starts at
      // (750,0).
      LoadShapes(Forts, 8, 7, 2);
      // The smallest jitter in this switch, up to 40 pixels either way, so the outlines stay close
      // to the template.
      m_nJitter[0][0] = m_nJitter[0][1] = m_nJitter[1][0] = m_nJitter[1][1] = 80;
      m_uTemplateFlags = 0;
      break;
    default:
      break;
  }
}

// Builds the finished template mask. It settles the family, loads a template, prepares the masks,
// and then shapes, untangles and draws one polygon at a time. Afterwards it merges the two shape
// masks if needed, inverts the result for caverns, and sets up a blank landscape, the image size
// and the camera. The order is fixed: later steps read what earlier ones leave in the members.
void RandomLandscape::SetupMask() {
  // The three low bits of the seed give a family from 1 to 8: a seed ending in binary 101 gives 6.
  m_uFamily = (m_uSeed & 7) + 1;
  bool bCavern = false;
  uint32_t type = 7;
  if (!(m_uFlags & kFlagFortsGame)) {
    // Families 7 and 8 fall back to 6, so family 6 comes from three of the eight bit patterns and
    // the others from one each.
    if (m_uFamily > 6) m_uFamily = 6;
    const uint32_t theme = CommonGameData::c_pTheInstance ? ThemeMan::GetTheme() : (uint32_t)kThemeNone;
    const uint32_t singlePlayer =
        CommonGameData::c_pTheInstance ? CommonGameData::c_pTheInstance->GetSinglePlayerMode() : 0;
    // This rule reads the clock: the family may then differ between peers.
    if ((theme == kThemeHell && (m_uFamily == 5 || m_uFamily == 6)) || singlePlayer == 1)
      m_uFamily = (ZymGetSystemTime() & 3) + 1;
    (void)Draw();
    const uint32_t useMask = GameOptions::GetUseMaskNumber();
    // The tens choose the family: 34 gives family 3. The last digit is not read here, and the
    // variant still comes from a draw. The value 0xFFFFFFFF means no override.
    if (useMask != 0xFFFFFFFFu) m_uFamily = useMask / 10;
    // These are the families whose selection methods ask for inversion. The flag is passed to the
    // landscape manager below, so a new inverted family must be added here as well.
    bCavern = m_uFamily == 3 || m_uFamily == 4 || m_uFamily == 6;
    type = m_uFamily;
  }
  MaskSelection(type);

  // Comes after the selection because the shape masks are cleared only when the template has two
  // shapes.
  PrepareMasks();
  m_uControlPoints = 0;
  // Reset once for both shapes, so the points of the second are added after those of the first.
  m_uBridgePoints = 0;
  for (Point2& p : m_ControlPoints) p = Point2{};
  for (Point2& p : m_Knots) p = Point2{};
  for (SegmentRecord& s : m_Segments) s = SegmentRecord{};

  // The two shapes share the edge, knot and control point arrays, so one must be drawn into the
  // mask before the next is started.
  for (uint8_t k = 0; k < m_uShapeCount && k < 2; ++k) {
    SetLineVectors(k);
    SetKnots(k);
    SetControlPoints();
    // When a tangle cannot be undone, the knots are placed afresh with new random shifts; the edge
    // records stay valid and are not rebuilt. After the last permitted retry the outline is drawn
    // without another check, so the loop always ends.
    for (uint32_t retry = 0; retry < kMaxKnotRetries && !RemoveCurveCollisions(); ++retry) {
      SetKnots(k);
      SetControlPoints();
    }
    DrawMask(k);
  }
  const uint32_t total = m_uMaskWidth * m_uMaskHeight;
  // Merges the two filled shapes into the template mask, which so far holds just their outlines.
  // With one shape this is not needed, as the fill went straight into the template mask.
  if (m_uShapeCount == 2) {
    for (uint32_t n = 0; n < total; ++n) {
      const uint32_t b = n / m_uBlockSize;
      // The running pixel number splits into a block and an offset in it: with blocks of 1000
      // bytes, pixel 2345 is byte 345 of block 2.
      const uint32_t o = n - m_uBlockStart[b];
      if (m_ShapeMasks[0].blocks[b][o] == 255 || m_ShapeMasks[1].blocks[b][o] == 255) m_TemplateMask.blocks[b][o] = 255;
    }
  }
  // Has to follow the merge, which looks for 255 as the inside of a shape. Afterwards the inside
  // and the outline are 0 and everything around them is 255.
  if (m_uTemplateFlags & kTemplateInvert) {
    for (uint32_t b = 0; b < kBlocks; ++b)
      for (uint32_t o = 0; o < m_uBlockSize; ++o) m_TemplateMask.blocks[b][o] = (uint8_t)~m_TemplateMask.blocks[b][o];
  }

  const uint32_t theme = CommonGameData::c_pTheInstance ? ThemeMan::GetTheme() : (uint32_t)kThemeNone;
  if (PCLandscape* pLand = Landscape())
    pLand->CreateBlankLandscape(m_uMaskWidth, m_uMaskHeight, true, GetShadowColourOf(theme));
  // The image takes the mask's size, so the scaled copy in ProcessGeneratingMask() runs with steps
  // of 1.
  m_uImageWidth = m_uMaskWidth;
  m_uImageHeight = m_uMaskHeight;
  if (!(m_uFlags & kFlagMaskOnly) && LandscapeMan::c_pTheInstance) LandscapeMan::c_pTheInstance->SetCavern(bCavern);
  // Called last, once the landscape above has been created with its new size.
  g_Cameras->FitCameraToLandscape();
}

// Divides the mask area into kBlocks equal blocks and clears them. The block size is a
// whole-number division, so the code relies on width times height being a multiple of kBlocks; a
// remainder would not be covered by any block.
void RandomLandscape::PrepareMasks() {
  m_uBlockSize = m_uMaskWidth * m_uMaskHeight / kBlocks;
  for (uint32_t i = 0; i < kBlocks; ++i) m_uBlockStart[i] = i * m_uBlockSize;
  AllocateBlocks(m_ShapeMasks[0]);
  AllocateBlocks(m_ShapeMasks[1]);
  AllocateBlocks(m_TemplateMask);
  for (uint32_t b = 0; b < kBlocks; ++b) {
    // Drawing and filling only write 255 and take 0 as open ground, so values left from an earlier
    // mask would act as walls.
    std::fill(m_TemplateMask.blocks[b].get(), m_TemplateMask.blocks[b].get() + m_uBlockSize, 0);
    // With one shape the shape masks are neither drawn into nor merged, so clearing them is
    // skipped.
    if (m_uShapeCount == 2) {
      std::fill(m_ShapeMasks[0].blocks[b].get(), m_ShapeMasks[0].blocks[b].get() + m_uBlockSize, 0);
      std::fill(m_ShapeMasks[1].blocks[b].get(), m_ShapeMasks[1].blocks[b].get() + m_uBlockSize, 0);
    }
  }
}

// Puts a caller's polygon in place as a single shape with equal jitter in x and y. SetupMask()
// loads its own template for types 0 to 7 and would replace this one, so the later steps have to
// be run separately. The count is cut to 8 bits, so it must not exceed 255.
void RandomLandscape::SetTemplateForTest(const uint16_t (*pPoints)[2], uint32_t count, uint32_t jitter, uint8_t flags) {
  LoadShapes(pPoints, (uint8_t)count, 0, 1);
  m_nJitter[0][0] = m_nJitter[0][1] = (int32_t)jitter;
  m_uTemplateFlags = flags;
}

// Runs the mask stage from start to end: it builds the template mask, copies it into the working
// mask, and then prepares the theme's folder and colour, the tile table and the cursor for the
// fill stage.
void RandomLandscape::ProcessGeneratingMask() {
  Startup();
  SetupMask();
  // Has to come after SetupMask(), since the new blocks take their size from the value computed
  // there.
  FreeBlocks(m_WorkingMask);
  for (uint32_t i = 0; i < kBlocks; ++i) {
    m_uBlockStart[i] = i * m_uBlockSize;
    m_WorkingMask.blocks[i].reset(new uint8_t[m_uBlockSize]());
  }
  // Scaled copy of the template mask; the image has the mask's size here.
  const float stepY = (float)m_uMaskHeight / (float)m_uImageHeight;
  // Mask columns per image column: a mask 100 wide and an image 50 wide would give 2, so image
  // column 3 would read mask column 6.
  const float stepX = (float)m_uMaskWidth / (float)m_uImageWidth;
  float fy = 0.0f;
  for (uint32_t y = 0; y < m_uImageHeight; ++y, fy += stepY) {
    uint32_t sy = (uint32_t)fy;
    // The position is a sum of float steps, which can round upwards, so the row is held inside the
    // mask. The columns below are limited in the same way.
    if (sy > m_uMaskHeight - 1) sy = m_uMaskHeight - 1;
    // Rows inside one block each are copied through pointers.
    uint8_t* pTo = BlockRun(m_WorkingMask, y * m_uImageWidth, m_uImageWidth);
    const uint8_t* pFrom = BlockRun(m_TemplateMask, sy * m_uMaskWidth, m_uMaskWidth);
    float fx = 0.0f;
    // Both rows must lie within single blocks for this path, as the source and target rows can
    // fall differently when the sizes differ.
    if (pTo && pFrom) {
      for (uint32_t x = 0; x < m_uImageWidth; ++x, fx += stepX) {
        uint32_t sx = (uint32_t)fx;
        if (sx > m_uMaskWidth - 1) sx = m_uMaskWidth - 1;
        pTo[x] = pFrom[sx];
      }
      continue;
    }
    // A row that spans two blocks is copied here, finding the block for each pixel; the sampling
    // is the same as above.
    for (uint32_t x = 0; x < m_uImageWidth; ++x, fx += stepX) {
      uint32_t sx = (uint32_t)fx;
      if (sx > m_uMaskWidth - 1) sx = m_uMaskWidth - 1;
      const uint32_t n = x + y * m_uImageWidth;
      const uint32_t b = n / m_uBlockSize;
      m_WorkingMask.blocks[b][n - m_uBlockStart[b]] = MaskByte(m_TemplateMask, (int32_t)sx, (int32_t)sy);
    }
  }
  const uint32_t theme = CommonGameData::c_pTheInstance ? ThemeMan::GetTheme() : (uint32_t)kThemeNone;
  // The folder depends on the theme alone, not on the family or the variant.
  m_PackFolder.PrintF("common:/Landscape/%s/", GetPackFolderName(theme));
  m_ShadowColour = GetShadowColourOf(theme);
  // Moves the generator on to its next stage, with the cursor below starting again from zero.
  m_uStage = kStageFill;
  FillTileTable();
  m_uCursor = 0;
  // Started only if there is no sound yet, so generating again does not start a second one over
  // it.
  if (!m_pNoiseSound1) StartNoiseSound(m_pNoiseSound1);
}
