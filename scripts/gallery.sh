#!/usr/bin/env bash
# Redraws the gallery (docs/gallery/*.png and docs/gallery.md) with orvchem draw. When
# RDKit is installed for /usr/bin/python3, RDKit's drawing of each record is made beside
# ours in a folder outside the repository (GALLERY_PEER_DIR, default
# /tmp/orvchem-gallery-peer), with ours and RDKit's side by side in one image each.
#   scripts/gallery.sh [path/to/orvchem]
set -euo pipefail
cd "$(dirname "$0")/.."
ORVCHEM=${1:-build-rel/orvchem}
[ -x "$ORVCHEM" ] || ORVCHEM=build-test/orvchem
[ -x "$ORVCHEM" ] || { echo "gallery: build orvchem first (or name it)" >&2; exit 1; }
OUT=docs/gallery
PEER=${GALLERY_PEER_DIR:-/tmp/orvchem-gallery-peer}
NCI_GZ=bench/data/nci5k.sdf.gz
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
NCI=$WORK/nci5k.sdf
gunzip -c "$NCI_GZ" >"$NCI"
IN=docs/gallery/input

# name | input | record | extra options | what makes it hard | beside RDKit's drawing (as
# last compared: redraw, look again and update when the drawing changes)
ENTRIES=(
  "rgroups|$IN/rgroup_scaffold.mol|1||R-group attachment points from M  RGP, a methoxy group|ours reads better: RDKit also writes each R-group number as a mass (a superscript 1 before R1)"
  "stereo|$IN/stereo.mol|1||wedge, hash and wavy bonds|ours shows all three; RDKit draws the wavy bond as a plain line; otherwise alike"
  "isotopes_charges|$IN/isotopes_charges.mol|1||13C and deuterium, carboxylate, nitro, a sodium ion|alike"
  "charged|$NCI|42||several charged groups|alike"
  "zwitterion|$NCI|78||a larger molecule with four charges|alike in layout; RDKit's larger charge labels read better"
  "long_chain|$NCI|118||an unbranched chain of 51 atoms|alike; at this density both labels are small"
  "fused_rings|$NCI|462||six fused rings|alike"
  "sulfonamide|$NCI|127||sulfur, nitrogen and chlorine labels|alike; our darker sulfur reads better on white than RDKit's yellow"
  "phosphorus|$NCI|249||phosphorus, a crowded centre|alike"
  "crowded_62|$NCI|1599||62 atoms, 68 bonds in one image|alike"
  "diazepam_3d|$IN/diazepam_3d.mol|1||a 3-D input with its hydrogens|RDKit's is better: it lays out new 2-D coordinates, we draw the x/y projection of the 3-D coordinates (skewed rings, crowded hydrogens)"
  "radicals|$IN/radicals.mol|1||radicals from M  RAD: a nitroxide (TEMPO), a carbene and a benzyl radical|ours reads better: both put the dots beside the label or at the line end, but RDKit's are specks of a pixel or two, and its benzyl dot sits on the image's edge"
  "numbers|$NCI|600|--mode numbers|atom numbers on fused rings|RDKit's (numbers as notes beside the atoms) keeps the structure readable; ours puts each number in place of its atom, so the rings read less well"
)

mkdir -p "$OUT"
{
  echo "# Gallery"
  echo
  echo "Structures chosen to be hard to draw, as \`orvchem draw\` draws them at 400 x 300"
  echo "(the picture style, on by default). \`scripts/gallery.sh\` redraws them; with RDKit"
  echo "installed it also draws each record with RDKit, outside the repository, for comparison."
  echo "Records of \`$NCI_GZ\` are named by number."
  echo
  echo "Beside RDKit's drawings of the same records, each entry says which reads better."
  echo "Throughout, RDKit's labels are a little larger, and RDKit draws 3-D input in new 2-D"
  echo "coordinates where ours projects it."
  echo
} > docs/gallery.md.new

have_rdkit=0
if /usr/bin/python3 -c "import rdkit" 2>/dev/null; then have_rdkit=1; mkdir -p "$PEER"; fi

for entry in "${ENTRIES[@]}"; do
  IFS='|' read -r name input record extra what verdict <<<"$entry"
  # shellcheck disable=SC2086
  "$ORVCHEM" draw "$input" --record "$record" --size 400x300 $extra -o "$OUT/$name.png"
  src=$input
  [ "$input" = "$NCI" ] && src="$NCI_GZ --record $record"
  {
    echo "## $name: $what"
    echo
    echo "\`orvchem draw $src ${extra:+$extra }--size 400x300\`"
    echo
    echo "![$name](gallery/$name.png)"
    echo
    echo "Beside RDKit's drawing: $verdict."
    echo
  } >> docs/gallery.md.new
  if [ $have_rdkit = 1 ]; then
    /usr/bin/python3 - "$input" "$record" "$PEER/$name.rdkit.png" "$extra" <<'PY'
import sys
from rdkit import Chem
from rdkit.Chem import AllChem
from rdkit.Chem.Draw import rdMolDraw2D
path, record, out, extra = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
if path.endswith(".sdf"):
    supplier = Chem.ForwardSDMolSupplier(open(path, "rb"), sanitize=True)
    mol = next(m for i, m in enumerate(supplier, 1) if i == record)
else:
    mol = Chem.MolFromMolFile(path, removeHs=False)
if mol is not None and mol.GetNumConformers() and mol.GetConformer().Is3D():
    AllChem.Compute2DCoords(mol)
if "--mode numbers" in extra:  # the same numbers as ours, counted from 1
    for atom in mol.GetAtoms():
        atom.SetProp("atomNote", str(atom.GetIdx() + 1))
d = rdMolDraw2D.MolDraw2DCairo(400, 300)
d.DrawMolecule(mol)
d.FinishDrawing()
open(out, "wb").write(d.GetDrawingText())
PY
    if command -v convert >/dev/null; then
      convert "$OUT/$name.png" "$PEER/$name.rdkit.png" +append "$PEER/$name.side.png" || true
    fi
  fi
done
mv docs/gallery.md.new docs/gallery.md
[ $have_rdkit = 1 ] && echo "RDKit's drawings and side-by-side images: $PEER"
exit 0
