// The system's printing on the desktop: CUPS, "cups" (the default queue) and "cups:QUEUE".
#pragma once

#include "platform/services/printer_device.h"

namespace platform {

extern const SystemPrinting CupsPrinting;

}  // namespace platform
