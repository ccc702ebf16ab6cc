#include "audio_analysis.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace audio_analysis {
namespace {

enum Level { Low = -1, Silent = 0, High = 1 };

struct Edge {
  double at;
  Level to;
};

// A sample stays silent this long before the wave counts as having stopped.
constexpr int SilenceSamples = 24;

// The wave's amplitude: the typical size of the samples well away from silence.
double Amplitude(std::span<const float> x) {
  float peak = 0;
  for (float v : x) peak = std::max(peak, std::fabs(v));
  std::vector<float> loud;
  for (float v : x)
    if (std::fabs(v) > 0.3f * peak) loud.push_back(std::fabs(v));
  if (loud.empty()) return 0;
  std::nth_element(loud.begin(), loud.begin() + static_cast<long>(loud.size() / 2), loud.end());
  return loud[loud.size() / 2];
}

// Where the samples cross the given level between i - 1 and i, by straight-line interpolation.
double Crossing(std::span<const float> x, std::size_t i, double level) {
  const double a = x[i - 1], b = x[i];
  if (a == b) return static_cast<double>(i);
  return static_cast<double>(i - 1) + (level - a) / (b - a);
}

// The first sample at or after i that crosses the level in the given direction.
std::size_t NextCrossing(std::span<const float> x, std::size_t i, double level, bool rising) {
  for (; i < x.size(); ++i)
    if (i > 0 && (rising ? (x[i - 1] < level && x[i] >= level) : (x[i - 1] > level && x[i] <= level))) return i;
  return x.size();
}

// The edges of the wave: half-height crossings into and out of silence, zero crossings
// between high and low.
std::vector<Edge> FindEdges(std::span<const float> x, double amplitude) {
  const double half = amplitude / 2;
  auto levelOf = [&](float v) { return v >= half ? High : v <= -half ? Low : Silent; };
  std::vector<Edge> edges;
  Level current = Silent;
  std::size_t i = 1;
  while (i < x.size()) {
    const Level seen = levelOf(x[i]);
    if (seen == current || seen == Silent) {
      if (seen == Silent && current != Silent) {
        // Leaving a level: into the other one, or into silence if nothing follows soon.
        std::size_t j = i;
        while (j < x.size() && j < i + SilenceSamples && levelOf(x[j]) == Silent) ++j;
        if (j < x.size() && j < i + SilenceSamples) {
          const Level next = levelOf(x[j]);
          if (next != current) {
            const std::size_t c = NextCrossing(x, i - 1, 0, next == High);
            edges.push_back({Crossing(x, c, 0), next});
            current = next;
          }
          i = j + 1;
          continue;
        }
        const std::size_t c = NextCrossing(x, i - 1, current == High ? half : -half, current == Low);
        edges.push_back({Crossing(x, c, current == High ? half : -half), Silent});
        current = Silent;
      }
      ++i;
      continue;
    }
    // Out of silence into a level, or straight across (a step taller than the threshold band).
    const double level = current == Silent ? (seen == High ? half : -half) : 0.0;
    std::size_t c = i;
    while (c > 1 && !(seen == High ? (x[c - 1] < level && x[c] >= level) : (x[c - 1] > level && x[c] <= level))) --c;
    edges.push_back({Crossing(x, c, level), seen});
    current = seen;
    ++i;
  }
  return edges;
}

struct Run {
  double start, end;
  Level level;
  double Length() const { return end - start; }
};

bool SameLength(double a, double b) { return std::fabs(a - b) <= std::max(0.3, 0.005 * std::max(a, b)); }

// The tones of one stretch of wave between silences: groups of runs of one length (the
// half periods), separated by the irregular runs where one tone gives way to the next.
void TonesOfStretch(const std::vector<Run>& runs, double stretchEnd, int rate, std::vector<Tone>& tones) {
  const std::size_t n = runs.size();
  std::vector<bool> regular(n, false);
  for (std::size_t j = 0; j < n; ++j)
    regular[j] = (j > 0 && SameLength(runs[j].Length(), runs[j - 1].Length())) ||
                 (j + 1 < n && SameLength(runs[j].Length(), runs[j + 1].Length()));
  std::size_t j = 0;
  const std::size_t firstTone = tones.size();
  while (j < n) {
    if (!regular[j]) {
      ++j;
      continue;
    }
    std::size_t k = j;
    double sum = 0;
    while (k < n && regular[k] && SameLength(runs[k].Length(), runs[j].Length())) sum += runs[k++].Length();
    const double halfPeriod = sum / static_cast<double>(k - j);
    double start = runs[j].start;
    if (tones.size() == firstTone) {
      start = runs[0].start;  // from silence the tone begins at the stretch's first edge
    } else if (j > 0 && !regular[j - 1] && runs[j - 1].Length() > halfPeriod && !SameLength(runs[j - 1].Length(), halfPeriod)) {
      // The tone's first half period ran on from the one before it at the same level.
      start = runs[j].start - halfPeriod;
    }
    if (tones.size() > firstTone) tones.back().end = start;
    tones.push_back({start, stretchEnd, rate / (2 * halfPeriod)});
    j = k;
  }
}

}  // namespace

std::vector<Tone> FindTones(std::span<const float> samples, int rate) {
  std::vector<Tone> tones;
  const double amplitude = Amplitude(samples);
  if (amplitude <= 0) return tones;
  const std::vector<Edge> edges = FindEdges(samples, amplitude);
  std::vector<Run> runs;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    if (edges[e].to == Silent) continue;
    runs.push_back({edges[e].at, edges[e + 1].at, edges[e].to});
    if (edges[e + 1].to == Silent) {
      TonesOfStretch(runs, edges[e + 1].at, rate, tones);
      runs.clear();
    }
  }
  return tones;
}

std::vector<float> ReadFloatSamples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
  return samples;
}

}  // namespace audio_analysis
