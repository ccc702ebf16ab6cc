// The system's printing in the browser: the page ("page") prints each job.
#pragma once

#include "platform/services/printer_device.h"

namespace platform {

extern const SystemPrinting PagePrinting;

}  // namespace platform
