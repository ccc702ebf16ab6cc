// Any bytes as a picture file, drawn at any position, by both loaders. The first four bytes
// give the position; the rest is the file, padded with zeros to the card's byte count so the
// load reaches the drawing (a file cut short ends the run, which is tested elsewhere).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "media/pictures.h"
#include "platform/backends/headless/headless_machine.h"
#include "platform/platform.h"
#include "worker_folder.h"

namespace {

void Start() {
  std::string error;
  static std::unique_ptr<platform::HeadlessMachine> machine = platform::MakeHeadlessMachine({}, error);
  platform::SetMachine(machine.get());
  RegisterGraphicsDriver(EgaVgaDriverBlock);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
}

// Whether a descriptor of this process is open on a file in the worker's folder: the loaders
// must close every file they open. (A count of all descriptors would also see libFuzzer's own,
// which it opens while it runs an input again to look for a leak.)
bool AFileOfTheWorkerIsOpen() {
  const std::filesystem::path folder = std::filesystem::absolute(WorkerFolder());
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), ec);
    if (!ec && target.parent_path() == folder) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    Start();
    started = true;
  }
  if (size < 4) return 0;
  PicX = static_cast<int16_t>(data[0] | data[1] << 8);
  PicY = static_cast<int16_t>(data[2] | data[3] << 8);
  std::vector<uint8_t> file(data + 4, data + size);
  if (file.size() < 3046) file.resize(3046, 0);
  // The same file by its own name and by another case, in a folder of this worker's own.
  static const std::string name = WorkerFile("fuzz.GRF"), otherCase = WorkerFile("FUZZ.grf");
  std::FILE* out = std::fopen(name.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  SetActivePage(data[0] & 1);
  LoadCardPicture(name);
  LoadIconPicture(otherCase);
  if (platform::HeapInUse() != 0) std::abort();        // every block given back
  if (AFileOfTheWorkerIsOpen()) std::abort();          // every file closed
  return 0;
}
