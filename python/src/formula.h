#pragma once
// The Python Formula: a formula record and an ionic charge, with the formula component and
// the mass routines doing the work.

#include <cstdint>
#include <memory>

#include "bindings.h"
#include "cform/formularec.h"
#include "cform/molform.h"

namespace orvchem::python {

struct Formula {
  TFormulaRec Rec;
  std::int32_t Charge = 0;
};

// A formula component holding the record, hidden so that changes do not repaint it.
std::unique_ptr<TMolForm> ComponentOf(const TFormulaRec& Rec);

// Lower bounds by upper-bound position (no Low: every count may go down to 0); ValueError
// naming the entry that has no place.
TFormulaRec LowerBoundsOf(const Formula& High, const Formula* Low);

}  // namespace orvchem::python
