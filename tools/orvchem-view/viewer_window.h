#pragma once
// The viewer's main window: a record list that filters as one types, navigation, the
// structure and formula components, the record's data items, display options, relax with
// undo, export, and a status bar.

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "chemgrph/chemgraph.h"
#include "formula_view.h"
#include "record_index.h"
#include "structure_view.h"

namespace orvchem::view {

struct ViewerOptions {
  std::string Path;  // the file to open, or empty
  int Record = 1;    // the record shown first
  TCGDispMode Mode = dmHeteroOnly;
  // The component's picture style (smooth lines, halos behind highlighted atoms) or, when
  // false, its own classic look.
  bool Picture = true;
  // Longest mean bond in pixels (the component's MaxBondLeng); larger than the component's
  // own default, which leaves a small molecule a speck in a large window.
  int MaxBond = 60;
  int Width = 1100;
  int Height = 720;
  // Print each shown record and its atoms' positions in the window to stdout, for tests
  // that drive the window from outside.
  bool Report = false;
};

class ViewerWindow {
 public:
  ViewerWindow(GtkApplication* App, const ViewerOptions& Options);
  ~ViewerWindow();
  ViewerWindow(const ViewerWindow&) = delete;
  ViewerWindow& operator=(const ViewerWindow&) = delete;

  void Open(const std::string& Path);
  void ShowRecord(int Number);

 private:
  GtkWidget* BuildToolbar();     // file and record navigation
  GtkWidget* BuildOptionsBar();  // display options and relax
  GtkWidget* BuildRecordList();
  GtkWidget* BuildSidePanel();
  void AddShortcuts();
  void ConnectDrop();

  void Step(int By);
  bool PollIndex();
  void UpdateTitle();
  void ShowDetails(int Number, const std::string& Problem,
                   const std::vector<std::pair<std::string, std::string>>& Items);
  void SelectInList(int Number);
  void Relax();
  void UndoRelax();
  void ChooseFile();
  void ChooseExport();
  void SetStatus(const std::string& Text);
  void ReportRecord();

  ViewerOptions FOptions;
  GtkWidget* FWindow;
  GtkWidget* FRecordSpin = nullptr;
  GtkWidget* FCountLabel = nullptr;
  GtkWidget* FProgress = nullptr;
  GtkWidget* FStatus = nullptr;
  GtkWidget* FList = nullptr;
  GtkWidget* FSearch = nullptr;
  GtkWidget* FNameLabel = nullptr;
  GtkWidget* FCasLabel = nullptr;
  GtkWidget* FItems = nullptr;  // text view
  GtkWidget* FSeedSpin = nullptr;
  GtkWidget* FUndoButton = nullptr;
  GtkStringList* FNames = nullptr;
  GtkSingleSelection* FSelection = nullptr;
  GtkStringFilter* FFilter = nullptr;

  StructureView FStructure;
  FormulaView FFormula;
  std::unique_ptr<RecordIndex> FIndex;
  int FShown = 0;          // the record on screen, 0 for none
  std::string FShownName;  // its name: the table's, or the first line of a refused record
  int FWanted = 0;         // a record asked for before the index reached it
  int FNamesListed = 0;    // names moved into the list so far
  guint FPollTimer = 0;
  guint FScrollIdle = 0;
  guint FScrollTo = 0;    // the list row to scroll to when idle
  bool FSyncing = false;  // selection or spin changes made by the window itself
  bool FReportPending = false;
  std::vector<std::unique_ptr<TCTab>> FUndo;  // layouts before each relax
};

}  // namespace orvchem::view
