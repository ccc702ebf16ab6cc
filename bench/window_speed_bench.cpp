// How quickly the program's window answers, measured against a bare SDL2 window of the same
// size shown the same way (bench/bare_window.cpp), each on a desktop of its own (Xvfb with
// openbox), round by round in the same run:
//   key to frame    an XTest key press to the window's band changing (read with XShmGetImage),
//                   the program going from its menu to the information screen and back, the
//                   bare window filling its frame with a new colour
//   start to frame  the program's start to the first read of its window with a drawn pixel
//                   (all its own pixels, read as the desktop tells of each drawing in it)
//   key to present  the program's own part of a key to its frame, from the key's event to the
//                   call that sends the frame, against a millisecond
//   peak memory     the program's peak resident size at its menu against the bare window's
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ratio_report.h"
#include "support/harness.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto Patience = 30s;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A picture of part of the screen in memory shared with the X server, which copies the pixels
// there (XShmGetImage) rather than through the connection: a read costs little beside what it
// measures, however large.
class SharedImage {
 public:
  SharedImage(Display* x, int width, int height) : x_(x), width_(width), height_(height) {
    const int screen = DefaultScreen(x);
    image_ = XShmCreateImage(x, DefaultVisual(x, screen), static_cast<unsigned>(DefaultDepth(x, screen)), ZPixmap,
                             nullptr, &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image_ == nullptr || image_->bits_per_pixel != 32) throw std::runtime_error("no 32-bit shared image");
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
    if (segment_.shmid < 0) throw std::runtime_error("no shared memory for a picture");
    void* memory = shmat(segment_.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(segment_.shmid, IPC_RMID, nullptr);
      throw std::runtime_error("cannot attach shared memory for a picture");
    }
    segment_.shmaddr = image_->data = static_cast<char*>(memory);
    segment_.readOnly = False;
    if (XShmAttach(x, &segment_) == 0) throw std::runtime_error("the X server cannot share memory");
    XSync(x, False);
    shmctl(segment_.shmid, IPC_RMID, nullptr);  // gone once both have let go
  }
  ~SharedImage() {
    XShmDetach(x_, &segment_);
    XSync(x_, False);
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
  }
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Takes the drawable's pixels from (left, top); false when they cannot be read (a window not
  // viewable).
  bool Read(Drawable from, int left, int top) { return XShmGetImage(x_, from, image_, left, top, AllPlanes) != 0; }
  // The pixels read, 0xRRGGBB, row after row.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
      for (int col = 0; col < width_; ++col) pixels.push_back(Row(y)[col] & 0xFFFFFF);
    return pixels;
  }
  // Whether a pixel read is not black.
  bool AnyLit() const {
    for (int y = 0; y < height_; ++y)
      if (std::any_of(Row(y), Row(y) + width_, [](uint32_t p) { return (p & 0xFFFFFF) != 0; })) return true;
    return false;
  }

 private:
  Display* x_;
  int width_, height_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;

  const uint32_t* Row(int y) const {
    return reinterpret_cast<const uint32_t*>(image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line);
  }
};

// A desktop of its own with a connection of the bench's own, to press keys and read pixels.
struct Desk {
  VirtualDesktop desktop;
  Display* x = nullptr;
  std::unique_ptr<SharedImage> image;  // the last size read
  Desk() {
    desktop.StartWindowManager();
    x = XOpenDisplay(desktop.Name().c_str());
    if (x == nullptr) throw std::runtime_error("cannot open " + desktop.Name());
  }
  ~Desk() {
    image.reset();
    XCloseDisplay(x);
  }

  // Reads a part of a window (of the screen, by default) as it is now; false while the window is
  // not viewable.
  SharedImage* Read(Window window, const WindowPlace& part) {
    if (part.width <= 0 || part.height <= 0) return nullptr;
    if (!image || image->Width() != part.width || image->Height() != part.height)
      image = std::make_unique<SharedImage>(x, part.width, part.height);
    return image->Read(window, part.x, part.y) ? image.get() : nullptr;
  }
  // The pixels of a band of the screen, as they are now.
  std::vector<uint32_t> Band(const WindowPlace& band) {
    const SharedImage* read = Read(DefaultRootWindow(x), band);
    return read != nullptr ? read->Pixels() : std::vector<uint32_t>{};
  }

  // Presses and lets go of a key; the time from the press to the band's first change, in
  // seconds (0 when it did not change within the patience).
  double KeyToChange(KeySym key, const WindowPlace& band) {
    const std::vector<uint32_t> before = Band(band);
    const KeyCode code = XKeysymToKeycode(x, key);
    const auto start = Clock::now();
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XFlush(x);
    double seconds = 0;
    // Read until it changes: each read waits on the server's answer.
    while (Clock::now() - start < Patience) {
      if (Band(band) != before) {
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        break;
      }
    }
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    XFlush(x);
    return seconds;
  }
};

// A desktop session's runtime folder, where the program makes its lock and socket as it starts,
// is in memory (logind's /run/user/UID), not on the disk. Each start gets one of its own in
// memory, in a folder the bench removes as it ends.
std::filesystem::path RuntimeFolder(const std::string& name) {
  static const std::filesystem::path root = [] {
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/abc-corner-bench-XXXXXX"
                                                                    : (ScratchFolder("runtime") / "XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a runtime folder");
    static struct Cleanup {
      std::filesystem::path path;
      ~Cleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      }
    } cleanup{pattern};
    return cleanup.path;
  }();
  static int count = 0;
  const auto folder = root / (name + "-" + std::to_string(++count));
  std::filesystem::create_directory(folder);
  return folder;
}

// A window's start, with its folders made and its environment set beforehand, so that only the
// start itself is timed.
struct Launch {
  std::vector<std::string> command;
  std::filesystem::path folder;
  std::vector<std::string> environment;
};

Launch WindowLaunch(const Desk& desk, std::vector<std::string> command, const std::string& name,
                    std::vector<std::string> more = {}) {
  Launch launch{std::move(command), ScratchFolder(name), {}};
  more.insert(more.end(), {"DISPLAY=" + desk.desktop.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                           "XDG_RUNTIME_DIR=" + RuntimeFolder(name).string()});
  launch.environment = EnvironmentWith(more);
  return launch;
}

Launch ProgramLaunch(const Desk& desk, const std::string& name, std::vector<std::string> environment = {}) {
  return WindowLaunch(desk, {ABC_CORNER_EXE, "--window"}, name, std::move(environment));
}

Launch BareWindowLaunch(const Desk& desk, const std::string& name) {
  return WindowLaunch(desk, {BARE_WINDOW_EXE}, name);
}

std::unique_ptr<RunningProgram> Start(const Launch& launch) {
  return std::make_unique<RunningProgram>(launch.command, launch.folder, launch.environment);
}

std::unique_ptr<RunningProgram> StartTheProgram(const Desk& desk, const std::string& name,
                                                std::vector<std::string> environment = {}) {
  return Start(ProgramLaunch(desk, name, std::move(environment)));
}

std::unique_ptr<RunningProgram> StartTheBareWindow(const Desk& desk, const std::string& name) {
  return Start(BareWindowLaunch(desk, name));
}

// The window of that title, once mapped.
WindowPlace WindowOf(Desk& desk, const std::string& title) {
  std::optional<unsigned long> window;
  if (!WaitUntil([&] { return (window = desk.desktop.FindWindow(title)).has_value(); }, Patience))
    throw std::runtime_error(title + " never showed");
  return desk.desktop.PlaceOf(*window);
}

// A band across the middle of a window, where the menu, the information screen and the bare
// window's frames all differ.
WindowPlace MiddleBand(const WindowPlace& window) {
  return {window.x, window.y + window.height / 2 - 2, window.width, 4};
}

void Stop(std::unique_ptr<RunningProgram>& program) {
  program->Signal(SIGTERM);
  program->WaitForExit(Patience);
  program.reset();
}

// Peak resident size in kB (VmHWM).
double PeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  return 0;
}

// A case, run once as the measured iteration, so that a wait failing inside it (a window that
// never showed, say) ends that case with the reason, its desktops and programs stopped on the way
// out: thrown out of the case, it would end the bench with them still running, loading whatever
// runs next. All of a case, its setting up too, runs inside the iteration: a repetition that
// failed before its iteration began would end the whole bench as its repetitions are summed.
template <void (*Case)(benchmark::State&)>
void Guarded(benchmark::State& state) {
  for (auto _ : state) {
    try {
      Case(state);
    } catch (const std::exception& failed) {
      state.SkipWithError(failed.what());
    }
  }
}

void KeyToFrame(benchmark::State& state) {
  Desk programDesk, bareDesk;
  auto program = StartTheProgram(programDesk, "key-to-frame");
  auto bare = StartTheBareWindow(bareDesk, "key-to-frame-bare");
  const WindowPlace programBand = MiddleBand(WindowOf(programDesk, "ABC Corner"));
  const WindowPlace bareBand = MiddleBand(WindowOf(bareDesk, "bare-window"));
  std::this_thread::sleep_for(3s);  // the splash is over and the menu waits for a key
  std::vector<double> ratios;
  for (int round = 0; round < 10; ++round) {
    // The information screen, then back to the menu (which leaves the key).
    const KeySym key = round % 2 == 0 ? XK_i : XK_space;
    const double ours = programDesk.KeyToChange(key, programBand);
    const double theirs = bareDesk.KeyToChange(XK_space, bareBand);
    if (ours <= 0 || theirs <= 0) {
      state.SkipWithError("a window did not change after a key");
      return;
    }
    ratios.push_back(ours / theirs);
    std::this_thread::sleep_for(400ms);  // the menu's chime is over
  }
  state.counters["ratio"] = Median(ratios);
  state.counters["program_peak_kb"] = PeakKb(program->Pid());
  state.counters["bare_peak_kb"] = PeakKb(bare->Pid());
  Stop(program);
  Stop(bare);
}
BENCHMARK(Guarded<KeyToFrame>)->Name("KeyToFrame")->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The times the program reported from a key's event to the call that sent its frame, in ms.
std::vector<double> KeyToPresentTimes(const std::string& errors) {
  constexpr std::string_view line = "abc-corner: key to present ";
  std::vector<double> ms;
  for (std::size_t at = errors.find(line); at != std::string::npos; at = errors.find(line, at + 1))
    ms.push_back(std::stod(errors.substr(at + line.size())) / 1000);
  return ms;
}

// The program's own part of a key's frame, on the keys of KeyToFrame: from the key's event to
// the call that sends the frame to the display, as the program times it when asked
// (ABC_CORNER_TRACE_FRAMES). Its ratio is the median in milliseconds, against 1 ms.
void KeyToPresent(benchmark::State& state) {
  Desk desk;
  auto program = StartTheProgram(desk, "key-to-present", {"ABC_CORNER_TRACE_FRAMES=1"});
  const WindowPlace band = MiddleBand(WindowOf(desk, "ABC Corner"));
  std::this_thread::sleep_for(3s);
  const std::size_t earlier = KeyToPresentTimes(program->Errors()).size();
  constexpr int Rounds = 10;
  for (int round = 0; round < Rounds; ++round) {
    if (desk.KeyToChange(round % 2 == 0 ? XK_i : XK_space, band) <= 0) {
      state.SkipWithError("the window did not change after a key");
      return;
    }
    std::this_thread::sleep_for(400ms);
  }
  std::vector<double> ms = KeyToPresentTimes(program->Errors());
  ms.erase(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(earlier));
  if (ms.size() != Rounds) {
    state.SkipWithError("the program did not time each key's frame once");
    return;
  }
  state.counters["ratio"] = Median(ms);
  state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
  Stop(program);
}
BENCHMARK(Guarded<KeyToPresent>)->Name("KeyToPresent")->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The connection's next event, waiting until the deadline at most; false when none came.
bool NextEvent(Display* x, XEvent& event, Clock::time_point deadline) {
  while (XPending(x) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{ConnectionNumber(x), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left));
  }
  XNextEvent(x, &event);
  return true;
}

// From the start to the first read of the window with a drawn pixel anywhere in it, in seconds.
// The window is known from the moment it is made and named, and what is drawn in it is read
// each time something is (the desktop tells of all three: the window's making, its name and,
// through the DAMAGE extension, each drawing and where): neither looking for it among the
// desktop's windows, nor the window manager's frame around it, nor reads made while nothing
// changed (each a copy that keeps the server from the programs) stand between the frame and
// the read.
double StartToFrame(Desk& desk, const Launch& launch, const std::string& title) {
  Display* x = desk.x;
  int damageEvent = 0, damageError = 0;
  if (XDamageQueryExtension(x, &damageEvent, &damageError) == 0) throw std::runtime_error("no DAMAGE extension");
  const Window root = DefaultRootWindow(x);
  XSelectInput(x, root, SubstructureNotifyMask);
  XSync(x, True);  // nothing of the windows before
  auto named = [&](Window w) {
    char* name = nullptr;
    const bool match = XFetchName(x, w, &name) != 0 && name != nullptr && title == name;
    if (name != nullptr) XFree(name);
    return match;
  };
  const auto begun = Clock::now();
  auto program = Start(launch);
  Window window = None;
  Damage damage = None;
  const XserverRegion drawing = XFixesCreateRegion(x, nullptr, 0);
  WindowPlace whole;
  double seconds = 0;
  auto drawn = [&](const WindowPlace& part) {
    const SharedImage* read = desk.Read(window, part);
    return read != nullptr && read->AnyLit();
  };
  for (XEvent event; seconds == 0 && NextEvent(x, event, begun + Patience);) {
    if (window == None) {
      // A window made at the top, then each change of its properties (its name among them).
      Window candidate = None;
      if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
        candidate = event.xcreatewindow.window;
        XSelectInput(x, candidate, PropertyChangeMask);
      } else if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NAME) {
        candidate = event.xproperty.window;
      }
      if (candidate == None || !named(candidate)) continue;
      window = candidate;
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x, window, &attributes) == 0) break;
      whole = {0, 0, attributes.width, attributes.height};
      damage = XDamageCreate(x, window, XDamageReportNonEmpty);
      if (!drawn(whole)) continue;  // drawn in before the damage was watched
    } else if (event.type == damageEvent + XDamageNotify &&
               reinterpret_cast<const XDamageNotifyEvent&>(event).damage == damage) {
      // All that was drawn since the last look, and only that, is read; the next drawing is
      // told again.
      XDamageSubtract(x, damage, None, drawing);
      XRectangle area{};
      int count = 0;
      if (XRectangle* parts = XFixesFetchRegionAndBounds(x, drawing, &count, &area)) XFree(parts);
      if (!drawn({area.x, area.y, area.width, area.height})) continue;
    } else {
      continue;
    }
    seconds = std::chrono::duration<double>(Clock::now() - begun).count();
  }
  // Let go of all while the window is there (the damage goes with it), before it is stopped.
  if (damage != None) XDamageDestroy(x, damage);
  XFixesDestroyRegion(x, drawing);
  XSelectInput(x, root, NoEventMask);
  XSync(x, False);
  Stop(program);
  return seconds;
}

void FirstFrame(benchmark::State& state) {
  Desk desk;
  // The first windows on a new desktop wait on the X server and the window manager setting up
  // for them: one start of each is not counted.
  StartToFrame(desk, ProgramLaunch(desk, "first-frame"), "ABC Corner");
  StartToFrame(desk, BareWindowLaunch(desk, "first-frame-bare"), "bare-window");
  std::vector<double> ratios;
  for (int round = 0; round < 7; ++round) {
    const double ours = StartToFrame(desk, ProgramLaunch(desk, "first-frame"), "ABC Corner");
    const double theirs = StartToFrame(desk, BareWindowLaunch(desk, "first-frame-bare"), "bare-window");
    if (ours <= 0 || theirs <= 0) {
      state.SkipWithError("a window showed nothing");
      return;
    }
    ratios.push_back(ours / theirs);
  }
  state.counters["ratio"] = Median(ratios);
}
// A start's time swings with what else the machine runs (single rounds 0.7 to 1.6 of the bare
// window's, a repetition's median 0.83 to 1.3 on a shared virtual machine): the median of five
// repetitions counts, each on a desktop of its own.
BENCHMARK(Guarded<FirstFrame>)->Name("FirstFrame")->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The program at its menu after the keys of KeyToFrame, against the bare window after as many.
void PeakMemory(benchmark::State& state) {
  Desk programDesk, bareDesk;
  auto program = StartTheProgram(programDesk, "peak-memory");
  auto bare = StartTheBareWindow(bareDesk, "peak-memory-bare");
  const WindowPlace programBand = MiddleBand(WindowOf(programDesk, "ABC Corner"));
  const WindowPlace bareBand = MiddleBand(WindowOf(bareDesk, "bare-window"));
  std::this_thread::sleep_for(3s);
  for (int round = 0; round < 4; ++round) {
    programDesk.KeyToChange(round % 2 == 0 ? XK_i : XK_space, programBand);
    bareDesk.KeyToChange(XK_space, bareBand);
    std::this_thread::sleep_for(400ms);
  }
  const double ours = PeakKb(program->Pid()), theirs = PeakKb(bare->Pid());
  state.counters["program_peak_kb"] = ours;
  state.counters["bare_peak_kb"] = theirs;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  Stop(program);
  Stop(bare);
}
// Which pages of a shared library a run maps varies from start to start (by where it is
// loaded), by a hundred kilobytes or so: the median of five starts counts.
BENCHMARK(Guarded<PeakMemory>)->Name("PeakMemory")->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {// A key shows within two of the bare window's frames, the program's own part
                        // of it within a millisecond.
                        {"KeyToFrame/iterations:1", "", 2.0},
                        {"KeyToPresent/iterations:1", "", 1.0},
                        {"FirstFrame/iterations:1", "", 1.1},
                        {"PeakMemory/iterations:1", "", 1.15}});
}
