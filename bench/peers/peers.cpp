// The in-process jobs of the peers benchmark: the same SD file read and worked on by orvchem,
// RDKit and Open Babel in one process. Each job prints one line per toolkit,
//   job <TAB> toolkit <TAB> CPU microseconds per record <TAB> result count <TAB> what it did
// and bench/peers/run.sh turns the lines into the table. CPU time of this thread is measured,
// not wall time, so that other work on the machine changes the figures less.
//
//   peers SAMPLE.sdf QUERY_DIR

#include <time.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cform/formularec.h"
#include "chemgrph/chemgraph.h"
#include "cstruct/ctab.h"
#include "cstruct/structfile.h"
#include "framework/bitmap.h"
#include "framework/textfile.h"

#ifdef ORV_PEERS_RDKIT
#include <GraphMol/Descriptors/MolDescriptors.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/GraphMol.h>
#include <GraphMol/MolDraw2D/MolDraw2DCairo.h>
#include <GraphMol/MolDraw2D/MolDraw2DSVG.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/Substruct/SubstructMatch.h>
#endif
#ifdef ORV_PEERS_OPENBABEL
#include <openbabel/atom.h>
#include <openbabel/mol.h>
#include <openbabel/obconversion.h>
#include <openbabel/obiter.h>
#include <openbabel/parsmart.h>
#endif

namespace {

// CPU time used by the calling thread, in seconds. Only differences between two calls are used.
double ThreadSeconds() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

// Runs Job (at least once, more while under a fifth of a second unless Once) and prints its
// line; Job returns the result count of one run. Once: the toolkit keeps what the first run
// perceived, so that only the first run does the work.
void Measure(const std::string& JobName, const std::string& Toolkit, std::size_t Records,
             const std::string& What, const std::function<long(void)>& Job, bool Once = false) {
  // Count keeps the last run's result, which is what gets printed. The time is the mean over all
  // runs: 0.21 s over 3 runs of 1,000 records prints 70.000 microseconds.
  long Count = 0;
  int Runs = 0;
  const double Start = ThreadSeconds();
  double Spent = 0;
  do {
    Count = Job();
    ++Runs;
    Spent = ThreadSeconds() - Start;
  } while (!Once && Spent < 0.2 && Runs < 50);
  const double PerRecord = Spent / Runs / static_cast<double>(Records) * 1e6;
  std::printf("%s\t%s\t%.3f\t%ld\t%s\n", JobName.c_str(), Toolkit.c_str(), PerRecord, Count,
              What.c_str());
  // When stdout is a pipe it is fully buffered, so the flush passes each line on as soon as its
  // job ends rather than at exit.
  std::fflush(stdout);
}

// Reads the whole file with its bytes unchanged, so every toolkit parses the same text from memory
// and no timed job reads the disk.
std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// The five queries: molfiles for orvchem, the same structures as SMARTS for the peers.
struct Query {
  const char* Molfile;
  const char* Smarts;
};
// The substructure jobs count these five entries as N * 5 pairs.
const Query Queries[] = {{"query_benzene.mol", "c1ccccc1"},
                         {"query_carboxylic_acid.mol", "C(=O)O"},
                         {"query_cyclohexane.mol", "C1CCCCC1"},
                         {"query_chlorobenzene.mol", "Clc1ccccc1"},
                         {"query_amide.mol", "O=CN"}};

// The untimed first read fills Mols, and every later job works on it, so the read must come first.
void RunOrvchem(const std::string& Text, const std::string& QueryDir) {
  using namespace orvchem;
  std::vector<std::unique_ptr<TCTab>> Mols;
  std::size_t Records = 0;
  // Each call parses every record from a fresh reader over the text. With Keep, parsed tables are
  // copied into Mols. The timed read job calls it without Keep, so those passes neither copy nor
  // grow the vector.
  auto ReadEach = [&](bool Keep) {
    TextFile In = TextFile::FromString(Text);
    TProps Props;
    long Read = 0;
    TCTab Tab(nullptr);
    while (!In.Eof()) {
      // A record that fails to parse is neither counted nor kept.
      if (!Tab.ReadFromMDLSDFile(In, Props)) continue;
      ++Read;
      if (Keep) {
        Mols.push_back(std::make_unique<TCTab>(nullptr));
        // Tab is reused for the next record, so each kept record is copied into its own table.
        Mols.back()->CopyFrom(&Tab);
      }
    }
    return Read;
  };
  Records = static_cast<std::size_t>(ReadEach(true));
  // Every counted record was also kept, so N equals Records here.
  const std::size_t N = Mols.size();
  Measure("read SD file", "orvchem", Records, "tables from the text in memory, nothing perceived",
          [&] { return ReadEach(false); });
  Measure("hydrogens + formula + weight", "orvchem", N,
          "missing hydrogens, formula text, average weight of each parsed table", [&] {
            // A molecule counts only when all three results are usable. Folding them into the
            // condition keeps each call's result in use.
            long Formulas = 0;
            for (const auto& M : Mols) {
              TFormulaRec F;
              const int H = M->CalcMissingH();
              const double Weight = M->CalcChemMolWeight();
              if (M->CalcMolecularFormula(F) && !FormulaRecAsString(F, 0).empty() && H >= 0 &&
                  Weight >= 0)
                ++Formulas;
            }
            return Formulas;
          });
  Measure("ring set", "orvchem", N, "FindSSSR; count = rings found", [&] {
    long Rings = 0;
    // One list serves every molecule, and the count is the sum of FindSSSR's results.
    RingListType List;
    for (const auto& M : Mols) Rings += M->FindSSSR(List);
    return Rings;
  });
  std::vector<std::unique_ptr<TCTab>> QueryTabs;
  // The query tables are read once, outside any timed job.
  for (const Query& Q : Queries) {
    QueryTabs.push_back(std::make_unique<TCTab>(nullptr));
    TextFile In = TextFile::OpenRead(QueryDir + "/" + Q.Molfile);
    QueryTabs.back()->ReadFromMDLMolFile(In);
  }
  // Each of the N molecules meets each of the five queries, so time is reported per molecule-query
  // pair: 1,000 molecules give 5,000.
  Measure("substructure, 5 queries", "orvchem", N * 5,
          "SearchSubStruc without bond comparison (Kekule queries), no trace; count = hits", [&] {
            long Hits = 0;
            AtFlagType Marks{};
            // No trace, as `search` without --trace (the three-argument form appends every
            // step to substrct.txt).
            for (const auto& Q : QueryTabs)
              for (const auto& M : Mols) Hits += M->SearchSubStruc(Q.get(), Marks, false, nullptr);
            return Hits;
          });
  // The drawing jobs take at most the first 500 molecules.
  const std::size_t NDraw = std::min<std::size_t>(N, 500);
  auto Graph = std::make_unique<TChemGraph>(nullptr);
  // Painting stays suppressed while the structure is replaced.
  Graph->SetSuppressPaint(true);
  Graph->SetColorBakG(clWhite);
  Graph->SetDispMode(dmHeteroOnly);
  Measure("depiction PNG 300x200", "orvchem", NDraw, "first 500 records: repaint, PNG in memory",
          [&] {
            long Bytes = 0;
            for (std::size_t I = 0; I < NDraw; ++I) {
              Graph->Structure->CopyFrom(Mols[I].get());
              // The off-on toggle is the repaint step, as in the drawing benchmark, before the
              // image is saved.
              Graph->SetSuppressPaint(false);
              Graph->SetSuppressPaint(true);
              // Adds one per non-empty PNG, not its size, so the count is the number of files
              // made.
              Bytes += static_cast<long>(Graph->Image()->SaveToPNG().size() > 0);
            }
            return Bytes;
          });
  Measure("depiction SVG 300x200", "orvchem", NDraw, "first 500 records: SVG in memory", [&] {
    long Made = 0;
    for (std::size_t I = 0; I < NDraw; ++I) {
      Graph->Structure->CopyFrom(Mols[I].get());
      TDrawing Drawing(TDrawingFormat::dfSVG, 300, 200);
      TCanvas* C = Drawing.Canvas();
      C->Brush()->SetColor(clWhite);
      C->FillRect(Rect(0, 0, 300, 200));
      // Leaves an 8-pixel margin on each side of the 300 x 200 canvas. The 30 goes where the
      // drawing benchmark passes the graph's MaxBondLeng().
      Graph->ShowMoleculeInABox(C, dmHeteroOnly, 8, 8, 292, 192, 30);
      Made += static_cast<long>(Drawing.Finish().size() > 0);
    }
    return Made;
  });
}

#ifdef ORV_PEERS_RDKIT
// Runs the same five jobs with RDKit: one untimed read keeps the molecules, and the later jobs use
// them.
void RunRDKit(const std::string& Text) {
  std::vector<std::unique_ptr<RDKit::ROMol>> Mols;
  std::size_t Records = 0;
  auto ReadEach = [&](bool Keep) {
    std::istringstream In(Text);
    // The stream lives on this stack frame, so the supplier must not take ownership of it. The
    // next two flags ask for sanitising and hydrogen removal.
    RDKit::ForwardSDMolSupplier Supplier(&In, false, true, true);
    long Read = 0;
    while (!Supplier.atEnd()) {
      std::unique_ptr<RDKit::ROMol> M(Supplier.next());
      // A record RDKit cannot parse or sanitise comes back null and is skipped without being
      // counted.
      if (!M) continue;
      ++Read;
      if (Keep) Mols.push_back(std::move(M));
    }
    return Read;
  };
  Records = static_cast<std::size_t>(ReadEach(true));
  const std::size_t N = Mols.size();
  Measure("read SD file", "RDKit", Records, "ForwardSDMolSupplier, sanitised (aromaticity, rings)",
          [&] { return ReadEach(false); });
  Measure("hydrogens + formula + weight", "RDKit", N,
          "getTotalNumHs per atom, calcMolFormula, calcAMW of each sanitised molecule", [&] {
            long Formulas = 0;
            for (const auto& M : Mols) {
              int H = 0;
              for (const RDKit::Atom* A : M->atoms()) H += static_cast<int>(A->getTotalNumHs());
              const double Weight = RDKit::Descriptors::calcAMW(*M);
              if (!RDKit::Descriptors::calcMolFormula(*M).empty() && H >= 0 && Weight >= 0)
                ++Formulas;
            }
            return Formulas;
          });
  // Sanitising already perceived the rings, and findSSSR answers from them: the ring data is
  // reset so that each run perceives them (symmetrized, as sanitising leaves them).
  Measure("ring set", "RDKit", N,
          "ring data reset, MolOps::symmetrizeSSSR perceives it again; count = rings found", [&] {
            long Rings = 0;
            for (const auto& M : Mols) {
              std::vector<std::vector<int>> List;
              M->getRingInfo()->reset();
              Rings += RDKit::MolOps::symmetrizeSSSR(*M, List);
            }
            return Rings;
          });
  std::vector<std::unique_ptr<RDKit::ROMol>> QueryMols;
  // Each SMARTS is parsed once, outside timing.
  for (const Query& Q : Queries) QueryMols.emplace_back(RDKit::SmartsToMol(Q.Smarts));
  Measure("substructure, 5 queries", "RDKit", N * 5,
          "SubstructMatch with SMARTS on aromatic molecules; count = hits", [&] {
            long Hits = 0;
            RDKit::MatchVectType Match;
            for (const auto& Q : QueryMols)
              for (const auto& M : Mols) Hits += RDKit::SubstructMatch(*M, *Q, Match);
            return Hits;
          });
  const std::size_t NDraw = std::min<std::size_t>(N, 500);
  Measure("depiction PNG 300x200", "RDKit", NDraw, "first 500 records: MolDraw2DCairo, PNG text",
          [&] {
            long Made = 0;
            for (std::size_t I = 0; I < NDraw; ++I) {
              // Each drawer draws one molecule and is then finished, so a fresh one is made per
              // molecule.
              RDKit::MolDraw2DCairo Drawer(300, 200);
              Drawer.drawMolecule(*Mols[I]);
              Drawer.finishDrawing();
              Made += static_cast<long>(Drawer.getDrawingText().size() > 0);
            }
            return Made;
          });
  Measure("depiction SVG 300x200", "RDKit", NDraw, "first 500 records: MolDraw2DSVG", [&] {
    long Made = 0;
    for (std::size_t I = 0; I < NDraw; ++I) {
      RDKit::MolDraw2DSVG Drawer(300, 200);
      Drawer.drawMolecule(*Mols[I]);
      Drawer.finishDrawing();
      Made += static_cast<long>(Drawer.getDrawingText().size() > 0);
    }
    return Made;
  });
}
#endif

#ifdef ORV_PEERS_OPENBABEL
// Runs the Open Babel jobs. There are no drawing jobs here, so only four lines are printed for
// this toolkit.
void RunOpenBabel(const std::string& Text) {
  std::vector<std::unique_ptr<OpenBabel::OBMol>> Mols;
  auto ReadEach = [&](bool Keep) {
    std::istringstream In(Text);
    // Each pass gets a fresh conversion, which reads its own stream from the start.
    OpenBabel::OBConversion Conv(&In);
    Conv.SetInFormat("sdf");
    long Read = 0;
    for (;;) {
      // A new molecule is made each time, because kept ones are moved into Mols.
      auto M = std::make_unique<OpenBabel::OBMol>();
      // Unlike the other readers, this loop ends at the first record Read rejects, just as it ends
      // at the end of the text.
      if (!Conv.Read(M.get())) break;
      ++Read;
      if (Keep) Mols.push_back(std::move(M));
    }
    return Read;
  };
  const std::size_t Records = static_cast<std::size_t>(ReadEach(true));
  const std::size_t N = Mols.size();
  Measure("read SD file", "Open Babel", Records, "OBConversion::Read, perceives on demand",
          [&] { return ReadEach(false); });
  // Once is set, so the printed time is that of a single run, first use included.
  Measure(
      "hydrogens + formula + weight", "Open Babel", N,
      "GetImplicitHCount per atom, GetFormula, GetMolWt of each molecule",
      [&] {
        long Formulas = 0;
        for (const auto& M : Mols) {
          int H = 0;
          FOR_ATOMS_OF_MOL(A, *M) H += static_cast<int>(A->GetImplicitHCount());
          const double Weight = M->GetMolWt();
          if (!M->GetFormula().empty() && H >= 0 && Weight >= 0) ++Formulas;
        }
        return Formulas;
      },
      true);
  // The reader already perceived the ring set (for stereo), and GetSSSR answers from it: the
  // flag is cleared so that each run perceives it.
  Measure("ring set", "Open Babel", N, "SSSR flag cleared, GetSSSR perceives it again", [&] {
    long Rings = 0;
    for (const auto& M : Mols) {
      M->UnsetFlag(OB_SSSR_MOL);
      Rings += static_cast<long>(M->GetSSSR().size());
    }
    return Rings;
  });
  std::vector<std::unique_ptr<OpenBabel::OBSmartsPattern>> Patterns;
  for (const Query& Q : Queries) {
    Patterns.push_back(std::make_unique<OpenBabel::OBSmartsPattern>());
    Patterns.back()->Init(Q.Smarts);
  }
  Measure("substructure, 5 queries", "Open Babel", N * 5,
          "OBSmartsPattern::Match (single match) on aromatic molecules; count = hits", [&] {
            long Hits = 0;
            for (const auto& P : Patterns)
              for (const auto& M : Mols) Hits += P->Match(*M, true);
            return Hits;
          });
  // Depiction in process crashes in Open Babel 3.1.1's PNG writer; obabel draws the grid job.
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // Expects exactly two arguments, and exits with status 2 otherwise.
  if (argc != 3) {
    std::cerr << "usage: peers SAMPLE.sdf QUERY_DIR\n";
    return 2;
  }
  // The file is read once and the same text goes to each toolkit in turn. RDKit and Open Babel run
  // only when their macros build them in.
  const std::string Text = ReadAll(argv[1]);
  RunOrvchem(Text, argv[2]);
#ifdef ORV_PEERS_RDKIT
  RunRDKit(Text);
#endif
#ifdef ORV_PEERS_OPENBABEL
  RunOpenBabel(Text);
#endif
  return 0;
}
