// Columns of the Arrow C data interface, read in place and written anew,
// with no Arrow library: the published structs, string columns read
// (string, large_string, string_view; offsets and validity), and result
// columns of strings or 64-bit values handed out with their own release.
//
//   ArrowChunks chunks(stream);  // a producer's stream
//   const auto layout = TextColumn::LayoutFor(chunks.format());
//   while (const ArrowArray* array = chunks.Next()) {
//     const TextColumn texts(layout, *array);
//     for (std::size_t i = 0; i < texts.size(); ++i) texts.IsValid(i) && texts.Text(i) == "8:00 pm";
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// The Arrow C data interface's structs, as published with the format.
#ifndef ARROW_C_DATA_INTERFACE
#define ARROW_C_DATA_INTERFACE

#define ARROW_FLAG_DICTIONARY_ORDERED 1
#define ARROW_FLAG_NULLABLE 2
#define ARROW_FLAG_MAP_KEYS_SORTED 4

struct ArrowSchema {
  const char* format;
  const char* name;
  const char* metadata;
  int64_t flags;
  int64_t n_children;
  struct ArrowSchema** children;
  struct ArrowSchema* dictionary;
  void (*release)(struct ArrowSchema*);
  void* private_data;
};

struct ArrowArray {
  int64_t length;
  int64_t null_count;
  int64_t offset;
  int64_t n_buffers;
  int64_t n_children;
  const void** buffers;
  struct ArrowArray** children;
  struct ArrowArray* dictionary;
  void (*release)(struct ArrowArray*);
  void* private_data;
};

#endif  // ARROW_C_DATA_INTERFACE

#ifndef ARROW_C_STREAM_INTERFACE
#define ARROW_C_STREAM_INTERFACE

struct ArrowArrayStream {
  int (*get_schema)(struct ArrowArrayStream*, struct ArrowSchema* out);
  int (*get_next)(struct ArrowArrayStream*, struct ArrowArray* out);
  const char* (*get_last_error)(struct ArrowArrayStream*);
  void (*release)(struct ArrowArrayStream*);
  void* private_data;
};

#endif  // ARROW_C_STREAM_INTERFACE
}

namespace ambrelon_python {

// What a column given is not: a message for a TypeError.
struct ArrowTypeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A type as Arrow's libraries name it, from its format: "int64" for "l".
std::string TypeName(std::string_view format);

// The values of a time64, time32, duration or timezone-less timestamp
// array, as time since midnight. Precondition: array lives, unreleased, as
// long as this.
class TimeValueColumn {
 public:
  // Units a second, and whether the values are 32-bit, timestamps (whose
  // time of day is taken) or durations (which must lie within a day).
  struct Unit {
    std::int64_t per_second;
    bool narrow;
    enum Kind : std::uint8_t { kTimeOfDay, kTimestamp, kDuration } kind;
  };
  static Unit UnitFor(std::string_view format);

  TimeValueColumn(Unit unit, const ArrowArray& array) : unit_(unit), array_(array) {
    if (array.length < 0 || array.offset < 0 || array.n_buffers < 2) {
      throw ArrowTypeError("an Arrow array whose buffers do not match its type");
    }
  }
  std::size_t size() const { return std::size_t(array_.length); }
  bool IsValid(std::size_t i) const {
    const auto* bits = static_cast<const std::uint8_t*>(array_.buffers[0]);
    if (bits == nullptr) return true;
    const std::uint64_t at = std::uint64_t(array_.offset) + i;
    return (bits[at >> 3] >> (at & 7)) & 1;
  }
  // Nanoseconds since midnight, or nullopt for a duration below zero or
  // past a day (24:00 is the end of the day). Precondition: IsValid(i).
  std::optional<std::int64_t> SinceMidnight(std::size_t i) const {
    const std::size_t at = std::size_t(array_.offset) + i;
    const std::int64_t value = unit_.narrow ? static_cast<const std::int32_t*>(array_.buffers[1])[at]
                                            : static_cast<const std::int64_t*>(array_.buffers[1])[at];
    const std::int64_t day = 86400 * unit_.per_second;
    std::int64_t since = value;
    if (unit_.kind == Unit::kTimestamp) {
      since = value % day;
      if (since < 0) since += day;
    } else if (value < 0 || value > day || (unit_.kind == Unit::kTimeOfDay && value == day)) {
      return std::nullopt;
    }
    return since * (1'000'000'000 / unit_.per_second);
  }

 private:
  Unit unit_;
  const ArrowArray& array_;
};

// The texts of one string array, read where the producer keeps them.
// Precondition: array lives, unreleased, as long as this.
class TextColumn {
 public:
  enum class Layout : std::uint8_t { kOffsets32, kOffsets64, kViews, kNulls };

  // The layout of a schema's format: "u" string, "U" large_string, "vu"
  // string_view, "n" a column of nulls alone.
  static Layout LayoutFor(std::string_view format) {
    if (format == "u") return Layout::kOffsets32;
    if (format == "U") return Layout::kOffsets64;
    if (format == "vu") return Layout::kViews;
    if (format == "n") return Layout::kNulls;
    throw ArrowTypeError("an Arrow column of " + TypeName(format) + ", not of strings");
  }

  TextColumn(Layout layout, const ArrowArray& array) : layout_(layout), size_(std::size_t(array.length)) {
    // Validity, then offsets and data, or views, data buffers and their sizes.
    const std::int64_t buffers = layout == Layout::kNulls ? 0 : 3;
    if (array.length < 0 || array.offset < 0 || array.n_buffers < buffers) {
      throw ArrowTypeError("an Arrow array whose buffers do not match its type");
    }
    if (layout == Layout::kNulls) return;
    const std::size_t offset = std::size_t(array.offset);
    bits_ = static_cast<const std::uint8_t*>(array.buffers[0]);
    bit_offset_ = offset;
    if (layout == Layout::kViews) {
      views_ = static_cast<const char*>(array.buffers[1]) + 16 * offset;
      data_buffers_ = array.buffers + 2;
      data_buffer_count_ = array.n_buffers - 3;
      return;
    }
    data_ = static_cast<const char*>(array.buffers[2]);
    if (layout == Layout::kOffsets32) {
      offsets32_ = static_cast<const std::int32_t*>(array.buffers[1]) + offset;
      CheckOffsets(offsets32_);
    } else {
      offsets64_ = static_cast<const std::int64_t*>(array.buffers[1]) + offset;
      CheckOffsets(offsets64_);
    }
  }

  std::size_t size() const { return size_; }

  bool IsValid(std::size_t i) const {
    if (layout_ == Layout::kNulls) return false;
    if (bits_ == nullptr) return true;
    const std::size_t at = bit_offset_ + i;
    return (bits_[at >> 3] >> (at & 7)) & 1;
  }

  // The end of a block from first: at most most elements whose texts
  // together hold at most most_bytes, and at least one element.
  std::size_t BlockEnd(std::size_t first, std::size_t most, std::size_t most_bytes) const {
    const std::size_t last = std::min(size(), first + most);
    switch (layout_) {
      case Layout::kOffsets32:
        return OffsetsBlockEnd(offsets32_, first, last, most_bytes);
      case Layout::kOffsets64:
        return OffsetsBlockEnd(offsets64_, first, last, most_bytes);
      case Layout::kViews: {
        std::size_t bytes = 0;
        for (std::size_t i = first; i < last; ++i) {
          std::int32_t length;
          std::memcpy(&length, views_ + 16 * i, 4);
          if ((bytes += std::size_t(std::max(length, 0))) > most_bytes) return std::max(i, first + 1);
        }
        return last;
      }
      case Layout::kNulls:
        break;
    }
    return last;
  }

  // Precondition: IsValid(i).
  std::string_view Text(std::size_t i) const {
    switch (layout_) {
      case Layout::kOffsets32:
        return std::string_view(data_ + offsets32_[i], std::size_t(offsets32_[i + 1] - offsets32_[i]));
      case Layout::kOffsets64:
        return std::string_view(data_ + offsets64_[i], std::size_t(offsets64_[i + 1] - offsets64_[i]));
      case Layout::kViews:
        return View(i);
      case Layout::kNulls:
        break;
    }
    return {};
  }

 private:
  // Offsets that never go back and never start below zero: any other
  // would read outside the producer's data.
  template <class Offset>
  void CheckOffsets(const Offset* offsets) const {
    if (size_ == 0) return;
    if (offsets == nullptr) throw ArrowTypeError("an Arrow string array without offsets");
    if (offsets[0] < 0) throw ArrowTypeError("an Arrow string array with a negative offset");
    for (std::size_t i = 0; i < size_; ++i) {
      if (offsets[i + 1] < offsets[i]) throw ArrowTypeError("an Arrow string array whose offsets go back");
    }
  }

  template <class Offset>
  static std::size_t OffsetsBlockEnd(const Offset* offsets, std::size_t first, std::size_t last,
                                     std::size_t most_bytes) {
    const auto bytes = [&](std::size_t end) { return std::size_t(offsets[end] - offsets[first]); };
    if (bytes(last) <= most_bytes) return last;
    // The longest block within the bytes, by halving: offsets only grow.
    std::size_t low = first + 1, high = last;
    while (low < high) {
      const std::size_t middle = low + (high - low + 1) / 2;
      if (bytes(middle) <= most_bytes) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }

  // A view of 16 bytes: its length, then the text itself if it is of 12
  // bytes or fewer, else its first 4 bytes, a data buffer's number and
  // where in that buffer it starts.
  std::string_view View(std::size_t i) const {
    const char* view = views_ + 16 * i;
    std::int32_t length, buffer, start;
    std::memcpy(&length, view, 4);
    if (length < 0) throw ArrowTypeError("an Arrow string view of negative length");
    if (length <= 12) return std::string_view(view + 4, std::size_t(length));
    std::memcpy(&buffer, view + 8, 4);
    std::memcpy(&start, view + 12, 4);
    if (buffer < 0 || start < 0 || buffer >= data_buffer_count_) {
      throw ArrowTypeError("an Arrow string view outside its buffers");
    }
    return std::string_view(static_cast<const char*>(data_buffers_[buffer]) + start, std::size_t(length));
  }

  // Where the array's elements start in each buffer, its offset applied.
  Layout layout_;
  std::size_t size_;
  const std::uint8_t* bits_ = nullptr;
  std::size_t bit_offset_ = 0;
  const std::int32_t* offsets32_ = nullptr;
  const std::int64_t* offsets64_ = nullptr;
  const char* data_ = nullptr;
  const char* views_ = nullptr;
  const void* const* data_buffers_ = nullptr;  // the views' data buffers, the last one of sizes left out
  std::int64_t data_buffer_count_ = 0;
};

// The arrays of a producer's stream of one column (or of record batches
// of one column), one at a time, each released when the next is asked
// for. Precondition: stream lives as long as this.
class ArrowChunks {
 public:
  explicit ArrowChunks(ArrowArrayStream& stream) : stream_(stream) {
    if (stream_.get_schema(&stream_, &schema_) != 0) Fail("its type");
    const ArrowSchema* column = &schema_;
    // A record batch of one column, as a table's stream gives.
    if (std::string_view(column->format) == "+s") {
      if (column->n_children != 1) throw ArrowTypeError("an Arrow table of more than one column: give one column");
      column = column->children[0];
      in_batch_ = true;
    }
    if (column->dictionary != nullptr) throw ArrowTypeError("a dictionary-encoded Arrow column: decode it first");
    format_ = column->format;
    name_ = column->name != nullptr ? column->name : "";
  }
  ~ArrowChunks() {
    ReleaseChunk();
    if (schema_.release != nullptr) schema_.release(&schema_);
  }
  ArrowChunks(const ArrowChunks&) = delete;
  ArrowChunks& operator=(const ArrowChunks&) = delete;

  const std::string& format() const { return format_; }
  const std::string& name() const { return name_; }

  // The next array, or null at the end.
  const ArrowArray* Next() {
    ReleaseChunk();
    if (stream_.get_next(&stream_, &chunk_) != 0) Fail("an array");
    if (chunk_.release == nullptr) return nullptr;
    if (!in_batch_) return &chunk_;
    if (chunk_.n_children != 1) throw ArrowTypeError("an Arrow record batch that does not match its type");
    return chunk_.children[0];
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    const char* error = stream_.get_last_error != nullptr ? stream_.get_last_error(&stream_) : nullptr;
    throw std::runtime_error(std::string("the Arrow stream could not give ") + what +
                             (error != nullptr ? std::string(": ") + error : std::string()));
  }
  void ReleaseChunk() {
    if (chunk_.release != nullptr) chunk_.release(&chunk_);
    chunk_.release = nullptr;
  }

  ArrowArrayStream& stream_;
  ArrowSchema schema_{};
  ArrowArray chunk_{};
  std::string format_;
  std::string name_;
  bool in_batch_ = false;
};

// Memory for results: from malloc when small; when large, in 2 MiB pages
// where the kernel gives them, so that a column of millions of results
// costs a page fault for every 2 MiB written rather than every 4 KiB.
void* AllocateResult(std::size_t bytes);
void FreeResult(void* memory) noexcept;

template <class T>
struct ResultAllocator {
  using value_type = T;
  ResultAllocator() = default;
  template <class U>
  ResultAllocator(const ResultAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateResult(n * sizeof(T))); }
  void deallocate(T* memory, std::size_t) noexcept { FreeResult(memory); }
  friend bool operator==(ResultAllocator, ResultAllocator) noexcept { return true; }
};

template <class T>
using ResultVector = std::vector<T, ResultAllocator<T>>;

struct ResultFree {
  void operator()(char* memory) const noexcept { FreeResult(memory); }
};
using ResultBytes = std::unique_ptr<char[], ResultFree>;

// A result column being made: strings, or 64-bit values of a given type
// ("ttn" time64 in nanoseconds, "tDn" duration in nanoseconds), each valid
// or null.
class ResultColumn {
 public:
  ResultColumn() = default;

  // Room for elements results, and for bytes of text, made once.
  void Reserve(std::size_t elements, std::size_t bytes) {
    validity_.reserve((elements + 7) / 8);
    if (bytes > 0) {
      offsets32_.reserve(elements + 1);
      Grow(bytes);
    } else {
      values_.reserve(elements);
    }
  }

  // Where a text of at most most bytes is written, then kept by
  // AppendWritten.
  char* TextSpace(std::size_t most) {
    if (capacity_ - size_bytes_ < most) Grow(std::max(most, 2 * capacity_));
    return data_.get() + size_bytes_;
  }
  void AppendWritten(std::size_t bytes) {
    size_bytes_ += bytes;
    EndText();
    Valid(true);
  }
  void AppendText(std::string_view text) {
    std::memcpy(TextSpace(text.size()), text.data(), text.size());
    AppendWritten(text.size());
  }
  void AppendValue(std::int64_t value) {
    values_.push_back(value);
    Valid(true);
  }
  // A null, as text or as a value.
  void AppendNull(bool text) {
    if (text) {
      EndText();
    } else {
      values_.push_back(0);
    }
    Valid(false);
  }
  std::size_t size() const { return size_; }
  // Whether its texts fit 32-bit offsets.
  bool FitsString() const { return offsets64_.empty(); }

  // Hands the column to out, which then owns it: format "u" or "U" for
  // texts, else the 64-bit values' format.
  void Export(ArrowArray* out, const char* format) &&;

 private:
  void Grow(std::size_t capacity) {
    ResultBytes grown(static_cast<char*>(AllocateResult(capacity)));
    if (size_bytes_ > 0) std::memcpy(grown.get(), data_.get(), size_bytes_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  // Offsets of 32 bits while the texts fit them, then of 64.
  void EndText() {
    if (offsets64_.empty() && size_bytes_ <= std::size_t(INT32_MAX)) {
      offsets32_.push_back(std::int32_t(size_bytes_));
      return;
    }
    if (offsets64_.empty()) {
      offsets64_.assign(offsets32_.begin(), offsets32_.end());
      offsets32_ = {};
    }
    offsets64_.push_back(std::int64_t(size_bytes_));
  }
  void Valid(bool valid) {
    if (size_ % 8 == 0) validity_.push_back(0);
    validity_.back() |= std::uint8_t(valid) << (size_ % 8);
    nulls_ += !valid;
    ++size_;
  }

  ResultVector<std::uint8_t> validity_;
  ResultVector<std::int32_t> offsets32_{0};
  ResultVector<std::int64_t> offsets64_;
  ResultBytes data_;
  std::size_t size_bytes_ = 0;
  std::size_t capacity_ = 0;
  ResultVector<std::int64_t> values_;
  std::size_t size_ = 0;
  std::int64_t nulls_ = 0;
};

// A stream of one array: it takes schema and array, moved out of their
// producer's structs (whose release is then null, as the C data interface
// asks of a consumer).
void StreamOfArray(ArrowArrayStream* out, ArrowSchema& schema, ArrowArray& array);

// A schema of one column, with its own release: format and name copied.
void ExportSchema(ArrowSchema* out, const std::string& format, const std::string& name);

// A stream of the columns made, of one format, with its own release; the
// stream owns the columns.
void ExportStream(ArrowArrayStream* out, std::vector<ResultColumn> columns, const std::string& format,
                  const std::string& name);

}  // namespace ambrelon_python
