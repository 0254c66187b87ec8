// The ring and chain highlights of the draw command.

#include "highlight.h"

#include <cfloat>
#include <cmath>
#include <string_view>

#include "cli_util.h"

namespace orvchem::cli {

namespace {

// MarkAtom ORs this bit into an atom's visual attributes and keeps any bits already set.
constexpr std::uint8_t InverseLabel = 2;

// "X,Y" as two numbers that a molecule coordinate can hold.
bool ParsePoint(std::string_view Text, float& X, float& Y) {
  const std::size_t Comma = Text.find(',');
  double PX = 0, PY = 0;
  // The text splits at the first comma. A magnitude above FLT_MAX is rejected so that the float
  // casts below cannot overflow; for example, 1e39 parses as a double but fails here.
  if (Comma == std::string_view::npos || !ParseReal(Text.substr(0, Comma), PX) ||
      !ParseReal(Text.substr(Comma + 1), PY) || std::abs(PX) > FLT_MAX || std::abs(PY) > FLT_MAX)
    return false;
  X = static_cast<float>(PX);
  Y = static_cast<float>(PY);
  return true;
}

// What is wrong with one highlight option, or empty.
std::string CheckPoint(const char* Name, const std::string& Text, std::int32_t AtAtom) {
  float X = 0, Y = 0;
  // Empty text means the option was given bare, which is allowed only when --at-atom gives a
  // position. Whether that atom exists is checked later, against the structure, in ResolvePoint.
  if (Text.empty())
    return AtAtom > 0 ? std::string() : std::string(Name) + " needs a point X,Y or --at-atom N";
  if (!ParsePoint(Text, X, Y))
    return std::string(Name) + " must be X,Y in molecule coordinates, not " + Text;
  return {};
}

// The option's own point, or the position of the --at-atom atom.
bool ResolvePoint(const TCTab& Tab, const std::string& Text, std::int32_t AtAtom, float& X,
                  float& Y, std::string& Error) {
  if (!Text.empty()) {
    if (ParsePoint(Text, X, Y)) return true;
    Error = "not a point X,Y: " + Text;
    return false;
  }
  // Atoms are numbered from 1. For a structure with 12 atoms, --at-atom 13 fails with 'the
  // structure has 12 atoms'.
  if (AtAtom < 1 || AtAtom > Tab.NAtoms()) {
    Error = "--at-atom " + std::to_string(AtAtom) + ": the structure has " +
            std::to_string(Tab.NAtoms()) + " atoms";
    return false;
  }
  X = Tab.GetCoords(AtAtom, 1);
  Y = Tab.GetCoords(AtAtom, 2);
  return true;
}

// If a ring and a chain share an atom, it ends up with the chain colour, because ApplyHighlight
// marks the chain second.
void MarkAtom(TChemGraph& Graph, std::int32_t AtIx, TColor Color) {
  Graph.SetAtColor(AtIx, Color);
  Graph.SetVisAttrib(AtIx, Graph.GetVisAttrib(AtIx) | InverseLabel);
}

}  // namespace

void AddHighlightOptions(CLI::App* Cmd, HighlightOptions& Options) {
  // expected(0, 1) lets the option be given bare; the optional then holds empty text, which means
  // 'use the --at-atom position'.
  Cmd->add_option_function<std::string>(
         "--highlight-ring", [&Options](const std::string& V) { Options.Ring = V; },
         "colour the ring at X,Y (molecule coordinates, y downwards as drawn), or at the atom "
         "of --at-atom when given without a point")
      ->expected(0, 1);
  Cmd->add_option_function<std::string>(
         "--highlight-chain", [&Options](const std::string& V) { Options.Chain = V; },
         "colour the unbranched chain at X,Y, or at the atom of --at-atom")
      ->expected(0, 1);
  Cmd->add_option("--at-atom", Options.AtAtom,
                  "atom whose position a highlight given without X,Y takes");
}

std::string PlanHighlight(const HighlightOptions& Options, TCGDispMode& Mode,
                          std::vector<std::function<std::string(TChemGraph&)>>& Steps) {
  // An AtAtom of 0 means the option was not given. --at-atom without a highlight option is an
  // error, while neither option returns empty, adds no step and leaves Mode as it is.
  if (Options.AtAtom < 0) return "--at-atom must be 1 or more";
  if (!Options.Ring && !Options.Chain)
    return Options.AtAtom > 0 ? "--at-atom needs --highlight-ring or --highlight-chain" : "";
  // Both options go through CheckPoint by way of pointers to their optionals, and any option not
  // given is skipped. The message of the first bad one is returned.
  for (const auto& [Name, Text] : {std::pair{"--highlight-ring", &Options.Ring},
                                   std::pair{"--highlight-chain", &Options.Chain}}) {
    if (!*Text) continue;
    std::string Error = CheckPoint(Name, **Text, Options.AtAtom);
    if (!Error.empty()) return Error;
  }
  // Only these two modes are raised to dmAllAtoms; every other mode is kept.
  if (Mode == dmSkeleton || Mode == dmHeteroOnly) Mode = dmAllAtoms;
  // The step keeps its own copy of Options, so it stays valid after the caller's options are gone.
  // It returns ApplyHighlight's error text, which is empty on success.
  Steps.emplace_back([Options](TChemGraph& Graph) {
    std::string Error;
    ApplyHighlight(Graph, Options, Error);
    return Error;
  });
  return {};
}

bool ApplyHighlight(TChemGraph& Graph, const HighlightOptions& Options, std::string& Error) {
  const TCTab& Tab = *Graph.Structure;
  float X = 0, Y = 0;
  // The ring is coloured before the chain point is resolved, so a bad chain point returns false
  // with the ring already coloured.
  if (Options.Ring) {
    if (!ResolvePoint(Tab, *Options.Ring, Options.AtAtom, X, Y, Error)) return false;
    RingType Ring;
    Graph.FindRingNextToCursor(X, Y, Ring);
    // The ring's atom list is read from index 1 up to and including RingSize.
    for (int I = 1; I <= Ring.RingSize; ++I) MarkAtom(Graph, Ring.AtList[I], RingHighlight);
  }
  if (Options.Chain) {
    if (!ResolvePoint(Tab, *Options.Chain, Options.AtAtom, X, Y, Error)) return false;
    AtListType Chain;
    // The number of chain atoms is this call's return value, and the list is read from index 1 as
    // well.
    const int Count = Graph.FindChainNexttoCursor(X, Y, Chain);
    for (int I = 1; I <= Count; ++I) MarkAtom(Graph, Chain.AtList[I], ChainHighlight);
  }
  return true;
}

}  // namespace orvchem::cli
