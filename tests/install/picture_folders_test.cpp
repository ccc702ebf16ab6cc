// Each picture looked up by name: the working directory, then the user's own folder, then the
// pictures installed with the program; the first folder that has the name wins.
#include <gtest/gtest.h>

#include <filesystem>

#include "both_boards.h"
#include "install_fixture.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// Where a card of the ABC board is drawn, and the part of it that stays in view.
struct CardPlace {
  int x, y;
};
constexpr int CardWidth = 96, CardVisibleHeight = 49;

CardPlace AbcCardPlace(char letter) {
  int index = letter - 'a';
  return {10 + 100 * (index % 6), 10 + 55 * (index / 6)};
}

// Whether a board shows at one card's place what another board shows at another's.
bool SameCard(const PngImage& board, CardPlace one, const PngImage& otherBoard, CardPlace other) {
  for (int y = 0; y < CardVisibleHeight; ++y)
    for (int x = 0; x < CardWidth; ++x)
      if (!(board.At(one.x + x, one.y + y) == otherBoard.At(other.x + x, other.y + y))) return false;
  return true;
}

void CopyCard(const std::string& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(PicturesFolder() / from, to, fs::copy_options::overwrite_existing);
}

TEST_F(Installed, BuildsBothBoardsFromAnEmptyFolder) {
  ASSERT_EQ(install->status, 0) << install->output << install->errors;
  EXPECT_TRUE(BothBoardsBuilt(RunInstalled(BothBoards, ScratchFolder("empty"))));
}

TEST_F(Installed, StillFindsItsPicturesWhenThePrefixIsMoved) {
  ASSERT_EQ(install->status, 0);
  fs::path moved = ScratchFolder("moved") / "elsewhere";
  fs::copy(*prefix, moved, fs::copy_options::recursive);
  EXPECT_TRUE(BothBoardsBuilt(RunHeadlessProgram(moved / "bin/abc-corner", BothBoards, ScratchFolder("empty"))));
}

// A card "g" put in one or more folders, each a copy of another letter's card, and the letter
// whose installed card the board then shows in g's place.
struct Placing {
  const char* what;
  const char* inWorkingFolder;  // file name and the card copied into it, or nullptr
  const char* fromWorking;
  const char* inUserFolder;
  const char* fromUser;
  char shown;
};

const Placing Placings[] = {
    {"installed card alone", nullptr, nullptr, nullptr, nullptr, 'g'},
    {"user folder over installed", nullptr, nullptr, "g.GRF", "x.GRF", 'x'},
    {"user folder, other case", nullptr, nullptr, "G.grf", "x.GRF", 'x'},
    {"working folder over both", "g.GRF", "z.GRF", "g.GRF", "x.GRF", 'z'},
    {"working folder, other case, over both", "G.GRF", "z.GRF", "g.GRF", "x.GRF", 'z'},
};

TEST_F(Installed, TheFirstFolderThatHasACardWins) {
  ASSERT_EQ(install->status, 0);
  RunResult plain = RunInstalled("a", ScratchFolder("plain"));
  ASSERT_EQ(plain.status, 0) << plain.output << plain.errors;
  const PngImage installed = plain.Shot("last.png");
  for (const Placing& p : Placings) {
    SCOPED_TRACE(p.what);
    fs::path work = ScratchFolder("work"), user = ScratchFolder("user");
    if (p.inWorkingFolder) CopyCard(p.fromWorking, work / p.inWorkingFolder);
    if (p.inUserFolder) CopyCard(p.fromUser, user / "abc-corner/pictures" / p.inUserFolder);
    RunResult run = RunInstalled("a", work, {"XDG_DATA_HOME=" + user.string()});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    PngImage board = run.Shot("last.png");
    // g's place against the installed g, x and z cards.
    for (char letter : {'g', 'x', 'z'})
      EXPECT_EQ(SameCard(board, AbcCardPlace('g'), installed, AbcCardPlace(letter)), letter == p.shown)
          << "g's place showing the card " << letter;
  }
}

// The program of the build has no installed pictures: the working folder and the user folder,
// found by the XDG rules, are all it has.
struct UserFolderCase {
  const char* what;
  std::vector<std::string> env;  // @ is the scratch folder of the case
  const char* picturesUnder;     // where under @ the pictures are put, or nullptr
  int status;
};

TEST(PictureFolders, TheBuildsProgramFindsCardsInTheUserFolderOrEndsWithError2) {
  const UserFolderCase cases[] = {
      {"no pictures anywhere", {}, nullptr, 2},
      {"in $XDG_DATA_HOME", {"XDG_DATA_HOME=@/data"}, "data", 0},
      {"in ~/.local/share without XDG_DATA_HOME", {"XDG_DATA_HOME", "HOME=@/home"}, "home/.local/share", 0},
      {"a relative XDG_DATA_HOME is not used", {"XDG_DATA_HOME=data", "HOME=@/home"}, "home/.local/share", 0},
      {"XDG_DATA_HOME wins over ~/.local/share", {"XDG_DATA_HOME=@/data", "HOME=@/home"}, "home/.local/share", 2},
  };
  for (const UserFolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path root = ScratchFolder("user-folder");
    if (c.picturesUnder) {
      fs::path pictures = root / c.picturesUnder / "abc-corner/pictures";
      fs::create_directories(pictures);
      for (const auto& entry : fs::directory_iterator(PicturesFolder()))
        if (entry.path().extension() == ".GRF") fs::copy_file(entry.path(), pictures / entry.path().filename());
    }
    std::vector<std::string> env;
    for (std::string setting : c.env) {
      if (auto at = setting.find('@'); at != std::string::npos) setting.replace(at, 1, root.string());
      env.push_back(setting);
    }
    fs::path work = root / "work";
    fs::create_directories(work);
    RunResult run = RunHeadless(BothBoards, work, {}, env);
    if (c.status == 0) {
      EXPECT_TRUE(BothBoardsBuilt(run));
    } else {
      EXPECT_EQ(run.status, c.status) << run.output << run.errors;
      EXPECT_NE(run.output.find("Runtime error 002"), std::string::npos) << run.output;
    }
  }
}

}  // namespace
