#pragma once
// The Python Formula: a formula record, with the formula component doing the work.

#include <memory>

#include "bindings.h"
#include "cform/formularec.h"
#include "cform/molform.h"

namespace orvchem::python {

struct Formula {
  TFormulaRec Rec;
};

// A formula component holding the record, hidden so that changes do not repaint it.
std::unique_ptr<TMolForm> ComponentOf(const TFormulaRec& Rec);
TFormulaRec RecordOf(const TMolForm& Form);

}  // namespace orvchem::python
