#pragma once
// Records worked on in parallel and written in input order, for the commands that take
// --jobs: the calling thread reads the items and writes the results, Jobs worker threads
// run the work between. Items are handed to the workers in batches of up to Batch, so that
// the hand-over (a lock and a wake-up) is paid once per batch rather than per item when the
// work on one item takes only microseconds. At most a window of batches is in flight, so
// memory stays bounded however long the input is, and the output is the same bytes as with
// one job.
//
//   RunOrdered<Item, std::string>(Jobs,
//       [&](Item& I) { return Reader.Next(I.Tab, I.R); },      // false: input ended
//       [&](Item& I, std::string& Out) { Out = Report(I); },    // any thread
//       [&](Item& I, std::string& Out) { std::cout << Out; },   // in input order
//       RecordBatch);
//
// Items and results are reused: Read fills an item whole, and Work gets its result cleared
// (clear() where the type has it, so that a string keeps its buffer; else a fresh value).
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

// The batch of the commands whose work on one record takes microseconds (info, search,
// convert): enough records that a hand-over costs little beside their work, few enough that
// the window stays small (a record's table is a few kilobytes).
inline constexpr std::size_t RecordBatch = 32;

namespace detail {
template <typename T>
void ClearResult(T& Value) {
  if constexpr (requires { Value.clear(); }) {
    Value.clear();
  } else {
    Value = T{};
  }
}
}  // namespace detail

template <typename TItem, typename TResult, typename TRead, typename TWork, typename TWrite>
void RunOrdered(int Jobs, TRead&& Read, TWork&& Work, TWrite&& Write, std::size_t Batch = 1) {
  if (Jobs <= 1) {
    TItem Item;
    TResult Result{};
    for (;;) {
      if (!Read(Item)) return;
      detail::ClearResult(Result);
      Work(Item, Result);
      Write(Item, Result);
    }
  }
  if (Batch == 0) Batch = 1;

  struct Slot {
    std::vector<TItem> Items;
    std::vector<TResult> Results;
    std::size_t Count = 0;  // items read into this batch
    std::exception_ptr Error;
    std::size_t ErrorAt = 0;  // the item whose work raised Error; later ones were not worked on
    bool Done = false;
  };
  // Enough batches in flight to keep every worker busy while one waits to be written.
  const std::size_t Window = 4 * static_cast<std::size_t>(Jobs);
  std::vector<Slot> Slots(Window);
  for (Slot& S : Slots) {
    S.Items = std::vector<TItem>(Batch);
    S.Results = std::vector<TResult>(Batch);
  }
  std::mutex Lock;
  std::condition_variable WorkReady, ResultReady;
  std::uint64_t NRead = 0;   // batches read so far
  std::uint64_t NTaken = 0;  // batches a worker has taken
  bool Ending = false;

  auto Worker = [&] {
    for (;;) {
      std::unique_lock<std::mutex> Guard(Lock);
      WorkReady.wait(Guard, [&] { return Ending || NTaken < NRead; });
      if (Ending) return;
      Slot& S = Slots[NTaken++ % Window];
      Guard.unlock();
      for (std::size_t K = 0; K < S.Count; ++K) {
        try {
          detail::ClearResult(S.Results[K]);
          Work(S.Items[K], S.Results[K]);
        } catch (...) {
          S.Error = std::current_exception();
          S.ErrorAt = K;
          break;
        }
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
    // A slot is free once its last batch was written; no worker touches it then.
    while (!InputEnded && NRead - NWritten < Window) {
      Slot& S = Slots[NRead % Window];
      S.Count = 0;
      S.Error = nullptr;
      S.Done = false;
      while (S.Count < Batch) {
        try {
          if (!Read(S.Items[S.Count])) {
            InputEnded = true;
            break;
          }
        } catch (...) {
          ReadError = std::current_exception();
          InputEnded = true;
          break;
        }
        ++S.Count;
      }
      if (S.Count == 0) break;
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
    for (std::size_t K = 0; K < S.Count; ++K) {
      if (S.Error && K == S.ErrorAt) std::rethrow_exception(S.Error);
      Write(S.Items[K], S.Results[K]);
    }
    ++NWritten;
  }
  if (ReadError) std::rethrow_exception(ReadError);
}

}  // namespace orvchem::cli
