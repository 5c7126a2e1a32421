// The markstrip filter: removes TeX and LaTeX markup from text so that the plain
// words remain.
//
// What the filter does to each character it reads (one output character for most
// input characters, so words keep their place on the line):
//   \name      a blank; the command is dropped up to its end: a blank, newline,
//              "(" or ")" ends it and is written, "{" or "#" ends it and is dropped,
//              "$" ends it and is written as a blank (an escaped dollar opens no
//              formula), "%" ends it and is written (an escaped percent opens no
//              comment).
//   \input X, \include{X}
//              the file X (or X.tex) is filtered in place, unless includes are
//              ignored; X ends at a blank, newline or "}" and is cut at 499
//              characters; the character that ends X is then filtered as text.
//   $...$      one blank; the formula is dropped.
//   $$...$$    one blank; the formula is dropped.
//   %...       the rest of the line is dropped, the line break is kept.
//   { } _ ^ & #  a blank each.
//   anything else is copied unchanged.
//
// Messages go to the message sink of the run, one line each (texts below); none of
// them stops the run.  Includes are not followed into a file that is already being
// read (an include cycle), nor deeper than kMaxIncludeDepth.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mstrip {

// Longest include file name that is kept; the rest of a longer name is filtered as text.
inline constexpr std::size_t kMaxIncludeName = 499;
// How many includes may be open inside one another before the next is refused.
inline constexpr int kMaxIncludeDepth = 64;

// Input of the filter: a file, standard input or a text in memory, read through a
// buffer.  `get` returns the next byte as 0..255, or kEnd at the end of input or
// after a read error (then `failed` is true and `error` holds errno).
class Source {
 public:
  static constexpr int kEnd = -1;

  // A text in memory; the text must outlive the source.
  explicit Source(std::string_view text, std::string name = "<text>");
  // Standard input; the descriptor is not closed.
  static Source standard_input();
  // A file opened for reading; nothing when it cannot be opened or is a directory.
  static std::optional<Source> open(const std::string& path);

  Source(Source&& other) noexcept;
  Source& operator=(Source&&) = delete;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source();

  int get() {
    if (pos_ < end_) return static_cast<unsigned char>(data_[pos_++]);
    return refill();
  }
  // Puts back the character that the last `get` returned (not kEnd).
  void unget() { --pos_; }
  // The characters read from the input but not yet taken by `get` (may be empty);
  // `skip` takes the first n of them.
  std::string_view buffered() const { return {data_ + pos_, end_ - pos_}; }
  void skip(std::size_t n) { pos_ += n; }

  const std::string& name() const { return name_; }
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }
  // Device and inode of a file or descriptor source, to find include cycles.
  bool has_identity() const { return has_identity_; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

 private:
  Source(int fd, bool owned, std::string name);
  int refill();

  int fd_ = -1;
  bool owned_ = false;
  std::string name_;
  std::vector<char> buffer_;
  const char* data_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  int error_ = 0;
  bool has_identity_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// Thrown when the output cannot be written (disk full, closed descriptor, ...).
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Output of the filter: a descriptor or a string, written through a buffer.  Call
// `flush` at the end; a failed write throws WriteError.
class Sink {
 public:
  explicit Sink(int fd);
  explicit Sink(std::string& text);
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  void put(char c) {
    if (len_ == buffer_.size()) drain();
    buffer_[len_++] = c;
  }
  void write(std::string_view text);
  void flush();

 private:
  void drain();

  int fd_ = -1;
  std::string* text_ = nullptr;
  std::vector<char> buffer_;
  std::size_t len_ = 0;
};

// The messages of the filter, each one line ending in a newline.
std::string cannot_open_message(std::string_view name);
inline constexpr std::string_view kUnmatchedDollars =
    "markstrip: unmatched dollar signs, I will ignore that\n";
std::string unknown_flag_message(char flag);
std::string include_cycle_message(std::string_view name);
std::string include_depth_message(std::string_view name, int max_depth);
std::string read_error_message(std::string_view name, int error);

// One run of the filter: where text and messages go and which files are open.
class Run {
 public:
  // Messages are appended to `messages` when it is given, else written to standard
  // error (after the pending output is flushed, so that they show in place).
  Run(Sink& out, std::string* messages = nullptr, int max_include_depth = kMaxIncludeDepth);

  // Filters one stream to the output; calls itself for the files that the stream
  // includes, unless `ignore_includes`.
  void markstrip(Source& stream, bool ignore_includes);

  // Filters a file named on the command line: "Cannot open" when it cannot be
  // opened (no ".tex" is tried), a message when reading it fails.
  void markstrip_file(const std::string& path, bool ignore_includes);
  // Filters standard input.
  void markstrip_standard_input(bool ignore_includes);

  void message(std::string_view text);

 private:
  void command(Source& in, bool ignore_includes);
  void end_command(Source& in, int c);
  void dollar(Source& in, bool after_backslash);
  void percent(Source& in);
  void include(Source& in, bool ignore_includes);
  void filter_open(Source& stream, bool ignore_includes);
  bool is_open(const Source& s) const;

  struct Identity {
    dev_t device;
    ino_t inode;
  };

  Sink& out_;
  std::string* messages_;
  int max_include_depth_;
  int depth_ = 0;  // includes open inside the outermost stream
  std::vector<Identity> open_files_;
};

// Filters a text in memory; the messages are appended to `messages` when given.
std::string strip_text(std::string_view text, bool ignore_includes = false,
                       std::string* messages = nullptr);

}  // namespace mstrip
