// Life cycle, display properties and copying of the formula control.

#include "cform/molform.h"
#include "framework/properties.h"

namespace orvchem {

namespace {

// Own properties come first, in the order listed; the shared hint and font properties are appended
// after them.
std::vector<TPublishedProperty> MolFormProperties() {
  std::vector<TPublishedProperty> P = {
      // First of its own: the other setters repaint, and a repaint with AutoHeight on would
      // replace the height just read.
      Published<TMolForm>("AutoHeight", &TMolForm::AutoHeight, &TMolForm::SetAutoHeight),
      Published<TMolForm>("ColorBkg", &TMolForm::ColorBkg, &TMolForm::SetColorBkg),
      Published<TMolForm>("ColorTxt", &TMolForm::ColorTxt, &TMolForm::SetColorTxt),
      Published<TMolForm>("IsotopeVis", &TMolForm::IsotopeVis, &TMolForm::SetIsotopeVis,
                          {"ivNone", "ivSpecial", "ivAlways"}),
      Published<TMolForm>("MolFormula", &TMolForm::MolFormula, &TMolForm::SetMolFormula),
      Published<TMolForm>("ShowAsText", &TMolForm::ShowAsText, &TMolForm::SetShowAsText),
      Published<TMolForm>("Transparent", &TMolForm::Transparent, &TMolForm::SetTransparent),
      Published<TMolForm>("UseDeuterium", &TMolForm::UseDeuterium, &TMolForm::SetUseDeuterium),
      Published<TMolForm>("Alignment", &TMolForm::Alignment, &TMolForm::SetAlignment,
                          {"taLeftJustify", "taRightJustify", "taCenter"}),
  };
  for (TPublishedProperty& Q : ControlHintAndFontProperties()) P.push_back(std::move(Q));
  return P;
}

// The call runs as this file's static initialiser and registers the list with TGraphicControl as
// the base; the bool only holds its result.
const bool Registered = RegisterPublishedProperties<TMolForm, TGraphicControl>(MolFormProperties());

// Compares and stores; true when the value changed and the control must be redrawn.
template <typename T>
bool Store(T& Field, T Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

TMolForm::TMolForm(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Keeps the current position and sets the default size of 120 by 28.
  SetBounds(Left(), Top(), 120, 28);
  FColorBkg = clBtnFace;
  FColorTxt = clBlack;
  FIsotVis = ivSpecial;
  FShowAsText = false;
  FTransparent = false;
  FUseDeuterium = true;
  FAlignment = taCenter;

  // Default formula H2O in the 1-based entry arrays that DrawFormula walks from 1 to FBFLeng:
  // entry 1 has atomic number 1, mass 1 and count 2; entry 2 has atomic number 8, mass 16 and
  // count 1.
  FBFLeng = 2;
  FAtNum[1] = 1;
  FAtWgt[1] = 1;
  FAtCnt[1] = 2;
  FAtNum[2] = 8;
  FAtWgt[2] = 16;
  FAtCnt[2] = 1;
  FFormulStr = "H2O";

  FMassBForm = 0.0;
  FTolBForm = 0.05;
  FLowBForm = {};
  FHighBForm = {};
  FPermutCnt = {};
}

void TMolForm::Assign(TPersistent* Source) {
  const auto* Other = dynamic_cast<const TMolForm*>(Source);
  // Any source that is not a formula control goes to the inherited Assign, and that includes null.
  if (Other == nullptr) return TGraphicControl::Assign(Source);
  FAlignment = Other->FAlignment;
  FColorBkg = Other->FColorBkg;
  FColorTxt = Other->FColorTxt;
  FBFLeng = Other->FBFLeng;
  FPermutCnt = Other->FPermutCnt;
  FMassBForm = Other->FMassBForm;
  FTolBForm = Other->FTolBForm;
  FUseDeuterium = Other->FUseDeuterium;
  FShowAsText = Other->FShowAsText;
  FTransparent = Other->FTransparent;
  FFormulStr = Other->FFormulStr;
  FAtNum = Other->FAtNum;
  FAtWgt = Other->FAtWgt;
  FAtCnt = Other->FAtCnt;
  FIsotVis = Other->FIsotVis;
  FLowBForm = Other->FLowBForm;
  FHighBForm = Other->FHighBForm;
  // Fields are copied directly rather than through the setters, so the control redraws once here
  // instead of once per property.
  ShowIt();
}

void TMolForm::AssignTo(TPersistent* Dest) {
  // Only another formula control takes our fields. Handing any other destination back to
  // its Assign would return here through the inherited Assign without end.
  if (auto* Form = dynamic_cast<TMolForm*>(Dest)) return Form->Assign(this);
  TGraphicControl::AssignTo(Dest);
}

void TMolForm::SetColorBkg(TColor Value) {
  if (Store(FColorBkg, Value)) Paint();
}

void TMolForm::SetColorTxt(TColor Value) {
  if (Store(FColorTxt, Value)) Paint();
}

void TMolForm::SetIsotopeVis(TIsotVisib Value) {
  // Values past ivAlways are ignored and change neither the setting nor the picture.
  if (Value <= ivAlways && Store(FIsotVis, Value)) ShowIt();
}

void TMolForm::SetShowAsText(bool Value) {
  if (Store(FShowAsText, Value)) ShowIt();
}

void TMolForm::SetTransparent(bool Value) {
  // Once the value is stored, this does the same as ShowIt.
  if (!Store(FTransparent, Value)) return;
  if (Value)
    Invalidate();
  else
    Paint();
}

void TMolForm::SetUseDeuterium(bool Value) {
  if (Store(FUseDeuterium, Value)) ShowIt();
}

void TMolForm::SetAlignment(TAlignment Value) {
  // Values past taCenter are ignored.
  if (Value <= taCenter && Store(FAlignment, Value)) ShowIt();
}

void TMolForm::SetAutoHeight(bool Value) {
  if (Store(FAutoHeight, Value)) ShowIt();
}

// A transparent Paint only adds glyphs to what the canvas already holds, so that control is
// invalidated instead of drawn over stale pixels. An opaque Paint covers its whole area and can
// run at once.
void TMolForm::ShowIt() {
  if (FTransparent)
    Invalidate();
  else
    Paint();
}

void TMolForm::SetKeepPaintLog(bool Value) {
  // False frees the log. True creates one only when none exists, so a kept log survives a repeated
  // call. Paint fills the log whenever it exists.
  if (!Value)
    FPaintLog.reset();
  else if (!FPaintLog)
    FPaintLog = std::make_unique<TMolFormPaintLog>();
}

const TMolFormPaintLog& TMolForm::PaintLog() const {
  // Without a kept log, callers get one shared empty log, built on first use.
  static const TMolFormPaintLog None;
  return FPaintLog ? *FPaintLog : None;
}

}  // namespace orvchem
