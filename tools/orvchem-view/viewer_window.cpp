/*
 * Builds the viewer's main window and drives it: toolbars, a filterable list of record names, the
 * structure view with its formula, name, CAS and data items, and a status line. Opening a file
 * creates a RecordIndex and a timer. On each tick, PollIndex moves newly found names into the
 * list, updates counts and progress, and shows a requested record once it is indexed. ShowRecord
 * is the single path to display a record. It loads the text, refreshes every panel and syncs the
 * spin button and list selection under FSyncing, so their change handlers do not re-enter it.
 */
#include "viewer_window.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "export_view.h"
#include "framework/random.h"
#include "record_load.h"

namespace orvchem::view {

namespace {

// Interval of the index poll in milliseconds; names found between ticks arrive as one batch.
constexpr guint PollMs = 100;
// The bond length of relax when the structure has no bonds to measure.
constexpr std::int32_t FallbackIdeal = 30;

// Order must follow the component's display mode values, because the selected index is cast
// straight to TCGDispMode and the mode value becomes the initial selection.
const char* const ModeNames[] = {"Skeleton", "Hetero atoms", "All atoms", "Atom numbers", nullptr};
// Order must match the Kinds table in the highlight handler: 0 ring, 1 chain, 2 atom. Entry 0
// matches the view's default highlight.
const char* const HighlightNames[] = {"Highlight ring", "Highlight chain", "Highlight atom only",
                                      nullptr};

// A lambda as a signal handler.
template <typename F>
GCallback Callback(F Func) {
  // Unary plus turns a captureless lambda into a plain function pointer before the cast. The
  // lambda's parameters must match the signal's, with the user data last, because GObject calls it
  // through that signature unchecked.
  return reinterpret_cast<GCallback>(+Func);
}

// The label takes a mnemonic, so an underscore marks its Alt key.
GtkWidget* Button(const char* Label, const char* Tip, GCallback Clicked, gpointer Data) {
  GtkWidget* B = gtk_button_new_with_mnemonic(Label);
  gtk_widget_set_tooltip_text(B, Tip);
  g_signal_connect(B, "clicked", Clicked, Data);
  return B;
}

GtkWidget* ToolRow() {
  GtkWidget* Bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  // Applies a 3-pixel margin on all four sides by looping over the four setter functions.
  for (auto Margin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end,
                      gtk_widget_set_margin_top, gtk_widget_set_margin_bottom})
    Margin(Bar, 3);
  return Bar;
}

// The record number at the start of a list entry ("12  name").
int EntryNumber(GObject* Item) {
  // atoi reads the leading digits of "12  name" and stops at the spaces, giving 12. A null item
  // gives 0, which callers treat as no record.
  const char* Text = Item != nullptr ? gtk_string_object_get_string(GTK_STRING_OBJECT(Item)) : "";
  return std::atoi(Text);
}

// Rounds each 0..1 channel to 0..255, so 0.5 gives 128; alpha is dropped.
TColor ToColor(const GdkRGBA& C) {
  return RGBColor(static_cast<int>(std::lround(C.red * 255)),
                  static_cast<int>(std::lround(C.green * 255)),
                  static_cast<int>(std::lround(C.blue * 255)));
}

// Opaque RGBA from the component's colour, each byte divided by 255.
GdkRGBA ToRGBA(TColor Color) {
  const std::uint32_t RGB = ColorToRGB(Color);
  return GdkRGBA{((RGB >> 16) & 0xFF) / 255.0f, ((RGB >> 8) & 0xFF) / 255.0f, (RGB & 0xFF) / 255.0f,
                 1.0f};
}

}  // namespace

ViewerWindow::ViewerWindow(GtkApplication* App, const ViewerOptions& Options)
    : FOptions(Options), FWindow(gtk_application_window_new(App)) {
  gtk_window_set_default_size(GTK_WINDOW(FWindow), Options.Width, Options.Height);
  gtk_window_set_title(GTK_WINDOW(FWindow), "orvchem-view");
  TChemGraph* Graph = FStructure.Graph();
  // Display settings go into the component before the options bar is built, because
  // BuildOptionsBar reads them back as its widgets' initial values.
  Graph->SetColorBakG(clWhite);
  Graph->SetDispMode(Options.Mode);
  Graph->SetPictureStyle(Options.Picture);
  Graph->SetMaxbondleng(Options.MaxBond);

  GtkWidget* Main = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_append(GTK_BOX(Main), BuildToolbar());
  gtk_box_append(GTK_BOX(Main), BuildOptionsBar());
  FProgress = gtk_progress_bar_new();
  gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(FProgress), TRUE);
  // Hidden until Open starts an index.
  gtk_widget_set_visible(FProgress, FALSE);
  gtk_box_append(GTK_BOX(Main), FProgress);

  GtkWidget* Paned = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_paned_set_start_child(GTK_PANED(Paned), BuildRecordList());
  // The record list keeps its 260-pixel width while the window resizes; the structure side takes
  // the change.
  gtk_paned_set_resize_start_child(GTK_PANED(Paned), FALSE);
  gtk_paned_set_end_child(GTK_PANED(Paned), BuildSidePanel());
  gtk_paned_set_position(GTK_PANED(Paned), 260);
  gtk_widget_set_vexpand(Paned, TRUE);
  gtk_box_append(GTK_BOX(Main), Paned);

  FStatus = gtk_label_new("Open a molfile or SD file (Ctrl+O), or drop one here.");
  gtk_label_set_xalign(GTK_LABEL(FStatus), 0);
  gtk_widget_set_margin_start(FStatus, 6);
  gtk_widget_set_margin_top(FStatus, 2);
  gtk_widget_set_margin_bottom(FStatus, 2);
  gtk_box_append(GTK_BOX(Main), FStatus);
  gtk_window_set_child(GTK_WINDOW(FWindow), Main);

  FStructure.OnStatus = [this](const std::string& Text) { SetStatus(Text); };
  // The report is printed only after the first paint that follows ShowRecord, because atom pixels
  // depend on the layout that paint produced.
  FStructure.OnDrawn = [this] {
    if (FReportPending) ReportRecord();
  };
  AddShortcuts();
  ConnectDrop();
  // The window owns this object: destroy deletes it, and the destructor then removes the timer and
  // idle sources that still hold this pointer.
  g_signal_connect_swapped(FWindow, "destroy", Callback([](ViewerWindow* W) { delete W; }), this);
  gtk_window_present(GTK_WINDOW(FWindow));
  if (!Options.Path.empty()) {
    // FWanted is set before Open, which only raises values below 1 to 1, so the requested record
    // is shown once the index reaches it.
    FWanted = Options.Record;
    Open(Options.Path);
  }
}

ViewerWindow::~ViewerWindow() {
  if (FPollTimer != 0) g_source_remove(FPollTimer);
  if (FScrollIdle != 0) g_source_remove(FScrollIdle);
  // Disconnects the selection handler and drops the reference taken in BuildRecordList.
  g_signal_handlers_disconnect_by_data(FSelection, this);
  g_object_unref(FSelection);
}

GtkWidget* ViewerWindow::BuildToolbar() {
  GtkWidget* Bar = ToolRow();
  gtk_box_append(GTK_BOX(Bar),
                 Button("_Open…", "Open a molfile or SD file (Ctrl+O)",
                        Callback([](GtkButton*, ViewerWindow* W) { W->ChooseFile(); }), this));
  gtk_box_append(GTK_BOX(Bar),
                 Button("_Export…", "Save the view as PNG, SVG or PDF (Ctrl+E)",
                        Callback([](GtkButton*, ViewerWindow* W) { W->ChooseExport(); }), this));
  gtk_box_append(GTK_BOX(Bar), gtk_separator_new(GTK_ORIENTATION_VERTICAL));
  gtk_box_append(GTK_BOX(Bar),
                 Button("|◀", "First record (Ctrl+Home)",
                        Callback([](GtkButton*, ViewerWindow* W) { W->ShowRecord(1); }), this));
  gtk_box_append(GTK_BOX(Bar),
                 Button("◀", "Previous record (Page Up)",
                        Callback([](GtkButton*, ViewerWindow* W) { W->Step(-1); }), this));
  // Range 1..1 until PollIndex widens it to the number of listed records.
  FRecordSpin = gtk_spin_button_new_with_range(1, 1, 1);
  gtk_widget_set_tooltip_text(FRecordSpin, "Record number: type one and press Enter");
  gtk_editable_set_width_chars(GTK_EDITABLE(FRecordSpin), 7);
  g_signal_connect(FRecordSpin, "value-changed", Callback([](GtkSpinButton* S, ViewerWindow* W) {
                     // Ignored while the code itself sets the value, so only user edits open a
                     // record.
                     if (!W->FSyncing) W->ShowRecord(gtk_spin_button_get_value_as_int(S));
                   }),
                   this);
  gtk_box_append(GTK_BOX(Bar), FRecordSpin);
  FCountLabel = gtk_label_new("of 0");
  gtk_box_append(GTK_BOX(Bar), FCountLabel);
  gtk_box_append(GTK_BOX(Bar),
                 Button("▶", "Next record (Page Down)",
                        Callback([](GtkButton*, ViewerWindow* W) { W->Step(1); }), this));
  gtk_box_append(GTK_BOX(Bar),
                 Button("▶|", "Last record (Ctrl+End)", Callback([](GtkButton*, ViewerWindow* W) {
                          // Count is read at click time, so during indexing this goes to the last
                          // record found so far.
                          if (W->FIndex) W->ShowRecord(W->FIndex->Count());
                        }),
                        this));
  return Bar;
}

GtkWidget* ViewerWindow::BuildOptionsBar() {
  GtkWidget* Bar = ToolRow();
  GtkWidget* Mode = gtk_drop_down_new_from_strings(ModeNames);
  gtk_widget_set_tooltip_text(Mode, "Which atoms are labelled");
  gtk_drop_down_set_selected(GTK_DROP_DOWN(Mode), FStructure.Graph()->DisplayMode());
  g_signal_connect(
      Mode, "notify::selected", Callback([](GtkDropDown* D, GParamSpec*, ViewerWindow* W) {
        W->FStructure.Graph()->SetDispMode(static_cast<TCGDispMode>(gtk_drop_down_get_selected(D)));
        W->FStructure.Refresh();
      }),
      this);
  gtk_box_append(GTK_BOX(Bar), Mode);

  GtkWidget* Highlight = gtk_drop_down_new_from_strings(HighlightNames);
  gtk_widget_set_tooltip_text(Highlight, "What the pointer colours besides the atom under it");
  g_signal_connect(Highlight, "notify::selected",
                   Callback([](GtkDropDown* D, GParamSpec*, ViewerWindow* W) {
                     static constexpr HighlightKind Kinds[] = {
                         HighlightKind::Ring, HighlightKind::Chain, HighlightKind::Atom};
                     // The modulo keeps any selected index inside the three-entry table.
                     W->FStructure.SetHighlight(Kinds[gtk_drop_down_get_selected(D) % 3]);
                   }),
                   this);
  gtk_box_append(GTK_BOX(Bar), Highlight);

  GtkWidget* Picture = gtk_check_button_new_with_mnemonic("_Picture style");
  gtk_widget_set_tooltip_text(
      Picture,
      "Smooth lines and soft halos; off shows the component's classic look, "
      "where highlights colour labels only");
  gtk_check_button_set_active(GTK_CHECK_BUTTON(Picture), FStructure.Graph()->PictureStyle());
  g_signal_connect(Picture, "toggled", Callback([](GtkCheckButton* B, ViewerWindow* W) {
                     W->FStructure.Graph()->SetPictureStyle(gtk_check_button_get_active(B));
                     W->FStructure.Refresh();
                   }),
                   this);
  gtk_box_append(GTK_BOX(Bar), Picture);

  const GdkRGBA Bkg = ToRGBA(FStructure.Graph()->ColorBkg());
  GtkWidget* BkgButton = gtk_color_button_new_with_rgba(&Bkg);
  gtk_widget_set_tooltip_text(BkgButton, "Background colour");
  g_signal_connect(BkgButton, "color-set", Callback([](GtkColorChooser* C, ViewerWindow* W) {
                     GdkRGBA RGBA;
                     gtk_color_chooser_get_rgba(C, &RGBA);
                     W->FStructure.Graph()->SetColorBakG(ToColor(RGBA));
                     W->FStructure.Refresh();
                   }),
                   this);
  gtk_box_append(GTK_BOX(Bar), BkgButton);
  const GdkRGBA Mol = ToRGBA(FStructure.Graph()->ColorStructure());
  GtkWidget* MolButton = gtk_color_button_new_with_rgba(&Mol);
  gtk_widget_set_tooltip_text(MolButton, "Structure colour");
  g_signal_connect(MolButton, "color-set", Callback([](GtkColorChooser* C, ViewerWindow* W) {
                     GdkRGBA RGBA;
                     gtk_color_chooser_get_rgba(C, &RGBA);
                     W->FStructure.Graph()->SetMolColor(ToColor(RGBA));
                     W->FStructure.Refresh();
                   }),
                   this);
  gtk_box_append(GTK_BOX(Bar), MolButton);
  gtk_box_append(GTK_BOX(Bar), gtk_label_new("bond"));
  // 0 to 500 pixels in steps of 5.
  GtkWidget* Bond = gtk_spin_button_new_with_range(0, 500, 5);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Bond), FStructure.Graph()->MaxBondLeng());
  gtk_widget_set_tooltip_text(Bond,
                              "Longest mean bond in pixels; 0 fits the structure to the area");
  g_signal_connect(Bond, "value-changed", Callback([](GtkSpinButton* S, ViewerWindow* W) {
                     W->FStructure.Graph()->SetMaxbondleng(gtk_spin_button_get_value_as_int(S));
                     W->FStructure.Refresh();
                   }),
                   this);
  gtk_box_append(GTK_BOX(Bar), Bond);
  gtk_box_append(GTK_BOX(Bar), gtk_separator_new(GTK_ORIENTATION_VERTICAL));

  gtk_box_append(
      GTK_BOX(Bar),
      Button("_Relax", "Tidy the layout with the shape optimiser, from the seed (Ctrl+R)",
             Callback([](GtkButton*, ViewerWindow* W) { W->Relax(); }), this));
  gtk_box_append(GTK_BOX(Bar), gtk_label_new("seed"));
  // The range covers every 32-bit unsigned value; Relax converts the value to uint32 for RandSeed.
  FSeedSpin = gtk_spin_button_new_with_range(0, 4294967295.0, 1);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(FSeedSpin), 1);
  gtk_widget_set_tooltip_text(FSeedSpin,
                              "Seed of the random moves: the same seed gives the same layout");
  gtk_box_append(GTK_BOX(Bar), FSeedSpin);
  FUndoButton = Button("_Undo", "Undo the last relax (Ctrl+Z)",
                       Callback([](GtkButton*, ViewerWindow* W) { W->UndoRelax(); }), this);
  // Enabled only while relax copies are stacked.
  gtk_widget_set_sensitive(FUndoButton, FALSE);
  gtk_box_append(GTK_BOX(Bar), FUndoButton);
  return Bar;
}

GtkWidget* ViewerWindow::BuildRecordList() {
  GtkWidget* Box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_widget_set_margin_start(Box, 4);
  FSearch = gtk_search_entry_new();
  gtk_widget_set_tooltip_text(FSearch, "Type to filter the records by name or number");
  gtk_box_append(GTK_BOX(Box), FSearch);

  FNames = gtk_string_list_new(nullptr);
  // Matches a case-insensitive substring of each entry's whole string, so typing a record number
  // filters too.
  FFilter =
      gtk_string_filter_new(gtk_property_expression_new(GTK_TYPE_STRING_OBJECT, nullptr, "string"));
  gtk_string_filter_set_match_mode(FFilter, GTK_STRING_FILTER_MATCH_MODE_SUBSTRING);
  gtk_string_filter_set_ignore_case(FFilter, TRUE);
  GtkFilterListModel* Filtered =
      gtk_filter_list_model_new(G_LIST_MODEL(FNames), GTK_FILTER(FFilter));
  // Filters in chunks so that a long list does not block the window while the search changes.
  gtk_filter_list_model_set_incremental(Filtered, TRUE);
  FSelection = gtk_single_selection_new(G_LIST_MODEL(Filtered));
  // Without autoselect the list never picks a row on its own, which would fire notify::selected
  // and open that record. Unselecting is allowed so that filtering can hide the shown record.
  gtk_single_selection_set_autoselect(FSelection, FALSE);
  gtk_single_selection_set_can_unselect(FSelection, TRUE);
  g_object_ref(FSelection);  // kept until the window object goes
  g_signal_connect(FSearch, "search-changed", Callback([](GtkSearchEntry* E, ViewerWindow* W) {
                     gtk_string_filter_set_search(W->FFilter,
                                                  gtk_editable_get_text(GTK_EDITABLE(E)));
                   }),
                   this);
  g_signal_connect(FSelection, "notify::selected",
                   Callback([](GtkSingleSelection* S, GParamSpec*, ViewerWindow* W) {
                     if (W->FSyncing) return;
                     // Opens the record named by the entry's leading number, not its position, so
                     // the choice is right under a filter as well.
                     const int N = EntryNumber(G_OBJECT(gtk_single_selection_get_selected_item(S)));
                     if (N > 0) W->ShowRecord(N);
                   }),
                   this);

  GtkListItemFactory* Factory = gtk_signal_list_item_factory_new();
  // One ellipsized label per row widget; bind only swaps its text as rows are recycled.
  g_signal_connect(Factory, "setup", Callback([](GtkSignalListItemFactory*, GtkListItem* Item) {
                     GtkWidget* Label = gtk_label_new("");
                     gtk_label_set_xalign(GTK_LABEL(Label), 0);
                     gtk_label_set_ellipsize(GTK_LABEL(Label), PANGO_ELLIPSIZE_END);
                     gtk_list_item_set_child(Item, Label);
                   }),
                   nullptr);
  g_signal_connect(Factory, "bind", Callback([](GtkSignalListItemFactory*, GtkListItem* Item) {
                     GtkStringObject* S = GTK_STRING_OBJECT(gtk_list_item_get_item(Item));
                     gtk_label_set_text(GTK_LABEL(gtk_list_item_get_child(Item)),
                                        gtk_string_object_get_string(S));
                   }),
                   nullptr);
  // The list view takes over the reference passed to it, so one is added here on top of the
  // window's own.
  FList = gtk_list_view_new(GTK_SELECTION_MODEL(g_object_ref(FSelection)), Factory);
  GtkWidget* Scroll = gtk_scrolled_window_new();
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(Scroll), FList);
  // Never scrolls sideways: long names are ellipsized instead.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(Scroll), GTK_POLICY_NEVER,
                                 GTK_POLICY_AUTOMATIC);
  gtk_widget_set_vexpand(Scroll, TRUE);
  gtk_box_append(GTK_BOX(Box), Scroll);
  return Box;
}

GtkWidget* ViewerWindow::BuildSidePanel() {
  GtkWidget* Box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_widget_set_margin_end(Box, 4);
  gtk_box_append(GTK_BOX(Box), FStructure.Widget());
  gtk_box_append(GTK_BOX(Box), FFormula.Widget());
  FNameLabel = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(FNameLabel), 0);
  gtk_label_set_selectable(GTK_LABEL(FNameLabel), TRUE);
  gtk_label_set_ellipsize(GTK_LABEL(FNameLabel), PANGO_ELLIPSIZE_END);
  gtk_box_append(GTK_BOX(Box), FNameLabel);
  FCasLabel = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(FCasLabel), 0);
  gtk_label_set_selectable(GTK_LABEL(FCasLabel), TRUE);
  gtk_box_append(GTK_BOX(Box), FCasLabel);
  FItems = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(FItems), FALSE);
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(FItems), TRUE);
  GtkWidget* Scroll = gtk_scrolled_window_new();
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(Scroll), FItems);
  gtk_widget_set_size_request(Scroll, -1, 150);
  gtk_box_append(GTK_BOX(Box), Scroll);
  return Box;
}

void ViewerWindow::AddShortcuts() {
  GtkEventController* Keys = gtk_shortcut_controller_new();
  // Capture phase: Page Up/Down step through records even while the list has the focus.
  gtk_event_controller_set_propagation_phase(Keys, GTK_PHASE_CAPTURE);
  // Each shortcut calls a plain function with this window as user data.
  const auto Add = [this, Keys](guint Key, GdkModifierType Mods, GtkShortcutFunc Func) {
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(Keys),
        gtk_shortcut_new(gtk_keyval_trigger_new(Key, Mods),
                         gtk_callback_action_new(Func, this, nullptr)));
  };
  Add(
      GDK_KEY_Page_Down, GdkModifierType(0), +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        static_cast<ViewerWindow*>(W)->Step(1);
        return TRUE;
      });
  Add(
      GDK_KEY_Page_Up, GdkModifierType(0), +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        static_cast<ViewerWindow*>(W)->Step(-1);
        return TRUE;
      });
  Add(
      GDK_KEY_Home, GDK_CONTROL_MASK, +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        static_cast<ViewerWindow*>(W)->ShowRecord(1);
        return TRUE;
      });
  Add(
      GDK_KEY_End, GDK_CONTROL_MASK, +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        auto* V = static_cast<ViewerWindow*>(W);
        if (V->FIndex) V->ShowRecord(V->FIndex->Count());
        return TRUE;
      });
  Add(
      GDK_KEY_o, GDK_CONTROL_MASK, +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        static_cast<ViewerWindow*>(W)->ChooseFile();
        return TRUE;
      });
  Add(
      GDK_KEY_e, GDK_CONTROL_MASK, +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        static_cast<ViewerWindow*>(W)->ChooseExport();
        return TRUE;
      });
  Add(
      GDK_KEY_r, GDK_CONTROL_MASK, +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        static_cast<ViewerWindow*>(W)->Relax();
        return TRUE;
      });
  Add(
      GDK_KEY_z, GDK_CONTROL_MASK, +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        static_cast<ViewerWindow*>(W)->UndoRelax();
        return TRUE;
      });
  Add(
      GDK_KEY_q, GDK_CONTROL_MASK, +[](GtkWidget*, GVariant*, gpointer W) -> gboolean {
        // Destroying the window triggers the destroy handler that deletes this object, so nothing
        // may touch members after this call.
        gtk_window_destroy(GTK_WINDOW(static_cast<ViewerWindow*>(W)->FWindow));
        return TRUE;
      });
  gtk_widget_add_controller(FWindow, Keys);
}

void ViewerWindow::ConnectDrop() {
  // Accepts files only; the path of the dropped file opens at its first record.
  GtkDropTarget* Drop = gtk_drop_target_new(G_TYPE_FILE, GDK_ACTION_COPY);
  g_signal_connect(Drop, "drop",
                   Callback([](GtkDropTarget*, const GValue* Value, double, double,
                               ViewerWindow* W) -> gboolean {
                     GFile* File = G_FILE(g_value_get_object(Value));
                     char* Path = File != nullptr ? g_file_get_path(File) : nullptr;
                     if (Path == nullptr) return FALSE;
                     W->FWanted = 1;
                     W->Open(Path);
                     g_free(Path);
                     return TRUE;
                   }),
                   this);
  gtk_widget_add_controller(FWindow, GTK_EVENT_CONTROLLER(Drop));
}

void ViewerWindow::Open(const std::string& Path) {
  // The old poll stops before its index is replaced, so no tick reads a destroyed index. Assigning
  // FIndex destroys the previous RecordIndex, which stops its thread.
  if (FPollTimer != 0) g_source_remove(FPollTimer);
  FIndex = std::make_unique<RecordIndex>(Path);
  FShown = 0;
  FNamesListed = 0;
  FUndo.clear();
  gtk_widget_set_sensitive(FUndoButton, FALSE);
  FSyncing = true;
  // Empties the list under FSyncing so that the selection change does not open a record.
  gtk_string_list_splice(FNames, 0, g_list_model_get_n_items(G_LIST_MODEL(FNames)), nullptr);
  FSyncing = false;
  // Default to the first record when no target was set.
  if (FWanted < 1) FWanted = 1;
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(FProgress), 0);
  gtk_progress_bar_set_text(GTK_PROGRESS_BAR(FProgress), ("indexing " + Path).c_str());
  gtk_widget_set_visible(FProgress, TRUE);
  // Shown until the first record replaces it.
  FStructure.SetMessage("Reading " + Path + " …");
  SetStatus("");
  FPollTimer = g_timeout_add(
      PollMs,
      +[](gpointer W) -> gboolean {
        // The timer ends as soon as PollIndex returns false.
        return static_cast<ViewerWindow*>(W)->PollIndex() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      },
      this);
  UpdateTitle();
}

bool ViewerWindow::PollIndex() {
  if (!FIndex) return false;
  // Progress is read first, so the names taken next are at least as recent as the Finished flag
  // seen here.
  const RecordIndex::ProgressInfo P = FIndex->Progress();
  std::vector<std::string> New;
  FIndex->TakeNewNames(New);
  if (!New.empty()) {
    std::vector<std::string> Entries;
    Entries.reserve(New.size());
    for (std::size_t I = 0; I < New.size(); ++I)
      Entries.push_back(std::to_string(FNamesListed + static_cast<int>(I) + 1) + "  " + New[I]);
    // Null-terminated array of pointers, as the splice call needs. Entries keeps the strings alive
    // until the splice has copied them.
    std::vector<const char*> Texts;
    Texts.reserve(Entries.size() + 1);
    for (const std::string& E : Entries) Texts.push_back(E.c_str());
    Texts.push_back(nullptr);
    FSyncing = true;
    // Appends at the end of the list without removing anything.
    gtk_string_list_splice(FNames, static_cast<guint>(FNamesListed), 0, Texts.data());
    FSyncing = false;
    FNamesListed += static_cast<int>(New.size());
  }
  // Uses the listed count rather than the index's, so the spin range and label match what the list
  // shows.
  const int Count = FNamesListed;
  FSyncing = true;
  // The maximum stays at least 1, because the range must not end below its start.
  gtk_spin_button_set_range(GTK_SPIN_BUTTON(FRecordSpin), 1, std::max(1, Count));
  FSyncing = false;
  const std::string Of = "of " + std::to_string(Count) + (P.Finished ? "" : "…");
  gtk_label_set_text(GTK_LABEL(FCountLabel), Of.c_str());
  // A wanted record is shown once the list reaches it, or when indexing ends, clamped to the last
  // record: asking for 500 of a 120-record file shows 120. With no records the target becomes 1,
  // and ShowRecord returns without effect since 1 exceeds the count.
  if (FWanted > 0 && (FWanted <= Count || P.Finished)) {
    const int Wanted = std::min(FWanted, std::max(Count, 1));
    FWanted = 0;
    ShowRecord(Wanted);
  }
  if (P.Total > 0) {
    gtk_progress_bar_set_fraction(
        GTK_PROGRESS_BAR(FProgress),
        std::min(1.0, static_cast<double>(P.Done) / static_cast<double>(P.Total)));
  }
  const std::string Text = "indexing " + FIndex->Path() + ": " + std::to_string(Count) + " records";
  gtk_progress_bar_set_text(GTK_PROGRESS_BAR(FProgress), Text.c_str());
  if (!P.Finished) return true;
  // Zeroed because returning false removes the source, so Open and the destructor must not remove
  // it again.
  FPollTimer = 0;
  gtk_widget_set_visible(FProgress, FALSE);
  // An error goes to the status line, and it replaces the drawing only when no record was found to
  // show instead.
  if (!P.Error.empty()) {
    SetStatus(P.Error);
    if (Count == 0) FStructure.SetMessage(P.Error);
  } else if (Count == 0) {
    FStructure.SetMessage(FIndex->Path() + " holds no records");
  }
  UpdateTitle();
  return false;
}

void ViewerWindow::Step(int By) {
  // Steps from the shown record and ignores targets outside the records indexed so far; nothing
  // happens before the first record is shown.
  if (!FIndex || FShown == 0) return;
  const int Target = FShown + By;
  if (Target >= 1 && Target <= FIndex->Count()) ShowRecord(Target);
}

void ViewerWindow::ShowRecord(int Number) {
  if (!FIndex || Number < 1) return;
  if (Number > FIndex->Count()) {
    // Not indexed yet: shown as soon as the index gets there.
    if (!FIndex->Progress().Finished) FWanted = Number;
    return;
  }
  std::string Text, Error;
  TChemGraph* Graph = FStructure.Graph();
  LoadedRecord R;
  // Paint is held back while the table is replaced, so no half-loaded structure is drawn.
  Graph->SetSuppressPaint(true);
  if (FIndex->RecordText(Number, Text, Error)) {
    // LoadRecord clears and refills the very table the component draws.
    R = LoadRecord(Text, *Graph->Structure);
  } else {
    // Text that cannot be read leaves an empty table, with the index's error as the problem.
    Graph->Structure->Clear();
    R.Problem = Error;
  }
  Graph->SetSuppressPaint(false);
  FShown = Number;
  // The name comes from the loaded table when the structure was read, else from the record's first
  // line.
  FShownName = R.Ok ? Graph->Structure->StrucName() : R.Name;
  // Relax copies belong to the previous structure, so a newly shown record discards them.
  FUndo.clear();
  gtk_widget_set_sensitive(FUndoButton, FALSE);
  FStructure.SetMessage(
      R.Ok ? "" : "Record " + std::to_string(Number) + " cannot be shown:\n" + R.Problem);
  // Runs after SetMessage to drop the old marks, measure the new bond length and queue the redraw.
  FStructure.StructureChanged();
  // Zero-initialised, so a record that failed shows an empty formula.
  TFormulaRec Formula{};
  if (R.Ok) Graph->Structure->CalcMolecularFormula(Formula);
  FFormula.Show(Formula);
  ShowDetails(Number, R.Problem, R.Items);
  // FSyncing keeps value-changed from calling ShowRecord again.
  FSyncing = true;
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(FRecordSpin), Number);
  FSyncing = false;
  SelectInList(Number);
  UpdateTitle();
  // Set last; OnDrawn prints the report after the paint that this record queued.
  FReportPending = FOptions.Report;
}

void ViewerWindow::ShowDetails(int Number, const std::string& Problem,
                               const std::vector<std::pair<std::string, std::string>>& Items) {
  TCTab* Tab = FStructure.Graph()->Structure;
  const std::string Name = FShownName.empty() ? "(no name)" : FShownName;
  gtk_label_set_text(GTK_LABEL(FNameLabel), ("Name: " + Name).c_str());
  // The CAS text is used only when the table holds a nonzero binary CAS number; otherwise a dash
  // is shown.
  const std::string Cas = Tab->BinCASNr() != 0 ? Tab->GetCASNr() : "—";
  gtk_label_set_text(GTK_LABEL(FCasLabel), ("CAS: " + Cas).c_str());
  std::string Text;
  // The problem comes first, then each item in SD form: "<key>", its value lines, and a blank
  // line.
  if (!Problem.empty()) Text += "Record " + std::to_string(Number) + ": " + Problem + "\n\n";
  for (const auto& [Key, Value] : Items) Text += "<" + Key + ">\n" + Value + "\n\n";
  if (Items.empty()) Text += "(no data items)";
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(FItems)), Text.c_str(), -1);
}

void ViewerWindow::SelectInList(int Number) {
  // Without a filter the list position is the record number less one.
  const char* Search = gtk_string_filter_get_search(FFilter);
  if (Search != nullptr && *Search != '\0') return;
  const guint Pos = static_cast<guint>(Number - 1);
  // The index can run ahead of the list, so a position not listed yet is skipped.
  if (Pos >= g_list_model_get_n_items(G_LIST_MODEL(FSelection))) return;
  FSyncing = true;
  gtk_single_selection_set_selected(FSelection, Pos);
  FSyncing = false;
  // The list scrolls once it has laid out rows it was just given.
  FScrollTo = Pos;
  // Only one idle callback is pending at a time; later calls just update FScrollTo, so the last
  // requested row wins.
  if (FScrollIdle == 0)
    FScrollIdle = g_idle_add(
        [](gpointer Self) -> gboolean {
          auto* W = static_cast<ViewerWindow*>(Self);
          W->FScrollIdle = 0;
          // "u" makes the parameter a guint: the row's position in the list.
          gtk_widget_activate_action(W->FList, "list.scroll-to-item", "u", W->FScrollTo);
          return G_SOURCE_REMOVE;
        },
        this);
}

void ViewerWindow::UpdateTitle() {
  std::string Title = "orvchem-view";
  // Full title only once a record is shown; with an index alone, only its path.
  if (FIndex && FShown > 0) {
    Title = (FShownName.empty() ? "(no name)" : FShownName) + " — record " +
            std::to_string(FShown) + " of " + std::to_string(FIndex->Count()) + " — " +
            FIndex->Path() + " — orvchem-view";
  } else if (FIndex) {
    Title = FIndex->Path() + " — orvchem-view";
  }
  gtk_window_set_title(GTK_WINDOW(FWindow), Title.c_str());
}

void ViewerWindow::Relax() {
  TChemGraph* Graph = FStructure.Graph();
  TCTab* Tab = Graph->Structure;
  // Nothing to relax in an empty table.
  if (Tab->NAtoms() == 0) return;
  // Each relax stacks a copy of the table as it was, so repeated relaxes undo one step at a time.
  auto Before = std::make_unique<TCTab>(nullptr);
  Before->CopyFrom(Tab);
  FUndo.push_back(std::move(Before));
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, CentX = 0, CentY = 0;
  const double Bond = Tab->CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY);
  // Rounds the value from CalcMolExtents to a whole ideal bond length; a result outside 1..1e9, or
  // NaN, falls back to 30. For example, 1.4 gives 1, and 0.4 gives 0, so 30 is used.
  const double Ideal = std::nearbyint(Bond);
  // Seeding just before the optimiser makes the same seed on the same structure give the same
  // layout.
  RandSeed(static_cast<std::uint32_t>(gtk_spin_button_get_value(GTK_SPIN_BUTTON(FSeedSpin))));
  Graph->SetSuppressPaint(true);
  Graph->OptimizeMolShape(Ideal >= 1 && Ideal < 1e9 ? static_cast<std::int32_t>(Ideal)
                                                    : FallbackIdeal);
  Graph->SetSuppressPaint(false);
  // The atoms moved, so the marks and bond length are refreshed and a redraw is queued.
  FStructure.StructureChanged();
  gtk_widget_set_sensitive(FUndoButton, TRUE);
  SetStatus("relaxed with seed " +
            std::to_string(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(FSeedSpin))) +
            "; Ctrl+Z undoes it");
}

void ViewerWindow::UndoRelax() {
  if (FUndo.empty()) return;
  TChemGraph* Graph = FStructure.Graph();
  Graph->SetSuppressPaint(true);
  // Restores the most recent copy, then pops it; the button stays enabled while older copies
  // remain.
  Graph->Structure->CopyFrom(FUndo.back().get());
  Graph->SetSuppressPaint(false);
  FUndo.pop_back();
  FStructure.StructureChanged();
  gtk_widget_set_sensitive(FUndoButton, !FUndo.empty());
  SetStatus("relax undone");
}

void ViewerWindow::ChooseFile() {
  GtkFileChooserNative* Chooser =
      gtk_file_chooser_native_new("Open a structure file", GTK_WINDOW(FWindow),
                                  GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
  GtkFileFilter* Filter = gtk_file_filter_new();
  gtk_file_filter_set_name(Filter, "Molfiles and SD files");
  // The gzip patterns are listed because the index unpacks gzip itself.
  for (const char* Pattern : {"*.mol", "*.sdf", "*.sd", "*.sdf.gz", "*.sd.gz", "*.mol.gz"})
    gtk_file_filter_add_pattern(Filter, Pattern);
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(Chooser), Filter);
  GtkFileFilter* All = gtk_file_filter_new();
  gtk_file_filter_set_name(All, "All files");
  gtk_file_filter_add_pattern(All, "*");
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(Chooser), All);
  g_signal_connect(Chooser, "response",
                   Callback([](GtkNativeDialog* D, int Response, ViewerWindow* W) {
                     if (Response == GTK_RESPONSE_ACCEPT) {
                       GFile* File = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(D));
                       char* Path = File != nullptr ? g_file_get_path(File) : nullptr;
                       if (Path != nullptr) {
                         W->FWanted = 1;
                         W->Open(Path);
                       }
                       g_free(Path);
                       if (File != nullptr) g_object_unref(File);
                     }
                     // The dialog is released after its single response, whichever button ended
                     // it.
                     g_object_unref(D);
                   }),
                   this);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(Chooser));
}

void ViewerWindow::ChooseExport() {
  // An empty table gives nothing to draw, so no dialog opens.
  if (FStructure.Graph()->Structure->NAtoms() == 0) {
    SetStatus("nothing to export");
    return;
  }
  GtkFileChooserNative* Chooser =
      gtk_file_chooser_native_new("Export the view (.png, .svg or .pdf)", GTK_WINDOW(FWindow),
                                  GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  // Suggests a name from the shown record's number, for example "record12.png".
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(Chooser),
                                    ("record" + std::to_string(FShown) + ".png").c_str());
  g_signal_connect(Chooser, "response",
                   Callback([](GtkNativeDialog* D, int Response, ViewerWindow* W) {
                     if (Response == GTK_RESPONSE_ACCEPT) {
                       GFile* File = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(D));
                       char* Path = File != nullptr ? g_file_get_path(File) : nullptr;
                       std::string Error;
                       if (Path != nullptr) {
                         if (ExportView(W->FStructure.Graph(), Path, Error))
                           W->SetStatus(std::string("saved ") + Path);
                         else
                           W->SetStatus(Error);
                         W->FStructure.Refresh();
                       }
                       g_free(Path);
                       if (File != nullptr) g_object_unref(File);
                     }
                     g_object_unref(D);
                   }),
                   this);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(Chooser));
}

void ViewerWindow::SetStatus(const std::string& Text) {
  gtk_label_set_text(GTK_LABEL(FStatus), Text.c_str());
}

// "record <n> <name>", then "atom <i> <x> <y>" per atom, in pixels of the window's own
// surface (what xdotool's --window moves are relative to), then "end".
void ViewerWindow::ReportRecord() {
  // Cleared first so that the paint queued by this method cannot report again.
  FReportPending = false;
  GtkWidget* Area = FStructure.Widget();
  graphene_point_t Origin{};
  const graphene_point_t Zero{};
  // The area's origin in window coordinates; if it cannot be computed, nothing is printed.
  if (!gtk_widget_compute_point(Area, FWindow, &Zero, &Origin)) return;
  double SurfX = 0, SurfY = 0;
  // Adds the offset between the window's widget coordinates and its surface. For example, an area
  // origin of (270, 80), a zero surface offset and an atom pixel of (300, 120) print "570 200".
  gtk_native_get_surface_transform(GTK_NATIVE(FWindow), &SurfX, &SurfY);
  TCTab* Tab = FStructure.Graph()->Structure;
  std::printf("record %d %s\n", FShown, FShownName.c_str());
  for (int I = 1; I <= Tab->NAtoms(); ++I) {
    double X = 0, Y = 0;
    // Stops at the first atom whose pixel cannot be computed; "end" is still printed.
    if (!FStructure.AtomPixel(I, X, Y)) break;
    std::printf("atom %d %d %d\n", I, static_cast<int>(std::lround(X + Origin.x + SurfX)),
                static_cast<int>(std::lround(Y + Origin.y + SurfY)));
  }
  std::printf("end\n");
  // Flushed so that a reader on a pipe gets the block at once.
  std::fflush(stdout);
}

}  // namespace orvchem::view
