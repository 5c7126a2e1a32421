// The workbench's settings: the programs it starts beside itself. Read once
// at start from the environment (read_settings); `arbora --help` and the
// README list them.
//
//   ARBORA_PROLOG       the Prolog interpreter's command, words separated by
//                       blanks (no quoting, no shell). Unset or blank: the
//                       bundled dialogue arbora-bootstrap.pl (found beside the
//                       program) run by swipl, when swipl is on the search
//                       path and the file is there; otherwise "cat".
//   ARBORA_CHECKER      the checker program of the Info-format export, looked
//                       up on the search path when it holds no "/".
//                       Unset or empty: "update_check".
//   ARBORA_CHECKER_DIR  the folder the checker runs in. Unset:
//                       "/src/corpora/towns"; empty: the workbench's own
//                       working folder.
//
// Programs are started with execvp and an argument vector, never through a
// shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbora {

inline constexpr const char* BOOTSTRAP_FILE = "arbora-bootstrap.pl";
inline constexpr const char* DEFAULT_CHECKER = "update_check";
inline constexpr const char* DEFAULT_CHECKER_DIR = "/src/corpora/towns";

struct Settings {
  std::vector<std::string> prolog{"cat"};  // the interpreter's argument vector
  std::string checker = DEFAULT_CHECKER;
  std::string checker_dir = DEFAULT_CHECKER_DIR;  // empty: the working folder
};

extern Settings settings;

// Fills `settings` from the environment; `program_dir` is the folder of the
// running program, where the bundled dialogue lies.
void read_settings(const std::string& program_dir);

// The folder of the running program (from /proc/self/exe, else argv0).
std::string program_dir(const char* argv0);

// The interpreter's argument vector that runs the dialogue `bootstrap` with swipl.
std::vector<std::string> bootstrap_command(const std::string& bootstrap);

// The words of a command, separated by blanks and tabs.
std::vector<std::string> split_words(std::string_view command);

// Where execvp would find `program` (as is when it holds a "/", relative to
// `dir` when that is given and the name is relative), or nothing when there
// is no executable file there.
std::optional<std::string> find_program(const std::string& program, const std::string& dir = "");

// Why the Info-format export cannot run its checker (the program or its
// folder is missing), or nothing when it can.
std::optional<std::string> checker_problem();

}  // namespace arbora
