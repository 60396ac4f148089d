// What the JavaScript loader needs of the module's memory, and what the
// C++ runtime needs where WebAssembly has no exceptions and one thread: a
// throw, which only running out of memory can cause, ends the run, and
// the one thread never ends, so its thread_local objects need no
// destructor registered.
#include <cstddef>
#include <cstdlib>

// Memory for the loader's arguments and results.
extern "C" __attribute__((export_name("ambrelon_alloc"))) void* AmbrelonAlloc(std::size_t size) {
  return std::malloc(size == 0 ? 1 : size);
}
extern "C" __attribute__((export_name("ambrelon_free"))) void AmbrelonFree(void* pointer) { std::free(pointer); }

extern "C" void* __cxa_allocate_exception(std::size_t) { std::abort(); }
extern "C" void __cxa_throw(void*, void*, void (*)(void*)) { std::abort(); }
extern "C" int __cxa_thread_atexit(void (*)(void*), void*, void*) { return 0; }
