/*
 * A compile-time table that gives, for each fragment code a structure report counts, what that
 * code counts and one example molecule with its count. The array has FrgTypeCount slots, one row
 * per code in code order, and a longer list fails to compile. Readers walk it in order and take
 * each code's name and number from the row's Code field, not from the row's position.
 */
#pragma once
// What each bond-count and functional-group code of a structure report means, in words and
// with an example, for `orvchem groups` and the readable names of `info --json`.

#include <array>

#include "cstruct/fragments.h"

namespace orvchem::cli {

// One row of the table. Its strings are literals, so the whole table can be constexpr and the
// pointers stay valid for the life of the program.
struct GroupCode {
  // The printed name comes from FrgTypeName(Code), and the JSON ordinal is its integer value.
  FrgType Code;
  const char* Description;  // what is counted
  // Each example ends in ': N', the count this code gives for that molecule; for example, NSglBnd
  // on ethanol C-C-O gives 2.
  const char* Example;      // a molecule drawn without hydrogens, and its count
};

// One row per code, in the order of the codes.
inline constexpr std::array<GroupCode, FrgTypeCount> GroupCodes = {{
    {NSglBnd, "single bonds", "ethanol C-C-O: 2"},
    {NCCSgl, "carbon-carbon single bonds", "propane C-C-C: 2"},
    {NDblBnd, "double bonds", "acetone C-C(=O)-C: 1"},
    {NCCDbl, "carbon-carbon double bonds", "1,3-butadiene C=C-C=C: 2"},
    {NTrplBnd, "triple bonds", "acetonitrile C-C#N: 1"},
    {NCCTrpl, "carbon-carbon triple bonds", "propyne C-C#C: 1"},
    {NAroBnd, "aromatic bonds (bond type 4)", "benzene with aromatic bonds: 6"},
    {NBranch, "branch atoms: atoms with more than two connections", "isobutane C-C(-C)-C: 1"},
    {XCnt, "chlorine and bromine atoms (not fluorine or iodine)", "dichloromethane Cl-C-Cl: 2"},
    {COOH, "carboxylic acid groups: C(=O)-O with the O on nothing else", "acetic acid: 1"},
    {COO, "ester groups: C(=O)-O with the O bonded on", "methyl acetate: 1"},
    {NO2, "nitro groups: N(=O)=O, or N+(=O)-O", "nitromethane: 1"},
    {AnyCO, "carbonyl carbons: C=O on a carbon with at most three connections", "acetone: 1"},
    {AroCl, "chlorine on an atom with an aromatic bond", "chlorobenzene with aromatic bonds: 1"},
    {AroBr, "bromine on an atom with an aromatic bond", "bromobenzene with aromatic bonds: 1"},
    {AnyOH, "hydroxyl oxygens: O with one single bond and nothing else", "ethanol C-C-O: 1"},
    {PhOH, "phenolic OH: hydroxyl on a carbon with an aromatic bond",
     "phenol with aromatic bonds: 1"},
    {NH2, "primary amino groups: N with one single bond, not on N and not on C=O",
     "ethylamine C-C-N: 1"},
    {NHR, "secondary amino groups: N with two single bonds, not on N or C=O", "diethylamine: 1"},
    {NR2, "tertiary amino groups: N with three single bonds, not on N or C=O", "triethylamine: 1"},
    {NCON, "urea carbons: C(=O) with two singly bonded N", "urea N-C(=O)-N: 1"},
    {CN, "nitrile carbons: C#N on a carbon with two connections", "acetonitrile C-C#N: 1"},
    {CONR2, "amide carbons: C(=O) with one singly bonded N", "acetamide C-C(=O)-N: 1"},
    {CHO, "aldehyde carbons: C=O on a carbon with at most two connections",
     "acetaldehyde C-C=O: 1"},
    {COX, "acyl halides: C=O carbon bearing Cl, Br or I", "acetyl chloride C-C(=O)-Cl: 1"},
    {AnySO, "S=O sulfur with at most three connections", "dimethyl sulfoxide C-S(=O)-C: 1"},
    {OCH3, "methoxy groups: O with two connections, one a carbon with no other",
     "dimethyl ether C-O-C: 1"},
    {NO, "nitroso nitrogens: N=O on a nitrogen with two connections", "nitrosomethane C-N=O: 1"},
    {NNH2, "hydrazine NH2 ends: N-N with the outer N on nothing else", "methylhydrazine C-N-N: 1"},
}};

}  // namespace orvchem::cli
