/*
 * Looks up isotopes in a static table whose rows are grouped by atomic number. An index of each
 * element's first row, built on first use, turns an element into a span of its rows, and
 * FindIsotope searches that span by mass number.
 */
#include "cform/isotopes.h"

#include <algorithm>
#include <array>

#include "cdata/elements.h"

namespace orvchem {
namespace {

constexpr TIsotope Table[] = {
#include "isotope_table.inc"
};

// First and past-the-end rows of each element, found once.
struct ElementRows {
  std::array<std::size_t, kMaxAtomicNumber + 2> First{};
  ElementRows() {
    std::size_t Row = 0;
    // The index runs to kMaxAtomicNumber + 1 because First[Z+1] ends element Z. An element without
    // rows gets an empty span, since its first and next rows coincide; rows must be sorted by
    // atomic number.
    for (std::int32_t Z = 0; Z <= kMaxAtomicNumber + 1; ++Z) {
      while (Row < std::size(Table) && Table[Row].AtNum < Z) ++Row;
      First[static_cast<std::size_t>(Z)] = Row;
    }
  }
};

const ElementRows& Rows() {
  static const ElementRows R;
  return R;
}

}  // namespace

std::span<const TIsotope> IsotopesOf(std::int32_t AtNum) {
  if (AtNum < 1 || AtNum > kMaxAtomicNumber) return {};
  const auto& First = Rows().First;
  const std::size_t Begin = First[static_cast<std::size_t>(AtNum)];
  const std::size_t End = First[static_cast<std::size_t>(AtNum) + 1];
  return std::span<const TIsotope>(Table + Begin, End - Begin);
}

const TIsotope* FindIsotope(std::int32_t AtNum, std::int32_t MassNumber) {
  const std::span<const TIsotope> Isotopes = IsotopesOf(AtNum);
  const auto It = std::find_if(Isotopes.begin(), Isotopes.end(), [MassNumber](const TIsotope& I) {
    return I.MassNumber == MassNumber;
  });
  return It == Isotopes.end() ? nullptr : &*It;
}

}  // namespace orvchem
