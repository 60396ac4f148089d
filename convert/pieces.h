// A regular file converted on several threads: cut into pieces at record
// boundaries (in CSV, outside quotes), each piece converted by a thread
// into memory, and the pieces written in the file's order, messages and
// all, so that output and messages are those of one thread, byte for
// byte. Memory stays bounded: no more than two pieces a thread are held.
//
//   const int error = ConvertInPieces(fd, {0, size}, syntax, settings, "log.csv", converter, 2, output, diagnostics);
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "diagnostics.h"
#include "options.h"
#include "output.h"
#include "record_reader.h"
#include "records.h"

namespace ambrelon_convert {

// The bytes of input a piece aims at; it ends at the first record
// boundary past them. Small, so that the first pieces, whose output
// lands in memory not yet used, cost little on a file of a few MiB.
inline constexpr off_t kPieceSize = off_t(1) << 20;

// The processors this process may run on, at least 1.
unsigned AvailableProcessors();

// Where the record that holds offset target - 1 ends, as an offset past
// its LF, in [from, size] of a regular file, from being a record boundary;
// size when no LF ends it. -1 with errno set when a read fails.
off_t NextRecordBoundary(int fd, off_t from, off_t target, off_t size, RecordSyntax syntax);

namespace detail {

struct Piece {
  off_t begin, end;
  std::size_t lines = 0;  // LFs in it, once converted
  bool done = false;
  int error = 0;
  OutputMemory output;
  std::vector<HeldMessage> held;  // their lines counted from the piece's first
  Diagnostics::Counts counts;
};

}  // namespace detail

// Converts span [begin, end) of regular file fd, starting a record on
// line span.first_line, with threads threads, no more than it has pieces;
// first is the converter that took what came before (a header), whose
// choices each piece's converter takes on. Returns 0 or the errno of the
// first failed read, after the output before it; kNoThread, having
// written nothing, when the system gives no thread.
inline constexpr int kNoThread = -1;

template <class Converter>
int ConvertInPieces(int fd, ReadSpan span, RecordSyntax syntax, const Settings& settings, const std::string& name,
                    const Converter& first, unsigned threads, Output& output, Diagnostics& diagnostics) {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<detail::Piece>> pieces;  // in the file's order, none yet written
  std::size_t taken = 0;                              // of pieces, those a thread has taken
  bool stop = false;
  // Outputs of pieces written, kept for the next: their memory is reused,
  // not asked of the system again.
  std::vector<OutputMemory> spare;

  // Each thread has one converter for all the pieces it takes, whose
  // memo they share, and its messages are handed on with each piece.
  const auto work = [&] {
    RecordReader reader;
    OutputMemory unused;
    Output out(unused);
    std::vector<HeldMessage> held;
    Diagnostics said(out, held);
    Converter converter(settings, out, said);
    for (;;) {
      detail::Piece* piece;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || taken < pieces.size(); });
        if (taken == pieces.size()) return;
        piece = pieces[taken++].get();
        if (!spare.empty()) {
          piece->output = std::move(spare.back());
          spare.pop_back();
        }
      }
      // Room for most outputs from the start: growing would copy them.
      piece->output.Hold(std::size_t(piece->end - piece->begin) / 4 * 5 + (std::size_t(1) << 16));
      out.HoldIn(piece->output);
      // Its lines are numbered from 1: the pieces before it may not be
      // read yet, and its messages' lines are counted on when it is
      // written.
      converter.StartPiece(name, first);
      piece->error = reader.Read(fd, syntax, converter, {piece->begin, piece->end, 1});
      piece->lines = reader.NextLine() - 1;
      out.Flush();
      piece->held.clear();
      piece->held.swap(held);
      piece->counts = said.TakeCounts();
      std::lock_guard lock(mutex);
      piece->done = true;
      changed.notify_all();
    }
  };

  std::vector<std::thread> workers;
  const off_t pieces_at_most = (span.end - span.begin) / kPieceSize + 1;
  for (off_t i = 0; i < std::min(off_t(threads), pieces_at_most); ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads there are do the work
    }
  }
  if (workers.empty()) return kNoThread;

  int error = 0;
  off_t at = span.begin;
  std::size_t line_before = span.first_line - 1;  // the line before the next piece written
  const std::size_t most_held = 2 * workers.size();
  for (;;) {
    // Pieces are cut ahead of the threads, as far as memory allows.
    while (error == 0 && at < span.end) {
      {
        std::lock_guard lock(mutex);
        if (pieces.size() >= most_held) break;
      }
      const off_t end = NextRecordBoundary(fd, at, std::min(span.end, at + kPieceSize), span.end, syntax);
      auto piece = std::make_unique<detail::Piece>();
      piece->begin = at;
      // Where no boundary could be read, the rest is one piece, whose own
      // read meets the failure and reports it.
      piece->end = end < 0 ? span.end : end;
      std::lock_guard lock(mutex);
      pieces.push_back(std::move(piece));
      changed.notify_all();
      at = pieces.back()->end;
    }
    std::unique_ptr<detail::Piece> piece;
    {
      std::unique_lock lock(mutex);
      if (pieces.empty()) break;
      changed.wait(lock, [&] { return pieces.front()->done; });
      piece = std::move(pieces.front());
      pieces.pop_front();
      --taken;
    }
    // Nothing after a failed read is written.
    if (error != 0) continue;
    // Written as one thread writes it: each message after the output
    // before it.
    std::size_t written = 0;
    for (const HeldMessage& message : piece->held) {
      output.Append(piece->output.View().substr(written, message.after - written));
      written = message.after;
      diagnostics.Say(message, name, line_before);
    }
    output.Append(piece->output.View().substr(written));
    diagnostics.Count(piece->counts);
    line_before += piece->lines;
    error = piece->error;
    std::lock_guard lock(mutex);
    spare.push_back(std::move(piece->output));
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
    changed.notify_all();
  }
  for (std::thread& worker : workers) worker.join();
  return error;
}

}  // namespace ambrelon_convert
