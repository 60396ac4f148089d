/*
 * Hands result columns, schemas and streams to consumers of the Arrow C data interface, and
 * supplies the result memory and the format lookups that go with them. Each export puts what it
 * owns in one heap object, points the C struct into it and stores it in private_data; the release
 * callback deletes that object and sets release to null, which marks the struct as released. A
 * stream passes ownership on with each array it gives, so its own release frees only what was not
 * taken.
 */
#include "arrow_columns.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <utility>

namespace ambrelon_python {

namespace {

// No message is kept, so a nonzero return code is all a consumer learns; ArrowChunks::Fail leaves
// out the detail when it gets null.
const char* StreamError(ArrowArrayStream*) { return nullptr; }

// What an exported array owns: its buffers and the list of them.
struct ArrayHeld {
  ResultVector<std::uint8_t> validity;
  ResultVector<std::int32_t> offsets32;
  ResultVector<std::int64_t> offsets64;
  ResultBytes data;
  ResultVector<std::int64_t> values;
  // The exported array's buffers field points at this very list, so the object must stay where it
  // is until ReleaseArray.
  const void* buffers[3];
};

void ReleaseArray(ArrowArray* array) {
  delete static_cast<ArrayHeld*>(array->private_data);
  array->release = nullptr;
}

// The exported schema points at the characters of these strings. A short string may keep them
// inside itself, so the object must not move once exported.
struct SchemaHeld {
  std::string format;
  std::string name;
};

void ReleaseSchema(ArrowSchema* schema) {
  delete static_cast<SchemaHeld*>(schema->private_data);
  schema->release = nullptr;
}

struct StreamHeld {
  std::vector<ResultColumn> columns;
  // Index of the next column to give; those before it have been moved from.
  std::size_t next = 0;
  std::string format;
  std::string name;
};

// Makes a new copy at every call, so a consumer may ask for the schema more than once, unlike with
// OneArraySchema.
int StreamSchema(ArrowArrayStream* stream, ArrowSchema* out) {
  const auto& held = *static_cast<StreamHeld*>(stream->private_data);
  ExportSchema(out, held.format, held.name);
  return 0;
}

int StreamNext(ArrowArrayStream* stream, ArrowArray* out) {
  auto& held = *static_cast<StreamHeld*>(stream->private_data);
  // The end is a success with a released array, and asking again gives the same answer. A stream
  // of no columns ends at the first call.
  if (held.next == held.columns.size()) {
    out->release = nullptr;  // the end
    return 0;
  }
  std::move(held.columns[held.next++]).Export(out, held.format.c_str());
  return 0;
}

void ReleaseStream(ArrowArrayStream* stream) {
  delete static_cast<StreamHeld*>(stream->private_data);
  stream->release = nullptr;
}

// Holds the producer's structs bit for bit. The interface allows such a move as long as the
// source's release is set to null, so that one owner remains.
struct OneArrayHeld {
  ArrowSchema schema;
  ArrowArray array;
};

int OneArraySchema(ArrowArrayStream* stream, ArrowSchema* out) {
  auto& held = *static_cast<OneArrayHeld*>(stream->private_data);
  if (held.schema.release == nullptr) return EINVAL;  // asked for twice
  *out = held.schema;
  // The consumer owns the schema now; with release left set, ReleaseOneArray would free it a
  // second time.
  held.schema.release = nullptr;
  return 0;
}

int OneArrayNext(ArrowArrayStream* stream, ArrowArray* out) {
  auto& held = *static_cast<OneArrayHeld*>(stream->private_data);
  *out = held.array;  // after the array, a released one: the end
  held.array.release = nullptr;
  return 0;
}

void ReleaseOneArray(ArrowArrayStream* stream) {
  auto* held = static_cast<OneArrayHeld*>(stream->private_data);
  // A null release means the consumer has taken the struct and will release it itself.
  if (held->schema.release != nullptr) held->schema.release(&held->schema);
  if (held->array.release != nullptr) held->array.release(&held->array);
  delete held;
  stream->release = nullptr;
}

}  // namespace

void* AllocateResult(std::size_t bytes) {
  constexpr std::size_t kPage = std::size_t(2) << 20;
  void* memory = nullptr;
  if (bytes >= 2 * kPage) {
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 5
    // MiB becomes 6 MiB. Below 4 MiB plain malloc is used.
    const std::size_t whole = (bytes + kPage - 1) / kPage * kPage;
    memory = std::aligned_alloc(kPage, whole);
    if (memory != nullptr) madvise(memory, whole, MADV_HUGEPAGE);  // a wish: without it, small pages
  } else {
    // malloc(0) may return null, which would be taken below for a lack of memory.
    memory = std::malloc(bytes == 0 ? 1 : bytes);
  }
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

// One function serves both ways of allocating, since free takes memory from malloc and
// aligned_alloc alike.
void FreeResult(void* memory) noexcept { std::free(memory); }

std::string TypeName(std::string_view format) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"n", "null"},     {"b", "bool"},     {"c", "int8"},     {"C", "uint8"},     {"s", "int16"},
      {"S", "uint16"},   {"i", "int32"},    {"I", "uint32"},   {"l", "int64"},     {"L", "uint64"},
      {"e", "float16"},  {"f", "float32"},  {"g", "float64"},  {"z", "binary"},    {"Z", "large_binary"},
      {"vz", "binary_view"}, {"u", "string"}, {"U", "large_string"}, {"vu", "string_view"}, {"tdD", "date32"},
      {"tdm", "date64"}, {"+l", "list"},    {"+L", "large_list"}, {"+s", "struct"}};
  // Whole codes are compared first; formats that carry parameters are then known by their prefix,
  // so "d:10,2" is "decimal". An unknown one is shown as it came, after the word "format".
  for (const auto& [code, name] : kNames) {
    if (code == format) return std::string(name);
  }
  if (format.starts_with("d:")) return "decimal";
  if (format.starts_with("tt")) return "time";
  if (format.starts_with("ts")) return "timestamp";
  if (format.starts_with("tD")) return "duration";
  return "format " + std::string(format);
}

TimeValueColumn::Unit TimeValueColumn::UnitFor(std::string_view format) {
  const auto per_second = [&](char unit) -> std::int64_t {
    switch (unit) {
      case 's': return 1;
      case 'm': return 1'000;
      case 'u': return 1'000'000;
      case 'n': return 1'000'000'000;
    }
    // Marks an unknown unit letter. It must not get into a Unit, because SinceMidnight divides by
    // per_second.
    return 0;
  };
  if (format.size() == 3 && format.starts_with("tt") && per_second(format[2]) != 0) {
    // Seconds and milliseconds are stored in 32 bits, microseconds and nanoseconds in 64: "ttm"
    // gives 1,000 a second and narrow, "ttu" 1,000,000 and not narrow.
    return {per_second(format[2]), format[2] == 's' || format[2] == 'm', Unit::kTimeOfDay};
  }
  if (format.size() == 3 && format.starts_with("tD") && per_second(format[2]) != 0) {
    return {per_second(format[2]), false, Unit::kDuration};
  }
  // A time zone would follow the colon, so four characters mean there is none: "tsu:" is taken,
  // while "tsu:UTC" goes on to the error below.
  if (format.size() == 4 && format.starts_with("ts") && format[3] == ':' && per_second(format[2]) != 0) {
    return {per_second(format[2]), false, Unit::kTimestamp};
  }
  if (format.starts_with("ts")) {
    throw ArrowTypeError("an Arrow timestamp column with a time zone: convert it to local time first");
  }
  throw ArrowTypeError("an Arrow column of " + TypeName(format) + ", not of times, durations or timestamps");
}

void StreamOfArray(ArrowArrayStream* out, ArrowSchema& schema, ArrowArray& array) {
  // Allocates before touching the producer's structs: if this throws, the caller still owns both.
  auto held = std::make_unique<OneArrayHeld>(OneArrayHeld{schema, array});
  schema.release = nullptr;
  array.release = nullptr;
  *out = ArrowArrayStream{};
  out->get_schema = OneArraySchema;
  out->get_next = OneArrayNext;
  out->get_last_error = StreamError;
  out->release = ReleaseOneArray;
  out->private_data = held.release();
}

// Leaves the column spent. For "u" the texts must pass FitsString(), since EndText empties
// offsets32_ once it changes to 64 bits. The buffer pointers are taken after the vectors have
// moved into held, whose storage the consumer will read.
void ResultColumn::Export(ArrowArray* out, const char* format) && {
  auto held = std::make_unique<ArrayHeld>();
  held->validity = std::move(validity_);
  const std::string_view kind(format);
  if (kind == "u") {
    held->offsets32 = std::move(offsets32_);
    held->buffers[1] = held->offsets32.data();
  } else if (kind == "U") {
    // A column short enough for 32 bits can still be asked for as "U", for instance beside a
    // longer one in the same stream; its offsets are widened here, {0, 3, 8} staying {0, 3, 8}.
    if (offsets64_.empty()) offsets64_.assign(offsets32_.begin(), offsets32_.end());
    held->offsets64 = std::move(offsets64_);
    held->buffers[1] = held->offsets64.data();
  } else {
    held->values = std::move(values_);
    held->buffers[1] = held->values.data();
  }
  held->data = std::move(data_);
  // Arrow lets the validity buffer be null when there are no nulls, and readers then skip the bit
  // test.
  held->buffers[0] = nulls_ == 0 ? nullptr : held->validity.data();
  // A buffer of texts, even of none.
  static const char kNoText = 0;
  held->buffers[2] = held->data ? held->data.get() : &kNoText;
  *out = ArrowArray{};
  out->length = std::int64_t(size_);
  out->null_count = nulls_;
  // Values have only validity and data, so the third pointer set above is not counted for them.
  out->n_buffers = kind == "u" || kind == "U" ? 3 : 2;
  out->buffers = held->buffers;
  out->release = ReleaseArray;
  out->private_data = held.release();
}

void ExportSchema(ArrowSchema* out, const std::string& format, const std::string& name) {
  auto held = std::make_unique<SchemaHeld>(SchemaHeld{format, name});
  *out = ArrowSchema{};
  out->format = held->format.c_str();
  out->name = held->name.c_str();
  // Set whether or not the column holds a null, since the schema is made without looking at the
  // data.
  out->flags = ARROW_FLAG_NULLABLE;
  out->release = ReleaseSchema;
  out->private_data = held.release();
}

void ExportStream(ArrowArrayStream* out, std::vector<ResultColumn> columns, const std::string& format,
                  const std::string& name) {
  // The one format goes to every column's Export, so "u" is right only if all of them pass
  // FitsString().
  auto held = std::make_unique<StreamHeld>(StreamHeld{std::move(columns), 0, format, name});
  *out = ArrowArrayStream{};
  out->get_schema = StreamSchema;
  out->get_next = StreamNext;
  out->get_last_error = StreamError;
  out->release = ReleaseStream;
  out->private_data = held.release();
}

}  // namespace ambrelon_python
