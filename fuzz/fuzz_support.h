// Shared by the fuzz targets (one file each, fuzz_*.cpp; README.md says how to run them).
//
// A fatal message that ends the process is a valid answer to bad input. The targets set
// the fatal hook of the half they drive (the workbench's set_fatal_hook, the toolkit's
// SetFatalHandler) to throw FatalExit, and catch it: libFuzzer then goes on with the next
// input, and a crash, a sanitizer report, a leak or a hang stays what it is.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

struct FatalExit {};

// A folder of this process for the files a target reads and writes, removed at exit.
// It lies in memory (/dev/shm) where there is one: a target that writes a model for
// every input would otherwise spend most of its time in the file system.
inline const std::string& scratch_dir() {
  static const std::string dir = [] {
    std::error_code ignored;
    std::string pattern = std::filesystem::is_directory("/dev/shm", ignored)
                              ? "/dev/shm/arbora_fuzz_XXXXXX"
                              : "/tmp/arbora_fuzz_XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  static const bool cleaned = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_dir(), ignored);
  }) == 0;
  (void)cleaned;
  return dir;
}

// Writes the input to the file `name` of the scratch folder; returns its path.
inline std::string input_file(const uint8_t* data, std::size_t size, const char* name) {
  std::string path = scratch_dir() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
  return path;
}

// A stream that swallows what is written (the trace output of the toolkit).
inline std::FILE* null_stream() {
  static std::FILE* f = std::fopen("/dev/null", "w");
  return f;
}

}  // namespace fuzz
