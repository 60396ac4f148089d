// Smaller stand-ins for the C++ runtime's error paths, linked into the
// Windows program only. The program catches no exception, so each of these
// errors would end in std::terminate anyway; ending the process at once
// keeps the exception classes, their strings and the symbol demangler
// (about 90 KiB together) out of the executable.
#include <cstdlib>

namespace __gnu_cxx {

// A program without a console has nowhere to print the verbose message.
void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx

namespace std {

void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }

}  // namespace std
