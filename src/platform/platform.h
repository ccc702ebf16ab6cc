// Everything the program uses of the platform, by the operations' own names.
#pragma once

#include "services/clock.h"
#include "services/console.h"
#include "services/files.h"
#include "services/heap.h"
#include "services/keyboard.h"
#include "services/printer.h"
#include "services/random.h"
#include "services/runtime.h"
#include "services/speaker.h"
#include "services/taps.h"
#include "surface/builtin_blocks.h"
#include "surface/graph.h"
