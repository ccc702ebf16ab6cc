// What the window tests share: the program on a desktop of its own, with its sound going to a
// file, and how its picture is read back off the desktop.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "audio_analysis.h"
#include "support/harness.h"
#include "x_session.h"

namespace window_session {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

inline constexpr auto Patience = 60s;  // generous: a loaded machine may be slow, never wrong

// What the program shows, as the headless machine renders it: the splash 100 ms in, the menu,
// the information screen.
struct Reference {
  PngImage splash, menu, info;
};

inline const Reference& Shots() {
  static const Reference reference = [] {
    RunResult run = RunHeadless("+100 <Shot> i", ScratchFolder("reference"));
    if (run.status != 0) throw std::runtime_error("the headless reference run failed: " + run.errors);
    return Reference{run.Shot("0001.png"), run.Shot("0002.png"), run.Shot("0003.png")};
  }();
  return reference;
}

// Where a 640 x 350 screen shown as a 4:3 picture goes in a window: as large as fits, centred.
inline WindowPlace PictureIn(const WindowPlace& window) {
  int w = window.width, h = window.width * 3 / 4;
  if (h > window.height) {
    h = window.height;
    w = window.height * 4 / 3;
  }
  return {window.x + (window.width - w) / 2, window.y + (window.height - h) / 2, w, h};
}

// The desktop point that shows the middle of a pixel of the page.
inline std::pair<int, int> DesktopPointOf(const WindowPlace& picture, int x, int y) {
  return {picture.x + static_cast<int>((x + 0.5) * picture.width / 640),
          picture.y + static_cast<int>((y + 0.5) * picture.height / 350)};
}

// What an output pixel of the picture at (x, y) shows of a 640 x 350 reference, by the
// sharp scaling's own definition: the page blown up by the smallest whole factors that reach
// the picture, each pixel a block, then sampled linearly at the output pixel's middle.
inline Rgb8 SharplyScaledPixel(const PngImage& reference, const WindowPlace& picture, int x, int y) {
  auto axis = [](int at, int from, int length, int pixels, int& first, int& second, double& share) {
    const int factor = std::max(1, (length + pixels - 1) / pixels);
    const int texels = pixels * factor;
    const double middle = (at - from + 0.5) * texels / length - 0.5;
    const int left = std::clamp(static_cast<int>(std::floor(middle)), 0, texels - 1);
    share = middle < 0 ? 0 : std::clamp(middle - std::floor(middle), 0.0, 1.0);
    first = left / factor;
    second = std::min(left + 1, texels - 1) / factor;
  };
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  double sx = 0, sy = 0;
  axis(x, picture.x, picture.width, 640, x0, x1, sx);
  axis(y, picture.y, picture.height, 350, y0, y1, sy);
  auto channel = [&](auto of) {
    const double top = of(reference.At(x0, y0)) * (1 - sx) + of(reference.At(x1, y0)) * sx;
    const double bottom = of(reference.At(x0, y1)) * (1 - sx) + of(reference.At(x1, y1)) * sx;
    return static_cast<uint8_t>(std::lround(top * (1 - sy) + bottom * sy));
  };
  return {channel([](Rgb8 c) { return c.r; }), channel([](Rgb8 c) { return c.g; }), channel([](Rgb8 c) { return c.b; })};
}

// The share of the picture's pixels on the desktop that are off the sharp scaling of the
// reference by more than a few steps of a colour.
inline double ShareOffTheSharpScaling(const PngImage& screen, const WindowPlace& picture, const PngImage& reference) {
  long off = 0;
  for (int y = picture.y; y < picture.y + picture.height; ++y)
    for (int x = picture.x; x < picture.x + picture.width; ++x) {
      const Rgb8 want = SharplyScaledPixel(reference, picture, x, y);
      const Rgb8 got = screen.At(x, y);
      if (std::abs(want.r - got.r) > 8 || std::abs(want.g - got.g) > 8 || std::abs(want.b - got.b) > 8) ++off;
    }
  return static_cast<double>(off) / (static_cast<double>(picture.width) * picture.height);
}

// A pixel of the desktop; off the desktop, a colour the program never shows.
inline Rgb8 DesktopPixel(const PngImage& screen, int x, int y) {
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return {1, 2, 3};
  return screen.At(x, y);
}

inline Rgb8 ShownPixel(const PngImage& screen, const WindowPlace& picture, int x, int y) {
  const int sx = picture.x + static_cast<int>((x + 0.5) * picture.width / 640);
  const int sy = picture.y + static_cast<int>((y + 0.5) * picture.height / 350);
  return DesktopPixel(screen, sx, sy);
}

// Whether the window shows the reference's pixel (x, y): in its own colour where its
// neighbours share it; at a seam between colours, where the scaling's filter blends the
// neighbouring pixels in, as a blend of which its own colour is a good part (the middle of a
// pixel is never mostly its neighbours').
inline bool ShowsPixel(const PngImage& screen, const WindowPlace& picture, const PngImage& reference, int x, int y) {
  const Rgb8 shown = ShownPixel(screen, picture, x, y);
  const Rgb8 own = reference.At(x, y);
  if (shown == own) return true;
  int farthest[3] = {0, 0, 0};  // the largest difference of a neighbour from its own colour
  int low[3] = {own.r, own.g, own.b}, high[3] = {own.r, own.g, own.b};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const Rgb8 c = reference.At(std::clamp(x + dx, 0, 639), std::clamp(y + dy, 0, 349));
      const int n[3] = {c.r, c.g, c.b}, o[3] = {own.r, own.g, own.b};
      for (int k = 0; k < 3; ++k) {
        farthest[k] = std::max(farthest[k], std::abs(n[k] - o[k]));
        low[k] = std::min(low[k], n[k]);
        high[k] = std::max(high[k], n[k]);
      }
    }
  const int v[3] = {shown.r, shown.g, shown.b}, o[3] = {own.r, own.g, own.b};
  for (int k = 0; k < 3; ++k)
    if (v[k] + 1 < low[k] || v[k] > high[k] + 1 || std::abs(v[k] - o[k]) > 0.8 * farthest[k] + 2) return false;
  return true;
}

// The share of the screen's pixels that the window shows as the reference has them, within
// the rows given.
inline double Likeness(const PngImage& screen, const WindowPlace& picture, const PngImage& reference, int top = 0,
                       int bottom = 350) {
  long same = 0, all = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < 640; ++x, ++all)
      if (ShowsPixel(screen, picture, reference, x, y)) ++same;
  return static_cast<double>(same) / static_cast<double>(all);
}

// The letterbox around the picture is black.
inline bool BlackAround(const PngImage& screen, const WindowPlace& window, const WindowPlace& picture) {
  const Rgb8 black{0, 0, 0};
  for (int y = window.y; y < window.y + window.height; y += 3)
    for (int x = window.x; x < window.x + window.width; x += 3) {
      const bool inside = x >= picture.x && x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height;
      if (!inside && !(DesktopPixel(screen, x, y) == black)) return false;
    }
  return true;
}

// Puts the generated pictures into a folder, but for those named.
inline void CopyPictures(const fs::path& folder, const std::vector<std::string>& leaveOut = {}) {
  for (const auto& entry : fs::directory_iterator(PicturesFolder())) {
    const std::string name = entry.path().filename().string();
    if (std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end())
      fs::copy_file(entry.path(), folder / name, fs::copy_options::overwrite_existing);
  }
}

// The tones SDL's disk audio driver has recorded so far in a file (none before the program
// opens its audio output).
inline std::vector<audio_analysis::Tone> TonesIn(const fs::path& audio) {
  std::error_code error;
  if (!fs::exists(audio, error)) return {};
  return audio_analysis::FindTones(audio_analysis::ReadFloatSamples(audio), 48000);
}
// The menu chimes heard so far: 491 Hz then 516 Hz.
inline int ChimesIn(const fs::path& audio) {
  auto tones = TonesIn(audio);
  int chimes = 0;
  for (std::size_t i = 0; i + 1 < tones.size(); ++i)
    if (std::fabs(tones[i].hz - 491) < 2 && std::fabs(tones[i + 1].hz - 516) < 2) ++chimes;
  return chimes;
}
inline bool HeardChimesIn(const fs::path& audio, int n) {
  return WaitUntil([&] { return ChimesIn(audio) >= n; }, Patience);
}

// How evenly the menu, shown in picture on the screen, draws its three outlines (1-pixel lines
// of the page, white on the menu's red panel): the light above the red across each line,
// summed over the screen pixels around it, per screen pixel that a page pixel is wide (or tall)
// there. The same for every line, whichever screen pixels it falls on, when the page's pixels
// all show equally thick.
inline std::vector<double> MenuOutlineLight(const PngImage& screen, const WindowPlace& picture) {
  const Rgb8 red{170, 0, 0};
  auto luma = [](Rgb8 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
  const double wide = picture.width / 640.0, tall = picture.height / 350.0;
  auto acrossRow = [&](int pageX, int pageY) {
    const int sx = picture.x + static_cast<int>((pageX + 0.5) * wide);
    double light = 0;
    for (int sy = picture.y + static_cast<int>((pageY - 2) * tall); sy < picture.y + (pageY + 3) * tall; ++sy)
      light += std::max(0.0, luma(DesktopPixel(screen, sx, sy)) - luma(red));
    return light / tall;
  };
  auto acrossColumn = [&](int pageX, int pageY) {
    const int sy = picture.y + static_cast<int>((pageY + 0.5) * tall);
    double light = 0;
    for (int sx = picture.x + static_cast<int>((pageX - 2) * wide); sx < picture.x + (pageX + 3) * wide; ++sx)
      light += std::max(0.0, luma(DesktopPixel(screen, sx, sy)) - luma(red));
    return light / wide;
  };
  std::vector<double> lines;
  for (int pageX : {160, 300, 455})
    for (int pageY : {25, 30, 35, 290, 295, 300})  // the three top edges and the three bottom ones
      lines.push_back(acrossRow(pageX, pageY));
  for (int pageY : {60, 150, 240})
    for (int pageX : {130, 480})  // the sides, which the three share
      lines.push_back(acrossColumn(pageX, pageY));
  return lines;
}

// The menu's outlines show equally thick (within a tenth) and crisp: the red between two of
// them (the page's rows 26-29) keeps its own colour in the middle.
inline ::testing::AssertionResult MenuOutlinesEvenAndCrisp(const PngImage& screen, const WindowPlace& picture) {
  const std::vector<double> lines = MenuOutlineLight(screen, picture);
  const auto [least, most] = std::minmax_element(lines.begin(), lines.end());
  if (*least <= 0) return ::testing::AssertionFailure() << "an outline does not show";
  if (*most / *least > 1.10)
    return ::testing::AssertionFailure() << "the outlines' light differs by " << *most / *least << " times";
  const Rgb8 red{170, 0, 0};
  for (int pageY : {27, 28})
    if (!(ShownPixel(screen, picture, 300, pageY) == red))
      return ::testing::AssertionFailure() << "the red between two outlines is blended at row " << pageY;
  return ::testing::AssertionSuccess();
}

// The message box of a runtime error that ends a run started from the desktop (standard output
// no terminal, as a test's): its title, and its OK button's middle, for a click.
inline constexpr const char* ErrorBoxTitle = "ABC Corner: the program had to stop";
inline std::pair<int, int> ErrorBoxButton(const WindowPlace& box) {
  return {box.x + box.width - 24 - 48, box.y + box.height - 24 - 20};
}

// The program running on a desktop of its own, with its sound going to a file.
struct Session {
  VirtualDesktop desktop;
  fs::path folder = ScratchFolder("window");
  fs::path audio = folder / "audio.raw";
  RunningProgram program;
  unsigned long window = 0;

  // With pictures, the generated pictures but those named are put in the working folder first.
  // beforeStart does what it does on the desktop (its window manager started) before the program
  // starts.
  explicit Session(std::vector<std::string> args = {"--window"}, std::vector<std::string> env = {},
                   bool windowManager = false, int width = 1024, int height = 768,
                   std::optional<std::vector<std::string>> picturesLeftOut = std::nullopt,
                   const std::function<void(VirtualDesktop&)>& beforeStart = {})
      : desktop(width, height),
        program(Start(windowManager, args, picturesLeftOut, beforeStart), folder, Environment(env)) {}

  std::vector<std::string> Start(bool windowManager, std::vector<std::string> args,
                                 const std::optional<std::vector<std::string>>& picturesLeftOut,
                                 const std::function<void(VirtualDesktop&)>& beforeStart) {
    if (picturesLeftOut) CopyPictures(folder, *picturesLeftOut);
    if (windowManager) desktop.StartWindowManager();
    if (beforeStart) beforeStart(desktop);
    return Command(args);
  }

  std::vector<std::string> Command(std::vector<std::string> args) {
    args.insert(args.begin(), ABC_CORNER_EXE);
    return args;
  }
  std::vector<std::string> Environment(std::vector<std::string> env) {
    fs::create_directories(folder / "run");
    std::vector<std::string> settings = {"DISPLAY=" + desktop.Name(), "SDL_VIDEODRIVER=x11", "WAYLAND_DISPLAY",
                                         "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string(),
                                         "XDG_RUNTIME_DIR=" + (folder / "run").string(),
                                         "XDG_CONFIG_HOME=" + (folder / "config").string()};
    settings.insert(settings.end(), env.begin(), env.end());
    return EnvironmentWith(settings);
  }

  // Waits for the window to be on the desktop.
  void WindowShown() {
    std::optional<unsigned long> found;
    ASSERT_TRUE(WaitUntil([&] { return (found = desktop.FindWindow("ABC Corner")).has_value(); }, Patience))
        << program.Errors();
    window = *found;
  }
  WindowPlace Picture() { return PictureIn(desktop.PlaceOf(window)); }
  // Waits until the window shows the reference (all but a sliver of pixels at the scaling's seams).
  bool Shows(const PngImage& reference) {
    return WaitUntil([&] { return Likeness(desktop.Capture(), Picture(), reference) > 0.995; }, Patience);
  }
  std::vector<audio_analysis::Tone> Tones() { return TonesIn(audio); }
  int Chimes() { return ChimesIn(audio); }
  bool HeardChimes(int n) { return HeardChimesIn(audio, n); }
};

}  // namespace window_session
