#pragma once
// Records worked on in parallel and written in input order, for the commands that take
// --jobs: the calling thread reads the items and writes the results, Jobs worker threads
// run the work between. At most a window of items is in flight, so memory stays bounded
// however long the input is, and the output is the same bytes as with one job.
//
//   RunOrdered<Item, std::string>(Jobs,
//       [&](Item& I) { return Reader.Next(I.Tab, I.R); },      // false: input ended
//       [&](Item& I, std::string& Out) { Out = Report(I); },    // any thread
//       [&](Item& I, std::string& Out) { std::cout << Out; });  // in input order
//
// With one job everything runs on the calling thread, one item after the other. An exception
// of the work is raised again on the calling thread when its item's turn to be written
// comes; one of the reading ends the input, and is raised again after every item read before
// it was written, as one job would have done.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orvchem::cli {

// The number of cores, at least 1: the default of --jobs.
inline int DefaultJobs() {
  const unsigned Cores = std::thread::hardware_concurrency();
  return Cores == 0 ? 1 : static_cast<int>(Cores);
}

// The help text of a --jobs option.
inline constexpr const char* JobsOptionHelp =
    "worker threads (default: the number of cores); the output is the same for any number";

template <typename TItem, typename TResult, typename TRead, typename TWork, typename TWrite>
void RunOrdered(int Jobs, TRead&& Read, TWork&& Work, TWrite&& Write) {
  if (Jobs <= 1) {
    TItem Item;
    for (;;) {
      TResult Result{};
      if (!Read(Item)) return;
      Work(Item, Result);
      Write(Item, Result);
    }
  }

  struct Slot {
    TItem Item;
    TResult Result{};
    std::exception_ptr Error;
    bool Done = false;
  };
  // Enough items in flight to keep every worker busy while one waits to be written.
  const std::size_t Window = 8 * static_cast<std::size_t>(Jobs);
  std::vector<Slot> Slots(Window);
  std::mutex Lock;
  std::condition_variable WorkReady, ResultReady;
  std::uint64_t NRead = 0;   // items read so far
  std::uint64_t NTaken = 0;  // items a worker has taken
  bool Ending = false;

  auto Worker = [&] {
    for (;;) {
      std::unique_lock<std::mutex> Guard(Lock);
      WorkReady.wait(Guard, [&] { return Ending || NTaken < NRead; });
      if (Ending) return;
      Slot& S = Slots[NTaken++ % Window];
      Guard.unlock();
      try {
        Work(S.Item, S.Result);
      } catch (...) {
        S.Error = std::current_exception();
      }
      Guard.lock();
      S.Done = true;
      ResultReady.notify_one();
    }
  };

  // Workers stop on every way out of this function, also by an exception of the writing.
  struct Crew {
    std::vector<std::thread> Threads;
    std::mutex& Lock;
    std::condition_variable& WorkReady;
    bool& Ending;
    ~Crew() {
      {
        std::lock_guard<std::mutex> Guard(Lock);
        Ending = true;
      }
      WorkReady.notify_all();
      for (std::thread& T : Threads) T.join();
    }
  } Workers{{}, Lock, WorkReady, Ending};
  for (int J = 0; J < Jobs; ++J) Workers.Threads.emplace_back(Worker);

  std::exception_ptr ReadError;
  bool InputEnded = false;
  for (std::uint64_t NWritten = 0;;) {
    // A slot is free once its last item was written; no worker touches it then.
    while (!InputEnded && NRead - NWritten < Window) {
      Slot& S = Slots[NRead % Window];
      S.Result = TResult{};
      S.Error = nullptr;
      S.Done = false;
      try {
        if (!Read(S.Item)) {
          InputEnded = true;
          break;
        }
      } catch (...) {
        ReadError = std::current_exception();
        InputEnded = true;
        break;
      }
      std::lock_guard<std::mutex> Guard(Lock);
      ++NRead;
      WorkReady.notify_one();
    }
    if (NWritten == NRead) break;
    Slot& S = Slots[NWritten % Window];
    {
      std::unique_lock<std::mutex> Guard(Lock);
      ResultReady.wait(Guard, [&] { return S.Done; });
    }
    if (S.Error) std::rethrow_exception(S.Error);
    Write(S.Item, S.Result);
    ++NWritten;
  }
  if (ReadError) std::rethrow_exception(ReadError);
}

}  // namespace orvchem::cli
