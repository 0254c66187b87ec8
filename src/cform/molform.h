#pragma once
// TMolForm: a molecular formula with its text syntax, weights and formula finder, shown as
// a windowless control.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cform/formularec.h"
#include "framework/control.h"

namespace orvchem {

struct TFinderTable;

// Which isotope masses the control shows as superscripts before the symbols.
enum TIsotVisib : std::uint8_t {
  ivNone,     // never
  ivSpecial,  // where the mass differs from the element's integer weight
  ivAlways    // before every drawn entry
};

// What one repaint drew on its off-screen bitmaps (kept on request, for checking).
struct TMolFormPaintLog {
  std::vector<TCanvasLogEntry> Image;      // background and the copy from the text strip
  std::vector<TCanvasLogEntry> TextStrip;  // the formula in ColorTxt on the background
  std::vector<TCanvasLogEntry> MaskStrip;  // the same texts, black on white
};

class TMolForm : public TGraphicControl {
 public:
  // 120 x 28 pixels, showing water, centred, with isotope masses where they are special.
  explicit TMolForm(TComponent* AOwner);

  // Copies formula, search state and display settings from another TMolForm, then
  // repaints; font, size, position and events stay. Other sources raise EConvertError.
  void Assign(TPersistent* Source) override;
  // Assigns this formula to Dest when Dest is a TMolForm; otherwise EConvertError.
  void AssignTo(TPersistent* Dest) override;

  // Formula text. ScanNextFormPart reads one part (optional mass, symbol, optional count)
  // starting at index and leaves index on the character that ended it, so the next call
  // continues there.
  bool ScanNextFormPart(const std::string& Instring, int& index, int& AtNr, int& AtWt,
                        int& AtNum) const;
  void ScanMolFormula(const std::string& mform);     // with parenthesised groups
  void ReadFromString(const std::string& Instring);  // without groups
  // Where the last of the two ended reading early: the 1-based position of the part it
  // could not take (0 when it read to the end), and whether that part's mass or count
  // did not fit its byte. For messages that name the place.
  int UnreadFrom() const { return FUnreadFrom; }
  bool UnreadValueTooLarge() const { return FUnreadTooLarge; }
  // Form 1 writes the mass before each symbol; any other form writes symbol and count only.
  std::string AsString(int fmt) const;
  std::string ChemElem(int AtNo, int Mass, int Count, std::uint8_t Form) const;
  // 0 equal, 1 this contains the other and more, 2 the other contains this and more,
  // -1 neither, -2 either formula is empty.
  int CompareTo(const TMolForm* OtherFormula) const;
  void Clear();

  std::string MolFormula() const { return AsString(1); }
  void SetMolFormula(const std::string& Value);

  // Entries, 1-based; indices outside 1..GetNumAtoms() read 0 and ignore writes.
  int GetNumAtoms() const { return FBFLeng; }
  void SetNumAtoms(int Value);
  int GetAtNum(int idx) const;
  void SetAtNum(int idx, int value);
  int GetAtWgt(int idx) const;
  void SetAtWgt(int idx, int value);
  int GetAtCnt(int idx) const;
  void SetAtCnt(int idx, int value);

  // Weights of the current formula.
  double ChemMolWgt() const;
  double ExactMolWgt() const;
  int NominalMolWgt() const;

  // Formula finder: steps through the count combinations between LowF and HighF and loads
  // the next one whose mass fits. A call that returns false has run to the end; the next
  // call starts again from the upper bounds. A search without positions finds nothing.
  bool InitFindFormula(double mass, double tol, const TFormulaRec& LowF, const TFormulaRec& HighF);
  bool FindFormulaNominalMass(bool CheckPlausibility);
  bool FindFormulaExactMass(bool CheckPlausibility);
  bool FindFormulaIntern(bool NominalMode, bool CheckPlausibility);
  // True when the last find call ran past the last combination, so that the search stands
  // at its first combination again. A call that finds a match on the last combination
  // returns true and sets this too: a caller that collects matches stops there, or it would
  // find the same matches again for ever.
  bool FindFormulaWrapped() const { return FSearchWrapped; }

  // Display. The colour setters paint at once, even on a transparent control; the others
  // repaint as ShowIt does. Enumeration values outside their type are ignored.
  TColor ColorBkg() const { return FColorBkg; }
  void SetColorBkg(TColor Value);
  TColor ColorTxt() const { return FColorTxt; }
  void SetColorTxt(TColor Value);
  TIsotVisib IsotopeVis() const { return FIsotVis; }
  void SetIsotopeVis(TIsotVisib Value);
  bool ShowAsText() const { return FShowAsText; }
  void SetShowAsText(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool UseDeuterium() const { return FUseDeuterium; }
  void SetUseDeuterium(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  // With AutoHeight (the default) every repaint sets the height from the font; without it
  // the height stays as set, so that a height read from property text survives.
  bool AutoHeight() const { return FAutoHeight; }
  void SetAutoHeight(bool Value);

  // Repaints: invalidates when transparent (the parent must draw first), else paints at once.
  void ShowIt();

  // A repaint draws on bitmaps that it frees; with this on, their drawing logs are kept
  // until the next repaint.
  void SetKeepPaintLog(bool Value);
  const TMolFormPaintLog& PaintLog() const;

 protected:
  void Paint() override;

 private:
  // Counts and weights of search positions are indexed 1..FHighBForm.FLeng.
  template <typename TSum, typename TWindow>
  bool RunFinder(const TSum* Weights, const TWindow& Window, bool CheckPlausibility);
  bool IsPlausible(const std::int32_t* Counts) const;
  void LoadCombination(const std::int32_t* Counts);

  // The formula.
  std::int32_t FBFLeng = 0;
  FormByteArray FAtNum;
  FormByteArray FAtWgt;
  FormByteArray FAtCnt;
  std::string FFormulStr;
  std::int32_t FUnreadFrom = 0;
  bool FUnreadTooLarge = false;

  // The finder's search; FPermutCnt holds the next combination to test.
  double FMassBForm = 0.0;
  double FTolBForm = 0.05;
  TFormulaRec FLowBForm;
  TFormulaRec FHighBForm;
  OneBased<std::int32_t, MaxFormEntries> FPermutCnt;
  bool FSearchWrapped = false;
  // The finder's lookup of its last positions by mass; rebuilt when the search changes.
  std::shared_ptr<const TFinderTable> FFinderTable;

  // Display.
  TColor FColorBkg = clBtnFace;
  TColor FColorTxt = clBlack;
  TIsotVisib FIsotVis = ivSpecial;
  bool FShowAsText = false;
  bool FTransparent = false;
  bool FUseDeuterium = true;
  TAlignment FAlignment = taCenter;
  bool FAutoHeight = true;
  std::unique_ptr<TMolFormPaintLog> FPaintLog;

  // Painting (molform_paint.cpp).
  int DrawFormula(TCanvas* TextStrip, TCanvas* MaskStrip, int H);
};

// The control's formula as a plain record, and a record made the control's formula (one
// without entries empties it).
TFormulaRec RecordOf(const TMolForm& Form);
void LoadRecord(TMolForm& Form, const TFormulaRec& R);

enum class TLowerBoundError : std::uint8_t {
  None,
  NotInUpper,  // the element and mass has no free position in the upper bound
  AboveUpper   // the lower count exceeds the upper count of its position
};

struct TLowerBounds {
  TFormulaRec Low;  // counts by upper-bound position, FLeng that of the upper bound
  TLowerBoundError Error = TLowerBoundError::None;
  std::int32_t Entry = 0;  // the entry of Given (from 1) that could not be placed
};

// Lower bounds for the finders, which take them by upper-bound position. A count cannot be
// written as 0 in formula text, so Given names only the elements that need some atoms: each
// entry goes to the first free position of High with the same element and mass; every other
// position may go down to 0.
TLowerBounds PlaceLowerBounds(const TFormulaRec& High, const TFormulaRec& Given);

}  // namespace orvchem
