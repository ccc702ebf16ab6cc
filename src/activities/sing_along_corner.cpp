#include "activities/activities.h"
#include "activities/songs.h"
#include "common/keys.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view SongKeySet = "12345Qq";

// Each line of the box types its key: the box's width, 20 pixels a line.
constexpr platform::TapZone SongTaps[] = {
    {21, 34, 359, 53, '1'},  {21, 54, 359, 73, '2'},   {21, 74, 359, 93, '3'},
    {21, 94, 359, 113, '4'}, {21, 114, 359, 133, '5'}, {21, 134, 359, 153, 'Q'},
};
static_assert(platform::TapZonesFit(SongTaps, SongKeySet));

}  // namespace

// A light-cyan box listing the five songs; each number key plays its song, Q leaves. The box's
// outline takes the colour and line style the menu left (yellow, thin); the lines are drawn in
// pixel value 0, which shows as the menu's blue background.
void SingAlongCorner() {
  ClearDevice();
  SetFillStyle(SolidFill, 11);
  Bar(20, 20, 360, 170);
  Rectangle(20, 20, 360, 170);
  SetColor(0);
  OutTextXY(30, 40, " Press ( 1 )  skip to ma lou ");
  OutTextXY(30, 60, " Press ( 2 )  Baa Baa Black Sheep");
  OutTextXY(30, 80, " Press ( 3 )  Sesame Street ");
  OutTextXY(30, 100, " Press ( 4 )  Mockingbird ");
  OutTextXY(30, 120, " Press ( 5 )  Happy Birthday ");
  OutTextXY(30, 140, " Press ( Q )  To Quit ");
  platform::SetTapZones(SongTaps);
  for (;;) {
    ReadKeyIn(SongKeySet);
    switch (MenuKey) {
      case '1': PlayTune(SkipToMyLouTune); break;
      case '2': PlayTune(BlackSheepTune); break;
      case '3': PlayTune(StreetSongTune); break;
      case '4': PlayTune(MockingbirdTune); break;
      case '5': PlayTune(BirthdayTune); break;
      default: return;
    }
  }
}
