// Everything the program uses of the platform, by the operations' own names.
#pragma once

#include "platform/services/clock.h"
#include "platform/services/console.h"
#include "platform/services/files.h"
#include "platform/services/heap.h"
#include "platform/services/keyboard.h"
#include "platform/services/printer.h"
#include "platform/services/random.h"
#include "platform/services/runtime.h"
#include "platform/services/speaker.h"
#include "platform/services/taps.h"
#include "platform/surface/builtin_blocks.h"
#include "platform/surface/graph.h"
