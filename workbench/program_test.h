// Support for tests that run the built programs: a scratch folder, files in
// it, and running a program with its output and exit status collected.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace arbora_test {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : dir_(fs::temp_directory_path() / ("arbora_prog_" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~ProgramTest() override { fs::remove_all(dir_); }

  // Runs the program in the scratch folder, after the shell text `before`
  // (for example "ulimit -f 8;").
  Outcome run_in(const std::string& before, const std::string& program,
                 std::initializer_list<std::string> args) {
    std::string cmd = "cd " + quoted(dir_.string()) + " && " + before + " exec " + quoted(program);
    for (const std::string& a : args) cmd += " " + quoted(a);
    fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
    cmd += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    int raw = std::system(cmd.c_str());
    Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    fs::remove(out);
    fs::remove(err);
    return o;
  }
  Outcome run(const std::string& program, std::initializer_list<std::string> args) {
    return run_in("", program, args);
  }
  // Runs a window program (arbora) on Qt's offscreen platform, so that what it
  // says before its first window opens is all there is to see.
  Outcome run_window(const std::string& program, std::initializer_list<std::string> args) {
    fs::create_directories(dir_ / ".xdg");
    fs::permissions(dir_ / ".xdg", fs::perms::owner_all);
    return run_in("export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" +
                      quoted((dir_ / ".xdg").string()) + ";",
                  program, args);
  }

  std::string file(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path dir_;
};

}  // namespace arbora_test
