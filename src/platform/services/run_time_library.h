// A shared library opened when the run first needs it rather than when the program starts, so
// that a run that never needs it neither maps it nor sets it up (nor the libraries it brings).
// Its calls are found by name, each with the prototype from the library's own header:
//   RunTimeLibrary png("libpng16.so.16");
//   decltype(&png_write_row) writeRow;
//   png.Find("png_write_row", writeRow);
// It stays loaded for the rest of the run.
//
// A library's calls are written once, as a list that names each to the macro it is given; the
// list then makes both a struct with a member for each call and the lookups that fill it:
//   #define PNG_CALLS(CALL) CALL(png_write_row) CALL(png_write_end)
//   struct PngCalls { PNG_CALLS(ABC_RUN_TIME_CALL) };
//   PngCalls calls{};
//   PNG_CALLS(ABC_FIND_RUN_TIME_CALL)  // each looked up in `library`, into `calls`
#pragma once

#include <string>

// A member of the call's own prototype, named as the call.
#define ABC_RUN_TIME_CALL(name) decltype(&::name) name;
// The call looked up in the RunTimeLibrary `library`, into the member of `calls` of its name.
#define ABC_FIND_RUN_TIME_CALL(name) library.Find(#name, calls.name);

namespace platform {

class RunTimeLibrary {
 public:
  explicit RunTimeLibrary(const char* file);

  // Sets call to the library's function of that name; null, and noted in Failure, where the
  // library or the function is missing.
  template <typename Call>
  void Find(const char* name, Call& call) {
    call = reinterpret_cast<Call>(Symbol(name));
  }
  // Empty while the library and everything asked of it were found; else why not.
  const std::string& Failure() const { return failure_; }

 private:
  void* Symbol(const char* name);

  std::string file_;
  void* handle_ = nullptr;
  std::string failure_;
};

}  // namespace platform
