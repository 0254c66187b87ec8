#pragma once
// One lock per shared Python object (a record iterator, a formula finder), held for the
// length of one call.

#include <mutex>

#include "bindings.h"

namespace orvchem::python {

// Holds an object's lock for one call. The lock is taken with the GIL let go, so a thread
// waiting for it never stops the one holding it (which lets go of the GIL while it reads
// and takes it back to finish); the caller's reference to the object keeps it alive
// meanwhile, and close() takes the same lock, so nothing is freed under a running next().
class CallLock {
 public:
  explicit CallLock(std::mutex& M) : FLock(M, std::defer_lock) {
    if (!FLock.try_lock()) {
      py::gil_scoped_release Unlocked;
      FLock.lock();
    }
  }

 private:
  std::unique_lock<std::mutex> FLock;
};

}  // namespace orvchem::python
