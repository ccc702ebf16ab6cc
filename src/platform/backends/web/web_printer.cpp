// The printer on the page: what the program prints is one print job, handed to the page when
// the printer is closed (the page opens the browser's print dialog on it and offers it as a
// text file). A job with nothing written prints nothing.
#include "platform/backends/web/web_printer.h"

#include <string>

#include "platform/backends/web/web_page.h"

namespace platform {
namespace {

class PagePrinter final : public PrinterDevice {
 public:
  int Write(std::string_view bytes) override {
    job_.append(bytes);
    return 0;
  }
  int Close() override {
    if (!job_.empty()) abc_page_print(job_.data(), static_cast<int>(job_.size()));
    job_.clear();
    return 0;
  }

 private:
  std::string job_;
};

bool NamesThePage(const std::string& destination) { return destination == "page"; }

std::unique_ptr<PrinterDevice> OpenThePage(const std::string&, int&) { return std::make_unique<PagePrinter>(); }

}  // namespace

const SystemPrinting PagePrinting{"page", NamesThePage, OpenThePage};

}  // namespace platform
