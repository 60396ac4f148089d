/*
 * Keeps a record that each thread owns and that is freed when the thread exits.
 */
#include <memory>
#include <new>

#include "thread_state.h"

namespace ambrelon::program {
namespace {

thread_local std::unique_ptr<ThreadState> tState;

}  // namespace

bool SetUpThreadState(std::uint32_t code_page) {
  // A failed allocation gives nullptr instead of throwing, and still drops the earlier record.
  tState.reset(new (std::nothrow) ThreadState{code_page});
  return tState != nullptr;
}

void ReleaseThreadState() { tState.reset(); }

const ThreadState* CurrentThreadState() { return tState.get(); }

}  // namespace ambrelon::program
