// A file written beside its final name and put in its place only when
// complete, shared by the workbench's writers and the toolkit's programs.
//
// SafeFile writes a temporary file ".NAME.XXXXXX" in the target's folder; commit()
// flushes it, gives it the old file's permissions (owner and group too, for
// root), syncs it and renames it over the name, then syncs the folder. A run
// that fails, or a SafeFile destroyed without commit(), removes the temporary
// file and leaves the old file as it was. A symbolic link is followed, so the
// file it points to is replaced. An existing name that is no regular file (a
// device such as /dev/stdout, a pipe) is written directly.
//
// A run killed outright (SIGKILL, a power cut) leaves its temporary file: the
// next successful commit of the same name removes every ".NAME.XXXXXX" beside
// it (the name pattern is ours), and nothing else.
//
// Fatal exits that skip destructors call SafeFile::discard_all() first, which
// removes the temporary files of every SafeFile not yet committed.
#pragma once

#include <cstdio>
#include <string>

namespace fileio {

class SafeFile {
 public:
  explicit SafeFile(std::string name);
  ~SafeFile();  // removes the temporary file unless committed
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // False with errno set when the file cannot be written (a folder, a file or
  // folder without write permission, a missing folder).
  bool open();
  std::FILE* stream() const { return stream_; }
  const std::string& name() const { return name_; }

  // Completes the written text without putting it in place yet: flush,
  // permissions, sync, close. False with errno set when any write, the flush
  // or the sync failed; the temporary file is then removed. Lets a writer of
  // several files complete all of them before it replaces any.
  bool finish();

  // Puts the written text in place (finishing it first if need be). False
  // with errno set when any write, the flush, the sync or the rename failed;
  // the old file is then untouched.
  bool commit();

  // Removes the temporary file of every open SafeFile (for fatal exits).
  static void discard_all();

  struct Sink {
    int fd = -1;
    int error = 0;  // the first error of a write or of closing
  };

 private:
  void discard();
  bool attach(int fd);
  void remove_leftovers() const;

  Sink sink_;
  std::string name_;    // the name given
  std::string target_;  // the file to replace (the name, or where its link points)
  std::string temp_;    // the temporary file, empty when writing directly
  std::FILE* stream_ = nullptr;
  bool finished_ = false;
  bool exists_ = false;
  unsigned mode_ = 0;
  unsigned uid_ = 0, gid_ = 0;
  SafeFile* next_ = nullptr;  // the open SafeFiles, for discard_all
  SafeFile* prev_ = nullptr;
};

}  // namespace fileio
