// Opening libraries on first use with dlopen, and listing the loaded ones with dl_iterate_phdr.
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>
#include <link.h>

namespace vz::platform {

bool SharedLibrary::Open(std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!tried_) {
    tried_ = true;
    dlerror();
    // Every symbol bound now: a library too old for a function fails here, not at a later call.
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = dlerror();
      error_ = why ? why : soname_ + ": cannot be opened";
    }
  }
  if (!handle_ && error) *error = error_;
  return handle_ != nullptr;
}

void* SharedLibrary::Find(const char* symbol, std::string* error) {
  if (!Open(error)) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  dlerror();
  void* p = dlsym(handle_, symbol);
  if (!p && error) {
    const char* why = dlerror();
    *error = why ? why : soname_ + " has no " + symbol;
  }
  return p;
}

bool SharedLibrary::IsOpen() {
  std::lock_guard<std::mutex> lock(mutex_);
  return handle_ != nullptr;
}

bool SharedLibrary::OpenIfLoaded() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!handle_) {
    if (void* h = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
      handle_ = h;
      tried_ = true;
      error_.clear();
    }
  }
  return handle_ != nullptr;
}

std::string SharedLibrary::Error() {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void SharedLibrary::Rename(std::string soname) {
  std::lock_guard<std::mutex> lock(mutex_);
  soname_ = std::move(soname);
  handle_ = nullptr;
  tried_ = false;
  error_.clear();
}

namespace {

std::string_view BaseName(const char* path) {
  std::string_view p = path ? path : "";
  size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

}  // namespace

std::vector<std::string> MappedLibraries() {
  std::vector<std::string> out;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* user) {
        // The program itself has an empty name; the vDSO has no file.
        if (info->dlpi_name && info->dlpi_name[0]) static_cast<std::vector<std::string>*>(user)->push_back(info->dlpi_name);
        return 0;
      },
      &out);
  return out;
}

std::string MappedLibrary(std::string_view soname) {
  // The loader finds a needed library, and dlopen a soname, by the soname itself ("libcurl.so.4", the
  // link to the file "libcurl.so.4.8.0"), and names the object so.
  for (const std::string& path : MappedLibraries())
    if (BaseName(path.c_str()) == soname) return path;
  return "";
}

bool IsLibraryMapped(std::string_view soname) { return !MappedLibrary(soname).empty(); }

}  // namespace vz::platform
