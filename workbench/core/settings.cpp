/*
 * Turns environment variables into the global settings and checks that the programs they name can
 * be started. read_settings rebuilds the whole struct from its defaults, so until it has run the
 * environment has no effect; it cuts the interpreter's command with split_words and asks
 * find_program whether swipl is there. checker_problem looks at the disk afresh on each call, so
 * its answer can change while the settings stay the same.
 */
#include "core/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/misc.h"

namespace arbora {

Settings settings;

namespace {

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool executable_file(const std::string& path) {
  struct stat st;
  // X_OK also succeeds for a folder that may be searched, so the regular-file test keeps folders
  // out.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool is_folder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<std::string> split_words(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
    // Trailing blanks bring start to the end of the text; the test keeps out an empty word.
    if (i > start) words.emplace_back(command.substr(start, i - start));
  }
  return words;
}

std::optional<std::string> find_program(const std::string& program, const std::string& dir) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    std::string path = program[0] != '/' && !dir.empty() ? dir + "/" + program : program;
    if (executable_file(path)) return path;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/bin:/usr/bin";
  while (true) {
    std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    // An empty entry, as in "/bin::/usr/bin", stands for the current folder.
    std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (executable_file(candidate)) return candidate;
    // Tested after the lookup, so the last folder, with no colon behind it, is searched too.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::string program_dir(const char* argv0) {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating null, so the returned length bounds the string.
  if (n > 0) return folder_of(std::string(buffer, static_cast<std::size_t>(n)));
  return folder_of(argv0 ? argv0 : "");
}

std::vector<std::string> bootstrap_command(const std::string& bootstrap) {
  return {"swipl", "-q", "--no-tty", "-f", "none", "-g", "main", "-t", "halt", bootstrap};
}

void read_settings(const std::string& dir) {
  settings = Settings{};
  const char* prolog = std::getenv("ARBORA_PROLOG");
  std::vector<std::string> words = split_words(prolog ? prolog : "");
  std::string bootstrap = dir + "/" + BOOTSTRAP_FILE;
  // A command from the environment wins without being looked up here.
  if (!words.empty())
    settings.prolog = std::move(words);
  else if (find_program("swipl") && ::access(bootstrap.c_str(), R_OK) == 0)
    settings.prolog = bootstrap_command(bootstrap);
  if (const char* checker = std::getenv("ARBORA_CHECKER"); checker && *checker)
    settings.checker = checker;
  if (const char* folder = std::getenv("ARBORA_CHECKER_DIR")) settings.checker_dir = folder;
}

std::optional<std::string> checker_problem() {
  if (!settings.checker_dir.empty() && !is_folder(settings.checker_dir))
    return format(
        "The checker's folder \"%s\" does not exist\n(setting ARBORA_CHECKER_DIR): "
        "Info-format cannot check formulas.",
        settings.checker_dir.c_str());
  // A relative name with a "/" is tried under the checker's folder: "bin/x" with "/a" becomes
  // "/a/bin/x".
  if (!find_program(settings.checker, settings.checker_dir))
    return format(
        "The checker program \"%s\" was not found\n(setting ARBORA_CHECKER): "
        "Info-format cannot check formulas.",
        settings.checker.c_str());
  return std::nullopt;
}

}  // namespace arbora
