#!/usr/bin/env bash
# Round trip of the peers' own sample files through orvchem, checked with RDKit and Open
# Babel (tests/tools/peer_roundtrip.py): the NCI, PubChem and cdk2 SD samples of Debian's
# rdkit-data, and Debian's chemical-structures-data set (CML, converted to SD by Open
# Babel). Not part of the test command; the peers are optional installs.
#   scripts/peer-roundtrip.sh [ORVCHEM] [--install]
set -euo pipefail
cd "$(dirname "$0")/.."
Cli="${1:-build-test/orvchem}"
if [ "${2:-}" = "--install" ] || [ "${1:-}" = "--install" ]; then
  [ "${1:-}" = "--install" ] && Cli=build-test/orvchem
  apt-get install -y python3-rdkit rdkit-data python3-openbabel openbabel chemical-structures-data
fi
Work="$(mktemp -d)"
trap 'rm -rf "$Work"' EXIT
find /usr/share/chemical-structures -name '*.cml' | sort |
  xargs obabel -icml -osdf -O "$Work/chemical_structures.sdf" 2>/dev/null
/usr/bin/python3 tests/tools/peer_roundtrip.py "$Cli" --quiet \
  /usr/share/RDKit/Data/NCI/first_200.props.sdf \
  /usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf \
  /usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf \
  "$Work/chemical_structures.sdf"
