/*
 * Builds the names of the two grammar files and moves fixed-size entries between them and memory.
 * Writers append at the stream's current position, while readers seek to a given byte offset
 * first. Both readers share ReadEntries, and ReadChildPlaces first converts an offset in the codes
 * file into the matching one in the child-place file.
 */
#include "CodesFile.h"

#include <cstring>

namespace vartok {

namespace {
std::string WithNumber(const char* base, int grammar_num, const std::string& num_arg) {
  std::string name = base;
  if (grammar_num > 0) name += num_arg;
  return name;
}

// Reads count fixed-size entries from byte offset `offset` into *out.
template <class Entry>
bool ReadEntries(FILE* file, int64_t offset, int32_t count, std::vector<Entry>* out) {
  // Cleared before any check, so each failure leaves the caller an empty vector and not the
  // previous content.
  out->clear();
  if (count < 0 || offset < 0) return false;
  // The seek is also what allows reading from a stream that was just written to; C requires a
  // repositioning or flush between the two.
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  out->resize(static_cast<std::size_t>(count));
  if (count == 0) return true;
  std::size_t got = std::fread(out->data(), sizeof(Entry), out->size(), file);
  if (got != out->size()) {
    out->clear();
    return false;
  }
  return true;
}
}  // namespace

std::string CodesFileName(int grammar_num, const std::string& num_arg) {
  return WithNumber(".CodesList.bin", grammar_num, num_arg);
}

std::string ChildPlaceFileName(int grammar_num, const std::string& num_arg) {
  return WithNumber(".ChildPlace.bin", grammar_num, num_arg);
}

int CompareNodeCodes(const NodeRecord& a, const NodeRecord& b) {
  // Compares signed values, unlike RelateCodes in CodeType.cpp, so a negative subtree code sorts
  // first here.
  if (a.subtree != b.subtree) return a.subtree < b.subtree ? -1 : 1;
  if (a.own != b.own) return a.own < b.own ? -1 : 1;
  return 0;
}

bool WriteNodeRecords(FILE* file, const NodeRecord* records, std::size_t count) {
  // A count of 0 succeeds without touching the pointer, which may then be null.
  return count == 0 || std::fwrite(records, sizeof(NodeRecord), count, file) == count;
}

bool WriteChildPlaces(FILE* file, const ChildPlace* places, std::size_t count) {
  return count == 0 || std::fwrite(places, sizeof(ChildPlace), count, file) == count;
}

bool ReadNodeRecords(FILE* file, int64_t offset, int32_t count, std::vector<NodeRecord>* out) {
  return ReadEntries(file, offset, count, out);
}

bool ReadChildPlaces(FILE* file, int64_t codes_offset, int32_t count,
                     std::vector<ChildPlace>* out) {
  if (codes_offset < 0 || codes_offset % kNodeRecordBytes != 0) {
    out->clear();
    return false;
  }
  // Dividing first gives the record's index: codes offset 36 is record 3, whose entry starts at 3
  // * 8 = 24.
  return ReadEntries(file, codes_offset / kNodeRecordBytes * kChildPlaceBytes, count, out);
}

}  // namespace vartok
