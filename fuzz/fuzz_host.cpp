/*
 * Serves each wait for a key and turns a failed check into a message and abort.
 */
#include "fuzz_host.h"

#include <cstdio>
#include <cstdlib>

void FuzzHost::WaitForKey() {
  ++waits;
  Check(waits <= maxWaits, "the program asked for more keys than it should");
  if (onWait) onWait();
  pc::PushKey(key);
}

void Broken(const char* what) {
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}
