/*
 * Keeps the record in a thread-local slot: set-up claims the slot and fills it for the calling
 * thread only, and release gives back both.
 */
#include <windows.h>

#include "thread_state.h"

namespace ambrelon::program {
namespace {

DWORD gStateSlot = TLS_OUT_OF_INDEXES;

}  // namespace

bool SetUpThreadState(std::uint32_t code_page) {
  gStateSlot = TlsAlloc();
  if (gStateSlot == TLS_OUT_OF_INDEXES) return false;
  auto* state = static_cast<ThreadState*>(GlobalAlloc(GPTR, sizeof(ThreadState)));
  if (state == nullptr || !TlsSetValue(gStateSlot, state)) {
    if (state != nullptr) GlobalFree(state);
    // The index goes back to its unset value too, so that a later lookup gives nullptr and a
    // release does nothing.
    TlsFree(gStateSlot);
    gStateSlot = TLS_OUT_OF_INDEXES;
    return false;
  }
  state->code_page = code_page;
  return true;
}

void ReleaseThreadState() {
  if (gStateSlot == TLS_OUT_OF_INDEXES) return;
  GlobalFree(TlsGetValue(gStateSlot));
  TlsSetValue(gStateSlot, nullptr);
  TlsFree(gStateSlot);
  gStateSlot = TLS_OUT_OF_INDEXES;
}

const ThreadState* CurrentThreadState() {
  if (gStateSlot == TLS_OUT_OF_INDEXES) return nullptr;
  return static_cast<const ThreadState*>(TlsGetValue(gStateSlot));
}

}  // namespace ambrelon::program
