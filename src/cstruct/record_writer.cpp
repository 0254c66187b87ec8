/*
 * Turns one table into the text of a record in the chosen layout by giving an in-memory text file
 * to the table's matching writer and returning its text. Only the SD layout adds data items and a
 * "$$$$" end line.
 */
#include "cstruct/record_writer.h"

#include "framework/textfile.h"

namespace orvchem {

// Items is read only for SDF, and Number only for MolConnX.
std::string RecordText(TWriteLayout Layout, const TCTab& Tab, const TDataItems& Items, int Number,
                       bool& Faithful) {
  TextFile Out = TextFile::InMemory();
  switch (Layout) {
    case TWriteLayout::Mol:
      Faithful = Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
      break;
    case TWriteLayout::SDF:
      Faithful = Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
      // Each item is written as a "> <Key>" line, then its value lines, then a blank line, in the
      // order of Items.
      for (const auto& [Key, Value] : Items) Out.Write("> <" + Key + ">\n" + Value + "\n\n");
      Out.Write("$$$$\n");
      break;
    case TWriteLayout::Contab:
      Faithful = Tab.WriteToClearTextFile(Out);
      break;
    case TWriteLayout::MDLCTab:
      Faithful = Tab.WriteToMDLCTabFile(Out);
      break;
    case TWriteLayout::MolConnX:
      Faithful = Tab.WriteToMolConnXFile(Number, Out);
      break;
  }
  Out.Flush();
  return Out.Text();
}

}  // namespace orvchem
