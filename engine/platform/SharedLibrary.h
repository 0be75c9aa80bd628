// Libraries the game opens by name when it first needs one (not at process start), and which libraries
// the process has mapped.
#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

// One library opened on first use by its soname ("libcurl.so.4"). A library that cannot be opened stays
// unopened and says why; nothing is unloaded again (a library may have started threads or exit handlers).
// Thread-safe.
class SharedLibrary {
 public:
  explicit SharedLibrary(std::string soname) : soname_(std::move(soname)) {}
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library once; later calls give the first call's answer. False with the loader's reason
  // in *error ("libcurl.so.4: cannot open shared object file...").
  bool Open(std::string* error = nullptr);
  // A symbol of the opened library (opened first if need be); nullptr with the reason in *error.
  void* Find(const char* symbol, std::string* error = nullptr);
  // Whether it is open now (without trying to open it).
  bool IsOpen();
  // Opens it only if the process has it loaded already (a program that links it too); never loads it.
  bool OpenIfLoaded();
  // Why it could not be opened; "" before a try and after a good one.
  std::string Error();
  const std::string& soname() const { return soname_; }
  // Opens another library instead, on the next use (tests: a name that does not exist stands for a
  // phone or a machine without it). Symbols found before stay valid.
  void Rename(std::string soname);

 private:
  std::mutex mutex_;
  std::string soname_;
  void* handle_ = nullptr;
  bool tried_ = false;
  std::string error_;
};

// Whether an object with this soname (the file name's last part, as in /proc/self/maps) is loaded
// into the process.
bool IsLibraryMapped(std::string_view soname);
// The name it was loaded by (a path, mostly); "" when it is not loaded.
std::string MappedLibrary(std::string_view soname);
// The names every shared object in the process was loaded by (paths, mostly), the program itself excepted.
std::vector<std::string> MappedLibraries();

}  // namespace vz::platform
