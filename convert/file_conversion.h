// One input of ambrelon-convert, converted from where its descriptor
// stands: on threads when it is a regular file and the settings or its
// size call for them, else as it comes on this one; a failed read is
// reported.
//
//   ConvertFile(fd, "log.csv", "log.csv", settings, syntax, converter, reader, output, diagnostics);
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "diagnostics.h"
#include "field_converter.h"
#include "options.h"
#include "output.h"
#include "pieces.h"
#include "record_reader.h"

namespace ambrelon_convert {

namespace detail {

// The threads a file is converted on from where fd stands: more than
// one only for a regular file, and by default one for each kThreadedSize
// bytes to read, up to the processors, since starting threads costs more
// than they give on less.
inline unsigned ThreadsFor(int fd, const Settings& settings, struct stat& info) {
  if (settings.profile || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 1;
  if (settings.threads != 0) return settings.threads;
  const off_t start = lseek(fd, 0, SEEK_CUR);
  if (start < 0 || info.st_size <= start) return 1;
  const long long shares = (info.st_size - start) / kThreadedSize;
  return unsigned(std::clamp<long long>(shares, 1, AvailableProcessors()));
}

// A regular file on threads, from where fd stands, which is left past
// what was read, as one thread leaves it; a header is taken first, on
// this one.
template <class Converter>
int ConvertOnThreads(int fd, const struct stat& info, unsigned threads, const Settings& settings, RecordSyntax syntax,
                     const std::string& name, Converter& converter, RecordReader& reader, Output& output,
                     Diagnostics& diagnostics, PieceSizes sizes) {
  const off_t start = lseek(fd, 0, SEEK_CUR);
  if (start < 0) return errno;
  const off_t size = std::max(start, off_t(info.st_size));
  ThreadedFile file{fd, {start, size, 1, true}, syntax, name, FileState::Of(info)};
  if constexpr (std::is_same_v<Converter, FieldConverter>) {
    if (settings.header) {
      RecordBounds bounds(fd, syntax);
      const off_t from = start + bounds.MarkAt(start);
      const off_t header_end = bounds.Next(from, from + 1, size);
      if (header_end < 0) return errno;
      if (const int error = reader.Read(fd, syntax, converter, {start, header_end, 1, true}); error != 0) return error;
      // What a header without a chosen name leaves unwritten is read past.
      if (converter.SkipsFile()) return lseek(fd, size, SEEK_SET) < 0 ? errno : 0;
      file.span = {header_end, size, reader.NextLine(), false};
    }
  }
  const PiecesEnd end = ConvertInPieces(file, settings, converter, reader, threads, output, diagnostics, sizes);
  lseek(fd, end.end, SEEK_SET);
  return end.error;
}

// Why a file could not be read, after "cannot read FILE: ".
inline std::string ReadFailure(int error) {
  if (error == kChanged) return "it changed while being read";
  if (error == ENOMEM) return "out of memory";
  return std::strerror(error);
}

}  // namespace detail

// fd is file on the command line, named name in messages.
template <class Converter>
void ConvertFile(int fd, const char* file, const std::string& name, const Settings& settings, RecordSyntax syntax,
                 Converter& converter, RecordReader& reader, Output& output, Diagnostics& diagnostics,
                 PieceSizes sizes = PieceSizesOfRun()) {
  int error = 0;
  try {
    converter.StartFile(name);
    struct stat info;
    const unsigned threads = detail::ThreadsFor(fd, settings, info);
    error = threads > 1 ? detail::ConvertOnThreads(fd, info, threads, settings, syntax, name, converter, reader, output,
                                                   diagnostics, sizes)
                        : reader.Read(fd, syntax, converter);
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  if (error != 0) diagnostics.Report("cannot read " + Quoted(file) + ": " + detail::ReadFailure(error), kTrouble);
}

}  // namespace ambrelon_convert
