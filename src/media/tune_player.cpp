/*
 * Steps through the table, with Delay setting the pace.
 */
#include "media/tune.h"

#include "platform/platform.h"

void PlayTune(std::span<const TuneStep> table) {
  for (const TuneStep& step : table) {
    switch (step.kind) {
      case StepKind::Tone:
        Sound(step.hz);
        Delay(step.ms);
        NoSound();
        break;
      case StepKind::Pause:
        Delay(step.ms);
        break;
      case StepKind::Hold:
        Sound(step.hz);
        // Without NoSound the pitch carries on into the next step, or past the table's end.
        Delay(step.ms);
        break;
    }
  }
}
