/*
 * Makes model folders and brings them into use. LoadModel goes from the manifest to the version
 * check, then through LoadModelGrammar to the tables and their binding, and last to the n-grams.
 * BuildModel runs two external programs in a work folder beside the target, reads their output
 * back, writes the manifest from it and only then renames the folder into place. Binding changes
 * state in the chart core outside the Model, so BuildModel undoes it after each check. Failures
 * come back as false with the text in *error.
 */
#include "ModelFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ExtractChunks.h"
#include "ModelNgrams.h"
#include "chart/GrammarBinding.h"

namespace vartok::model {

namespace fs = std::filesystem;

namespace {

// Strips "\r" too, so manifests with CRLF line ends read the same. Newlines are not in the set,
// and text of blanks alone gives "".
std::string Trim(const std::string& text) {
  std::size_t a = text.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  std::size_t b = text.find_last_not_of(" \t\r");
  return text.substr(a, b - a + 1);
}

// A file that cannot be opened gives "", so callers cannot tell it from an empty one.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with the arguments in `cwd`, its standard output and standard error
// going to files there; the exit status, or -1 when it could not be run.
int RunTool(const std::string& program, const std::vector<std::string>& args, const fs::path& cwd,
            std::string* out, std::string* err) {
  // The child opens these paths after its chdir, so `cwd` has to be absolute; a relative one would
  // be resolved twice.
  fs::path out_file = cwd / ".tool.out", err_file = cwd / ".tool.err";
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The child leaves through _exit so that it neither flushes stdio buffers copied from the
    // parent nor runs its exit handlers. A failed setup or exec therefore reaches the caller as
    // status 127, while -1 stands for a failed fork or wait, or death by a signal.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    int o = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0) _exit(127);
    dup2(o, 1);
    dup2(e, 2);
    // execv does no PATH search and needs a null pointer at the end. The pointers refer to the
    // caller's strings, which stay alive until the program image is replaced.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means waiting again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  *out = ReadFile(out_file);
  *err = ReadFile(err_file);
  // The output is already in memory; leftover files would end up in the finished model folder.
  std::error_code ignored;
  fs::remove(out_file, ignored);
  fs::remove(err_file, ignored);
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string FirstLines(const std::string& text, int count) {
  std::string shown;
  std::istringstream lines(text);
  std::string line;
  for (int k = 0; k < count && std::getline(lines, line); ++k) shown += "  " + line + "\n";
  return shown;
}

// "key = value\n"; a line break or other control character (a file name may hold one)
// would end the line early and is written as "?".
std::string ManifestLine(const std::string& key, const std::string& value) {
  // For example, key "a" with a value of "x", newline, "y" gives "a = x?y" and one line break. The
  // cast keeps UTF-8 bytes, which are negative where char is signed, from counting as control
  // characters.
  std::string line = key + " = " + value;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  return line + "\n";
}

// Only the presence of a regular manifest file counts, not its content, so a folder of another
// format version can still be rebuilt in place.
bool IsModelFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / kManifestName, ec);
}

}  // namespace

// A key with an empty value reads the same as an absent one.
std::string Manifest::Get(const std::string& key) const {
  auto it = values.find(key);
  return it == values.end() ? "" : it->second;
}

bool ReadManifest(const std::string& dir, Manifest* manifest, std::string* error) {
  fs::path path = fs::path(dir) / kManifestName;
  std::ifstream in(path);
  if (!in) {
    *error = path.string() + ": " + std::strerror(errno) +
             " (not a model folder? vartok-model makes one)";
    return false;
  }
  // Cleared only once the file is open. A key that occurs twice keeps its last value, and a
  // malformed line stops the reading with the earlier entries left in place.
  manifest->values.clear();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string text = Trim(line);
    if (text.empty() || text[0] == '#') continue;
    // The first "=" splits the line, so a value may hold more of them: "a = b = c" gives key "a"
    // and value "b = c".
    std::size_t eq = text.find('=');
    if (eq == std::string::npos) {
      *error = path.string() + ", line " + std::to_string(number) + ": not \"key = value\"";
      return false;
    }
    manifest->values[Trim(text.substr(0, eq))] = Trim(text.substr(eq + 1));
  }
  return true;
}

bool LoadModel(const std::string& dir, Model* model, std::string* error) {
  model->dir = dir;
  if (!ReadManifest(dir, &model->manifest, error)) return false;
  std::string version = model->manifest.Get("format-version");
  // Compared as text, so "01" does not match version 1, and a manifest without the key is refused
  // as "(none)".
  if (version != std::to_string(kFormatVersion)) {
    *error = dir + " is a model folder of format version " +
             (version.empty() ? std::string("(none)") : version) + "; this program reads version " +
             std::to_string(kFormatVersion) + " (rebuild the model with vartok-model)";
    return false;
  }
  std::string grammars = model->manifest.Get("grammars");
  if (grammars != "1" && grammars != "2" && !grammars.empty()) {
    *error = dir + "/manifest: grammars = " + grammars + ": this program reads 1 or 2";
    return false;
  }
  // A manifest without the key counts as one grammar.
  model->grammars = grammars == "2" ? 2 : 1;
  if (!LoadModelGrammar(model, 1, error)) return false;
  if (model->grammars == 2) {
    // The loader runs long after LoadModel has returned, so it cannot use `error` and keeps its
    // own message. It captures the Model pointer, not a copy.
    SetGrammarLoader([model](int number) {
      std::string message;
      if (!LoadModelGrammar(model, number, &message)) {
        Fatal(stderr, "vartok-parse: %s\n", message.c_str());
      }
    });
  }
  return InstallModelNgrams(dir, model->manifest, error);
}

bool LoadModelGrammar(Model* model, int number, std::string* error) {
  const std::string key = "grammar" + std::to_string(number) + ".tables";
  std::string tables = model->manifest.Get(key);
  if (tables.empty()) {
    *error = model->dir + "/manifest names no " + key;
    return false;
  }
  // The result is stored in the Model before binding, so the tables live on after this call.
  auto& loaded = number == 1 ? model->grammar1 : model->grammar2;
  loaded = LoadGrammarText((fs::path(model->dir) / tables).string(), error);
  if (!loaded) return false;
  // The number comes from the tables themselves, which catches a manifest whose grammar1.tables
  // entry names the tables of grammar 2.
  if (loaded->number() != number) {
    *error = model->dir + "/" + tables + " holds grammar " + std::to_string(loaded->number()) +
             ", not grammar " + std::to_string(number);
    return false;
  }
  BindGrammar(number, loaded->tables(), model->dir);
  InitGrammarNum(number);
  return true;
}

// Follows Linux's /proc link to the executable; if that cannot be read, the current directory is
// used.
std::string ProgramDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

std::filesystem::path FolderPath(const std::string& dir) {
  // "a/../model/" normalizes to "model/", which has no file name, so its parent "model" is
  // returned. With the slash kept, a suffix such as ".old-7" would name something inside the
  // folder instead of beside it.
  fs::path path = fs::path(dir).lexically_normal();
  return path.has_filename() ? path : path.parent_path();
}

bool CanBuildModelAt(const std::string& dir, std::string* error) {
  fs::path target = FolderPath(dir);
  std::error_code ec;
  if (fs::exists(target, ec)) {
    if (!fs::is_directory(target, ec)) {
      *error = dir + " exists and is not a folder";
      return false;
    }
    // BuildModel later moves the target away and deletes it, so this test protects unrelated
    // folders. If is_empty fails it returns false, and the folder is refused.
    if (!IsModelFolder(target) && !fs::is_empty(target, ec)) {
      *error = dir + " exists, is not empty and is not a model folder: not touching it";
      return false;
    }
  }
  return true;
}

bool BuildModel(const std::string& grammar_text, const std::string& dir,
                const std::string& tools_dir, FILE* log, std::string* error,
                const ModelAdditions& additions) {
  fs::path target = FolderPath(dir);
  std::error_code ec;
  if (!CanBuildModelAt(dir, error)) return false;
  const char* program = additions.program.c_str();
  // Opening a directory as a stream can succeed on Linux and fail only on reading, so it is tested
  // separately.
  if (fs::is_directory(grammar_text, ec)) {
    *error = grammar_text + " is a folder, not a grammar text";
    return false;
  }
  std::ifstream text_in(grammar_text, std::ios::binary);
  if (!text_in) {
    *error = grammar_text + ": " + std::strerror(errno);
    return false;
  }
  std::string gramcomp = (fs::path(tools_dir) / "gramcomp").string();
  std::string chplace = (fs::path(tools_dir) / "chplace").string();
  // Both programs are looked for before anything is created, so a missing one leaves no work
  // folder behind.
  for (const std::string& tool : {gramcomp, chplace}) {
    if (access(tool.c_str(), X_OK) != 0) {
      *error = tool + " is missing (it is built beside vartok-model)";
      return false;
    }
  }

  // Absolute because the tools run after a chdir, and beside the target so that the final rename
  // stays within one parent folder. With process id 41, "model" is built in "model.building-41".
  fs::path work = fs::absolute(target);
  work += ".building-" + std::to_string(getpid());
  // create_directories also returns false for a folder that already exists, so leftovers under the
  // same name have to go first.
  fs::remove_all(work, ec);
  if (!fs::create_directories(work, ec)) {
    *error = work.string() + ": " + ec.message();
    return false;
  }
  // Returns false so that callers can write `return fail(...)`. The message is a finished string
  // by the time remove_all overwrites `ec`.
  auto fail = [&](const std::string& message) {
    *error = message;
    fs::remove_all(work, ec);
    return false;
  };
  for (const ModelAdditions::File& file : additions.files) {
    fs::copy_file(file.source, work / file.name, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(file.source + ": cannot be copied into the model: " + ec.message());
  }
  // Grammar `number` from a text: copied in as grammarN.txt, compiled by gramcomp -N N,
  // chplace -N N, the tables read back and checked against the two binary files.
  auto compile = [&](int number, std::istream& text,
                     const std::string& source) -> std::unique_ptr<LoadedGrammar> {
    const std::string num = std::to_string(number);
    const std::string text_name = "grammar" + num + ".txt", c_name = "grammar" + num + ".c";
    {
      // Closing flushes the copy before gramcomp reads it, and lets the test below see late write
      // errors. An empty source fails here too, since inserting no characters sets the stream's
      // failbit.
      std::ofstream copy(work / text_name, std::ios::binary);
      copy << text.rdbuf();
      copy.close();
      if (!copy) {
        fail((work / text_name).string() + ": cannot be written");
        return nullptr;
      }
    }
    std::string out, err;
    std::fprintf(log, "%s: compiling %s ...\n", program, source.c_str());
    int status = RunTool(gramcomp, {"-N", num, "-i", text_name, "-o", c_name}, work, &out, &err);
    std::string warnings;
    std::istringstream err_lines(err);
    // Lines starting with "finished with" are dropped; whatever else is on standard error counts
    // as a warning.
    for (std::string line; std::getline(err_lines, line);) {
      if (line.rfind("finished with", 0) != 0) warnings += "  " + line + "\n";
    }
    // Output on standard output counts as a refusal even when the status is 0.
    if (status != 0 || !Trim(out).empty()) {
      fail("gramcomp did not accept " + source + " (status " + std::to_string(status) + "):\n" +
           FirstLines(out, 10) + warnings);
      return nullptr;
    }
    if (!warnings.empty()) std::fprintf(log, "%s: gramcomp warns:\n%s", program, warnings.c_str());
    status = RunTool(chplace, {"-N", num}, work, &out, &err);
    if (status != 0) {
      fail("chplace failed (status " + std::to_string(status) + "):\n" + FirstLines(err, 10));
      return nullptr;
    }
    std::string load_error;
    auto loaded = LoadGrammarText((work / c_name).string(), &load_error);
    if (!loaded) {
      fail(load_error);
      return nullptr;
    }
    const GrammarTablesRef& t = loaded->tables();
    BindGrammar(number, t, work.string());  // checks the two binary files against the tables
    // The binding served only as a check, and the work folder it was given is about to be renamed.
    UnbindGrammars();
    if (t.EpsRSize > 0) {
      std::fprintf(log,
                   "%s: note: the %d epsilon rules are not used by the parser "
                   "(spans are never empty)\n",
                   program, t.EpsRSize);
    }
    return loaded;
  };
  auto grammar = compile(1, text_in, grammar_text);
  // compile has already set *error and removed the work folder through fail.
  if (!grammar) return false;
  std::unique_ptr<LoadedGrammar> second;
  if (!additions.second_grammar.empty()) {
    std::ifstream second_in(additions.second_grammar, std::ios::binary);
    if (!second_in) return fail(additions.second_grammar + ": " + std::strerror(errno));
    second = compile(2, second_in, additions.second_grammar);
    if (!second) return false;
  }
  const GrammarTablesRef& t = grammar->tables();
  // The grammarN.* lines of one grammar.
  auto grammar_lines = [](std::ostream& out, int number, const std::string& source,
                          const GrammarTablesRef& g) {
    const std::string p = "grammar" + std::to_string(number) + ".";
    // Only the file name of the source is kept: "/data/g.txt" is recorded as "g.txt". The start
    // symbol is looked up only when there are nonterminals to index.
    out << p << "source = " << fs::path(source).filename().string() << "\n"
        << p << "text = " << p << "txt\n"
        << p << "tables = " << p << "c\n"
        << p << "codes = " << g.CodeBINName << "\n"
        << p << "child-places = " << g.ChPlBINName << "\n"
        << p << "start = " << (g.NonTSize > 0 ? g.NTArray[g.StartNonterminal].NT : "") << "\n"
        << p << "nonterminals = " << g.NonTSize << "\n"
        << p << "terminals = " << g.TermsSize << "\n"
        << p << "terminal-rules = " << g.TRSize << "\n"
        << p << "unary-rules = " << g.URSize << "\n"
        << p << "binary-rules = " << g.BRSize << "\n"
        << p << "epsilon-rules = " << g.EpsRSize << "\n"
        << p << "node-records = " << g.CodesSize << "\n"
        << p << "subtrees = " << g.TheProbOfSize << "\n";
  };

  std::ofstream manifest(work / kManifestName);
  manifest << "# vartok model folder (docs/model-folder.md)\n"
           << "format-version = " << kFormatVersion << "\n"
           << "grammars = " << (second ? 2 : 1) << "\n"
           << "symbols = grammar-names\n";
  grammar_lines(manifest, 1, grammar_text, t);
  if (second) grammar_lines(manifest, 2, additions.second_grammar, second->tables());
  for (const ModelAdditions::File& file : additions.files) {
    manifest << ManifestLine(file.key, file.name);
  }
  // These come last, and ReadManifest keeps the last value of a key, so an entry here overrides an
  // earlier line with the same key.
  for (const auto& [key, value] : additions.entries) manifest << ManifestLine(key, value);
  manifest.close();
  if (!manifest) return fail((work / kManifestName).string() + ": cannot be written");

  // A folder cannot be renamed onto one that is not empty, so the old model steps aside first and
  // is deleted only after the new one is in place.
  fs::path old = target;
  old += ".old-" + std::to_string(getpid());
  if (fs::exists(target, ec)) {
    fs::rename(target, old, ec);
    if (ec) return fail(dir + ": cannot be replaced: " + ec.message());
  }
  fs::rename(work, target, ec);
  if (ec) {
    // A separate error code keeps `ec` intact for the message while the old model is moved back.
    std::error_code back;
    if (fs::exists(old, back)) fs::rename(old, target, back);
    return fail(dir + ": " + ec.message());
  }
  fs::remove_all(old, ec);
  // `t` refers to grammar 1, so with two grammars these figures leave out the second.
  std::fprintf(log,
               "%s: %s: %d nonterminals, %d terminals, %d terminal + %d unary + %d "
               "binary rules, %d node records\n",
               program, dir.c_str(), t.NonTSize, t.TermsSize, t.TRSize, t.URSize, t.BRSize,
               t.CodesSize);
  return true;
}

}  // namespace vartok::model
