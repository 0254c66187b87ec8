// orvchem-view: a desktop viewer for molfiles and SD files that hosts the structure and
// formula components in a GTK 4 window.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "viewer_window.h"

namespace {

// Printed to stdout for --help, and to stderr after every bad argument.
constexpr const char* Usage =
    "usage: orvchem-view [options] [FILE]\n"
    "\n"
    "Shows the records of a molfile or SD file (gzip too), one at a time.\n"
    "\n"
    "  --record N       show record N first\n"
    "  --mode M         label atoms: skeleton, hetero (default), all, numbers\n"
    "  --classic        the structure component's own look: no smooth lines, and highlights\n"
    "                   colour labels only (the default is its picture style)\n"
    "  --size WxH       window size in pixels (default 1100x720)\n"
    "  --bond PIXELS    longest mean bond (default 60; 0 fits the structure to the area)\n"
    "  --report         print each shown record's atom positions in the window (for tests)\n"
    "  --help           this text\n"
    "\n"
    "Keys: Page Up/Down previous/next record, Ctrl+Home/End first/last, Ctrl+O open,\n"
    "Ctrl+E export, Ctrl+R relax, Ctrl+Z undo relax, Ctrl+Q quit. Files can be dropped on the "
    "window.\n";

// Exact, case-sensitive match; Mode stays unchanged when the name is unknown.
bool ParseMode(std::string_view Name, orvchem::TCGDispMode& Mode) {
  static constexpr std::pair<std::string_view, orvchem::TCGDispMode> Modes[] = {
      {"skeleton", orvchem::dmSkeleton},
      {"hetero", orvchem::dmHeteroOnly},
      {"all", orvchem::dmAllAtoms},
      {"numbers", orvchem::dmNumbers}};
  for (const auto& [Text, Value] : Modes) {
    if (Name == Text) {
      Mode = Value;
      return true;
    }
  }
  return false;
}

// Options points to main's local ViewerOptions, which stays alive because g_application_run
// returns inside main.
void Activate(GtkApplication* App, gpointer Options) {
  // The window deletes itself when it is closed.
  new orvchem::view::ViewerWindow(App, *static_cast<const orvchem::view::ViewerOptions*>(Options));
}

// Status 2 marks wrong usage, apart from the status GTK returns.
int BadArgument(const std::string& Message) {
  std::fprintf(stderr, "orvchem-view: %s\n%s", Message.c_str(), Usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  orvchem::view::ViewerOptions Options;
  for (int I = 1; I < argc; ++I) {
    const std::string_view Arg = argv[I];
    // An option that needs a value matches only when a value follows, so a trailing "--bond" falls
    // through to "unknown option --bond".
    const bool HasValue = I + 1 < argc;
    if (Arg == "--help" || Arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    } else if (Arg == "--classic") {
      Options.Picture = false;
    } else if (Arg == "--report") {
      Options.Report = true;
    } else if (Arg == "--record" && HasValue) {
      // atoi gives 0 for text such as "x", so a non-number is refused by the check below.
      Options.Record = std::atoi(argv[++I]);
      if (Options.Record < 1) return BadArgument("--record must be 1 or more");
    } else if (Arg == "--mode" && HasValue) {
      if (!ParseMode(argv[++I], Options.Mode))
        return BadArgument("unknown --mode " + std::string(argv[I]));
    } else if (Arg == "--bond" && HasValue) {
      Options.MaxBond = std::atoi(argv[++I]);
      if (Options.MaxBond < 0 || Options.MaxBond > 10000)
        return BadArgument("--bond must be 0 to 10000");
    } else if (Arg == "--size" && HasValue) {
      // Both numbers must parse and lie within the bounds; "800x" or "100x100" is refused.
      if (std::sscanf(argv[++I], "%dx%d", &Options.Width, &Options.Height) != 2 ||
          Options.Width < 200 || Options.Height < 150 || Options.Width > 10000 ||
          Options.Height > 10000)
        return BadArgument("--size must be WxH, from 200x150 to 10000x10000");
    } else if (!Arg.empty() && Arg[0] == '-') {
      // Any other argument that starts with '-', "-" alone included, is unknown.
      return BadArgument("unknown option " + std::string(Arg));
    } else if (Options.Path.empty()) {
      // The first plain argument is the file; a second one is refused.
      Options.Path = std::string(Arg);
    } else {
      return BadArgument("one file at a time");
    }
  }
  // NON_UNIQUE makes each start its own instance instead of handing the work to one that is
  // already running.
  GtkApplication* App = gtk_application_new("org.orvchem.View", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(App, "activate", G_CALLBACK(Activate), &Options);
  // GTK sees only the program name, so it never reads the options or the file already handled
  // above.
  char* Args[] = {argv[0], nullptr};
  const int Status = g_application_run(G_APPLICATION(App), 1, Args);
  g_object_unref(App);
  return Status;
}
