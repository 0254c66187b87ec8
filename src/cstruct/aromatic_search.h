#pragma once
// The aromatic mode of the substructure search, beside the documented search
// (TCTab::SearchSubStruc), which stays as it is and keeps its trace.
//
// Bonds compare by class: a bond that the perception finds aromatic (cstruct/aromaticity.h)
// or that is stored as type 4 is aromatic and matches any aromatic bond, whatever its
// Kekule order; every other bond matches a bond of the same order, and never an aromatic
// one. So a benzene query finds every benzene ring, in either Kekule form or stored
// aromatic, and not cyclohexane or cyclohexadiene.
//
// The match is a complete one-to-one mapping of the query's atoms onto structure atoms
// (the query's connected parts anywhere in the structure), found by backtracking along the
// query's bonds; every query bond, ring closures included, must have its counterpart.
// Atoms compare by element, by the ring/chain attribute bits as they stand (a query atom's
// bits must all be set in its partner; call CalcAttributes on both to use them), by bond
// count (the partner has at least as many) and, where a query atom carries a charge, by
// charge. Hydrogens are matched only as the atoms a table holds: a query's implicit
// hydrogens ask for nothing, which is why counts can differ from a SMARTS search.

#include "cstruct/aromaticity.h"
#include "cstruct/ctab.h"

namespace orvchem {

// True when Query occurs in Structure; MatchedAtoms then marks the structure atoms of the
// match found (all 0 otherwise). The perceptions are those of the two tables.
bool SearchSubStrucAromatic(const TCTab& Structure, const TAromaticity& StructureAromaticity,
                            const TCTab& Query, const TAromaticity& QueryAromaticity,
                            AtFlagType& MatchedAtoms);
// The same, perceiving the structure's aromaticity only once its element counts can hold
// the query (the cheap test that rejects most structures of a screen).
bool SearchSubStrucAromatic(const TCTab& Structure, const TCTab& Query,
                            const TAromaticity& QueryAromaticity, AtFlagType& MatchedAtoms);

}  // namespace orvchem
