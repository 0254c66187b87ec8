#pragma once
// Kekule forms for aromatic (type 4) bonds.
//
// A structure file may store a ring as aromatic bonds without saying which atom of it
// carries a hydrogen (indole's nitrogen, imidazole's NH). The classic hydrogen count takes
// each aromatic bond as one bond plus one for the ring, which is right for every carbon and
// for pyridine's nitrogen but leaves a pyrrole-type nitrogen without its hydrogen. A Kekule
// form decides it: every aromatic bond becomes single or double so that each atom's
// valence is met.
//
// The form is a matching in the graph of the aromatic bonds (a double bond pairs two
// atoms), found by augmenting paths (Edmonds' blossom algorithm, as the graph may hold odd
// rings: azulene, fused five-membered rings). Each atom of aromatic bonds is one of:
//   - must pair: a neutral carbon (or silicon), a charged nitrogen, oxygen or sulfur, any
//     atom with room for one more bond that cannot hold the ring's electrons as a lone pair
//     or an empty orbital;
//   - may pair: a neutral nitrogen or phosphorus with room for one more bond (pyridine or
//     pyrrole type; left unpaired it carries a hydrogen), a charged carbon (the
//     cyclopentadienyl anion, the tropylium cation) and boron;
//   - cannot pair: no room left (furan's oxygen, N-methylpyrrole's nitrogen, a substituted
//     carbon with an exocyclic double bond).
// The form pairs every must-pair atom and, among such forms, as many atoms as possible: a
// may-pair atom stays unpaired only where no form pairs it (pyrimidine: both nitrogens
// pyridine type; indole: the nitrogen pyrrole type; imidazole: one of each). Porphyrins
// written with aromatic bonds and no hydrogens are the known exception: the most double
// bonds leave all four nitrogens without hydrogen.
//
// Where no form pairs every must-pair atom (a five-membered ring of five carbons without a
// charge, an aromatic bond to a saturated atom), the structure has no Kekule form.

#include <cstdint>

#include "cstruct/ctab.h"
#include "support/onebased.h"

namespace orvchem {

struct TKekuleForm {
  bool HasAromaticBonds = false;  // the table holds type 4 bonds
  bool Ok = true;                 // every must-pair atom got its double bond
  int FailedAtom = 0;             // when not Ok, one must-pair atom left without it
  // Bond order of each connection place: the stored type, with 1 or 2 in place of each
  // aromatic bond (1 for every aromatic bond when there is no form).
  OneBased<BondListType, MaxAtoms> Orders;
  // Hydrogens the form gives each atom beyond the classic count (CTElem::KekuleH).
  OneBased<std::uint8_t, MaxAtoms> AddedH;
};

// The Kekule form of the table's aromatic bonds. Reads the table only.
TKekuleForm AssignKekule(const TCTab& Tab);

// Stores the form's added hydrogens in the table (CTElem::KekuleH); false, storing nothing,
// when the table's aromatic bonds have no Kekule form, with FailedAtom naming an atom that
// could not get its double bond. A table without aromatic bonds is left as it is.
bool ApplyKekuleHydrogens(TCTab& Tab, int& FailedAtom);

// Valence electrons of an element (main groups; 2 for the transition metals).
int OuterElectrons(std::uint8_t AtNum);

// The bonds (hydrogens included) an atom of the main groups forms with its charge: carbon 4,
// its ions 3; nitrogen 3, N+ 4, N- 2; oxygen 2, O+ 3; boron 3, B- 4. 0 for elements without
// a standard valence.
int BondingValence(std::uint8_t AtNum, int Charge);

}  // namespace orvchem
