// The ordered pipeline behind --jobs, called directly.

#include "ordered_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvchem::cli {
namespace {

std::vector<int> UpTo(int N) {
  std::vector<int> V;
  for (int I = 1; I <= N; ++I) V.push_back(I);
  return V;
}

struct Item {
  int Number = 0;
};

// Items 1..N, handed over in batches of Batch; the work sleeps longer on some items so that
// later ones finish first.
void RunItems(int Jobs, int N, std::vector<int>& Written, int ThrowAtWork = 0,
              std::size_t Batch = 1) {
  int Next = 0;
  RunOrdered<Item, int>(
      Jobs,
      [&](Item& I) {
        if (Next == N) return false;
        I.Number = ++Next;
        return true;
      },
      [&](Item& I, int& Result) {
        EXPECT_EQ(Result, 0) << "a result is cleared before the work";
        if (I.Number % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (I.Number == ThrowAtWork) throw std::runtime_error("work");
        Result = I.Number * 10;
      },
      [&](const Item& I, const int& Result) {
        EXPECT_EQ(Result, I.Number * 10);
        Written.push_back(I.Number);
      },
      Batch);
}

std::vector<int> RunItems(int Jobs, int N, std::size_t Batch = 1) {
  std::vector<int> Written;
  RunItems(Jobs, N, Written, 0, Batch);
  return Written;
}

TEST(RunOrdered, WritesInInputOrderForAnyNumberOfJobs) {
  for (const int Jobs : {1, 2, 3, 8}) {
    EXPECT_EQ(RunItems(Jobs, 200), UpTo(200)) << Jobs << " jobs";
    EXPECT_EQ(RunItems(Jobs, 0), UpTo(0)) << Jobs << " jobs";
  }
}

// Batches full, one short and one item long, and inputs that end on and just after a batch.
TEST(RunOrdered, WritesInInputOrderInBatches) {
  for (const int Jobs : {1, 2, 5}) {
    for (const std::size_t Batch : {1u, 3u, 32u}) {
      for (const int N : {0, 1, 31, 32, 33, 64, 65, 500}) {
        EXPECT_EQ(RunItems(Jobs, N, Batch), UpTo(N))
            << Jobs << " jobs, batch " << Batch << ", " << N << " items";
      }
    }
  }
}

// An error of the work surfaces when its item's turn comes, after every item before it.
TEST(RunOrdered, ErrorOfTheWorkComesInTurn) {
  for (const int Jobs : {1, 3}) {
    for (const std::size_t Batch : {1u, 8u}) {
      std::vector<int> Written;
      try {
        RunItems(Jobs, 100, Written, 50, Batch);
        ADD_FAILURE() << "no error";
      } catch (const std::runtime_error& E) {
        EXPECT_STREQ(E.what(), "work");
      }
      EXPECT_EQ(Written, UpTo(49)) << Jobs << " jobs, batch " << Batch;
    }
  }
}

// An error of the reading ends the input; what was read before it is still written, also
// when it is in the middle of a batch.
TEST(RunOrdered, ErrorOfTheReadingComesAfterWhatWasRead) {
  for (const int Jobs : {1, 2}) {
    for (const std::size_t Batch : {1u, 8u}) {
      std::vector<int> Written;
      int Next = 0;
      const auto RunUntilTheError = [&] {
        RunOrdered<Item, int>(
            Jobs,
            [&](Item& I) {
              I.Number = ++Next;
              if (I.Number == 30) throw std::runtime_error("read");
              return true;
            },
            [](Item&, int&) {}, [&](const Item& I, const int&) { Written.push_back(I.Number); },
            Batch);
      };
      EXPECT_THROW(RunUntilTheError(), std::runtime_error);
      EXPECT_EQ(Written, UpTo(29)) << Jobs << " jobs, batch " << Batch;
    }
  }
}

// However long the input, only a window of batches is read ahead of the writing.
TEST(RunOrdered, KeepsABoundedWindowInFlight) {
  for (const std::size_t Batch : {1u, 32u}) {
    std::atomic<int> Read{0};
    int Written = 0;
    int MostAhead = 0;
    RunOrdered<Item, int>(
        2,
        [&](Item& I) {
          if (Read == 10000) return false;
          I.Number = ++Read;
          MostAhead = std::max(MostAhead, Read - Written);
          return true;
        },
        [](Item&, int&) {}, [&](const Item&, const int&) { ++Written; }, Batch);
    EXPECT_EQ(Written, 10000);
    EXPECT_LE(MostAhead, 16 * static_cast<int>(Batch) + 1) << "batch " << Batch;
  }
}

TEST(DefaultJobs, AtLeastOne) {
  EXPECT_GE(DefaultJobs(), 1);
}

}  // namespace
}  // namespace orvchem::cli
