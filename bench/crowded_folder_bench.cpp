// Three ABC board builds from a working folder of 100 000 other files, against three from an
// empty one, in turn, round by round. The cards are in the user's own folder, so each of the
// 32 names is looked for in the working folder first: the crowded folder's listing is read
// once and kept while the folder is unchanged, not read again for every name.
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "activities/activities.h"
#include "ratio_report.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/recording_machine.h"

namespace fs = std::filesystem;

namespace {

constexpr int OtherFiles = 100000;
constexpr int Builds = 3;
constexpr int Repeats = 5;

struct Folders {
  fs::path crowded, empty;
};

void BuildTheAbcBoard(RecordingMachine& machine) {
  machine.typed.push_back({'q', 16});  // the board's wait for a key is answered at once: one build
  AbcBoard();
  benchmark::ClobberMemory();
}

// The two working folders, and the ABC board's cards in the user's own folder.
const Folders& TheFolders(RecordingMachine& machine) {
  static const Folders folders = [&machine] {
    const fs::path root = ScratchFolder("crowded-bench");
    const Folders made{root / "crowded", root / "empty"};
    fs::create_directories(made.crowded);
    fs::create_directories(made.empty);
    for (int i = 0; i < OtherFiles; ++i) std::ofstream(made.crowded / ("other-" + std::to_string(i) + ".txt"));
    const fs::path cards = root / "data/abc-corner/pictures";
    fs::create_directories(cards);
    for (const auto& entry : fs::directory_iterator(ABC_PICTURES_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".GRF")) fs::copy_file(entry.path(), cards / name);
    }
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // A folder changed in the last seconds is read again at every look, until its listing can
    // be trusted; the builds measured meet the folder as a later run of the program would.
    struct stat crowded;
    stat(made.crowded.c_str(), &crowded);
    WaitUntil([&] { return time(nullptr) > crowded.st_ctim.tv_sec + 3; }, std::chrono::seconds(30));
    // A first visit to each reads its listing, once.
    for (const fs::path& folder : {made.crowded, made.empty}) {
      fs::current_path(folder);
      BuildTheAbcBoard(machine);
    }
    return made;
  }();
  return folders;
}

// "ratio" is the crowded folder's builds' time over the empty folder's, on the thread's clock.
void CrowdedAgainstEmptyInTurn(benchmark::State& state) {
  static RecordingMachine& machine = StartRecordingMachine();
  const Folders& folders = TheFolders(machine);
  double crowded = 0, empty = 0;
  for (auto _ : state) {
    fs::current_path(folders.crowded);
    const double start = ThreadSeconds();
    for (int i = 0; i < Builds; ++i) BuildTheAbcBoard(machine);
    const double between = ThreadSeconds();
    fs::current_path(folders.empty);
    const double again = ThreadSeconds();
    for (int i = 0; i < Builds; ++i) BuildTheAbcBoard(machine);
    empty += ThreadSeconds() - again;
    crowded += between - start;
  }
  state.counters["ratio"] = empty > 0 ? crowded / empty : 0;
}
BENCHMARK(CrowdedAgainstEmptyInTurn)->Repetitions(Repeats);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"CrowdedAgainstEmptyInTurn", "", 1.5}});
}
